/*
 * Turns the free-form target of a note's reference into a list of "Book chapter:verse" strings.
 * resolve_note_target() walks the target with one regular expression, has book_of() turn each
 * spelled book into its canonical name, and carries that book over to later parts that give
 * numbers alone. book_of() tries several name sources in turn, the table of short names among
 * them. Parts left without a book are counted rather than guessed at.
 */
#include "importer/note_references.h"

#include "importer/book_names.h"
#include "scripture/bible_reference.h"
#include "scripture/version_catalog.h"

#include <QHash>
#include <QRegularExpression>

namespace orvane {

namespace {

// The short names some commentaries use in their links, beside the OSIS identifiers.
const QHash<QString, QString> &short_names()
{
    // Built once, on the first call. Keys must be lower case and without spaces, since book_of()
    // looks them up in that form, and the names are returned without a further check, so they must
    // be spelled as the canonical ones.
    static const QHash<QString, QString> names = [] {
        const std::pair<const char16_t *, const char16_t *> table[] = {
            {u"ge", u"Genesis"},
            {u"gen", u"Genesis"},
            {u"ex", u"Exodus"},
            {u"le", u"Leviticus"},
            {u"nu", u"Numbers"},
            {u"de", u"Deuteronomy"},
            {u"jos", u"Joshua"},
            {u"jud", u"Judges"},
            {u"ru", u"Ruth"},
            {u"1sa", u"1 Samuel"},
            {u"2sa", u"2 Samuel"},
            {u"1ki", u"1 Kings"},
            {u"2ki", u"2 Kings"},
            {u"1ch", u"1 Chronicles"},
            {u"2ch", u"2 Chronicles"},
            {u"ezr", u"Ezra"},
            {u"ne", u"Nehemiah"},
            {u"es", u"Esther"},
            {u"est", u"Esther"},
            {u"ps", u"Psalms"},
            {u"psa", u"Psalms"},
            {u"pr", u"Proverbs"},
            {u"ec", u"Ecclesiastes"},
            {u"so", u"Song of Solomon"},
            {u"is", u"Isaiah"},
            {u"isa", u"Isaiah"},
            {u"jer", u"Jeremiah"},
            {u"la", u"Lamentations"},
            {u"eze", u"Ezekiel"},
            {u"da", u"Daniel"},
            {u"ho", u"Hosea"},
            {u"joe", u"Joel"},
            {u"am", u"Amos"},
            {u"ob", u"Obadiah"},
            {u"jon", u"Jonah"},
            {u"mic", u"Micah"},
            {u"na", u"Nahum"},
            {u"hab", u"Habakkuk"},
            {u"zep", u"Zephaniah"},
            {u"hag", u"Haggai"},
            {u"zec", u"Zechariah"},
            {u"mal", u"Malachi"},
            {u"mt", u"Matthew"},
            {u"mr", u"Mark"},
            {u"lu", u"Luke"},
            {u"joh", u"John"},
            {u"ac", u"Acts"},
            {u"ro", u"Romans"},
            {u"1co", u"1 Corinthians"},
            {u"2co", u"2 Corinthians"},
            {u"ga", u"Galatians"},
            {u"php", u"Philippians"},
            {u"1th", u"1 Thessalonians"},
            {u"2th", u"2 Thessalonians"},
            {u"1ti", u"1 Timothy"},
            {u"2ti", u"2 Timothy"},
            {u"tit", u"Titus"},
            {u"phm", u"Philemon"},
            {u"jas", u"James"},
            {u"1pe", u"1 Peter"},
            {u"2pe", u"2 Peter"},
            {u"1jo", u"1 John"},
            {u"1jn", u"1 John"},
            {u"2jo", u"2 John"},
            {u"3jo", u"3 John"},
            {u"re", u"Revelation"},
        };
        QHash<QString, QString> out;
        // insert() replaces, so a key listed twice would keep just its last name.
        for (const auto &[key, name] : table)
            out.insert(QString::fromUtf16(key), QString::fromUtf16(name));
        return out;
    }();
    return names;
}

// The canonical name of a book as a reference spells it, or empty.
QString book_of(QString spelled)
{
    // The first source that knows the name wins: OSIS identifiers, short names, full names in any
    // case, then the normalised spelling. One trailing full stop goes first, so "Gen." is looked
    // up as "Gen".
    spelled = spelled.trimmed();
    if (spelled.endsWith(u'.'))
        spelled.chop(1);
    if (spelled.isEmpty())
        return {};
    const int osis = canonical_book_index(spelled);
    if (osis >= 0)
        return canonical_book_name(osis);
    const QString lower = spelled.toLower();
    // Spaces are taken out of the lookup key alone, so "1 Sa" is found as "1sa", while the later
    // steps still see the name as spelled.
    if (const auto found = short_names().constFind(QString(lower).remove(u' '));
        found != short_names().cend())
        return *found;
    for (const QString &name : book_order_list()) {
        if (name.compare(spelled, Qt::CaseInsensitive) == 0)
            return name;
    }
    const std::optional<QString> normal = normalize_book_name(spelled);
    // A normalised name counts only when it is in the book set; otherwise the search goes on
    // below.
    if (normal && book_set().contains(*normal))
        return *normal;
    // Words before the book's name ("see Exodus"), dropped one by one.
    const qsizetype space = spelled.indexOf(u' ');
    // A leading digit belongs to the book's name, so it is not dropped as a word: "3 Mark" must
    // not turn into "Mark". Each call passes on a shorter text, so the recursion ends.
    if (space > 0 && !(space == 1 && spelled[0].isDigit()))
        return book_of(spelled.mid(space + 1));
    return {};
}

} // namespace

QStringList resolve_note_target(const QString &target, int *unresolved)
{
    // A book (optional), a chapter, and optionally a verse and the end of a range, which may
    // repeat the book and chapter ("Gen.1.1-Gen.1.3").
    static const QRegularExpression part(QStringLiteral(
        R"((?:^|(?<=[\s;,]))((?:[1-3] ?)?[A-Za-z][A-Za-z ]*?\.?)?\s*(\d{1,3})(?!\d))"
        R"((?:[:.](\d{1,3})(?!\d))?)"
        R"((?:\s*-\s*(?:(?:[1-3] ?)?[A-Za-z]+\.?\s*)?(?:\d{1,3}[:.])?(\d{1,3})(?!\d))?)"));
    QString text = target;
    // Drops a label such as "Scofield:", after which the expression could not start a part. A
    // letter must follow the colon, at most one digit between them, so "John:3" keeps its book.
    text.remove(QRegularExpression(QStringLiteral("^[A-Za-z]+:(?=[1-3]?[A-Za-z])")));
    QStringList out;
    QString book;
    int missing = 0;
    auto it = part.globalMatch(text);
    bool any = false;
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        any = true;
        const QString spelled = match.captured(1).trimmed();
        if (!spelled.isEmpty()) {
            // An unknown book also clears the one carried over, so bare numbers after it count as
            // missing instead of going to an earlier book. With a known one, "Matt 5:3; 6:2" gives
            // "Matthew 5:3" and "Matthew 6:2".
            book = book_of(spelled);
            if (book.isEmpty()) {
                ++missing;
                continue;
            }
        } else if (book.isEmpty()) {
            ++missing;
            continue;
        }
        QString reference = book + u' ' + match.captured(2);
        if (match.hasCaptured(3) && !match.captured(3).isEmpty()) {
            reference += u':' + match.captured(3);
            // The end of a range is added only if it differs from its start: "Gen.1.1-Gen.1.3"
            // gives "Genesis 1:1-3", but "Gen.1.1-Gen.1.1" gives "Genesis 1:1".
            if (match.hasCaptured(4) && !match.captured(4).isEmpty() &&
                match.captured(4) != match.captured(3))
                reference += u'-' + match.captured(4);
        }
        if (!out.contains(reference))
            out.append(reference);
    }
    // A target in which no part matched, such as a word without a number, counts as one missing
    // reference; a blank target counts as none.
    if (!any && !target.trimmed().isEmpty())
        ++missing;
    // Added to the caller's value, not assigned, so one counter can run over many targets; it must
    // be initialised before the first call.
    if (unresolved)
        *unresolved += missing;
    return out;
}

} // namespace orvane
