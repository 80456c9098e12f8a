// What orvane-import keeps beside each version from the installed modules: every element the
// module marks in the sixty-six books is there as often as the module has it, every span lies in
// its text, and real verses read as a reader of the printed Bible expects.
#include "importer/book_names.h"
#include "importer/sword_library.h"
#include "scripture/bible_reference.h"
#include "scripture/note_references.h"
#include "scripture/version_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// The JSON keys of the marks file, also used as keys of the count maps. Both maps are seeded with
// all five, because QMap equality needs the same keys: a kind never met must stand as 0 on both
// sides.
const QStringList kinds = {u"jesus"_s, u"added"_s, u"divine_name"_s, u"titles"_s, u"notes"_s};

QString data_folder()
{
    return qEnvironmentVariable("ORVANE_TEST_DATA_DIR");
}

// No value means only that the file could not be opened, and the tests then skip. A file that
// opens but holds broken JSON or no "marks" gives an empty array, which goes on to the checks.
std::optional<QJsonArray> read_marks(const QString &version)
{
    QFile file(QDir(data_folder()).filePath(version + u"_marks.json"_s));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QJsonDocument::fromJson(file.readAll())[u"marks"].toArray();
}

// Gives "Genesis 2:7", the same form the tests build from a Verse, so the strings can be matched
// directly. Change the two together.
QString key_of(const QJsonValue &record)
{
    return u"%1 %2:%3"_s.arg(record[u"book_name"].toString())
        .arg(record[u"chapter"].toInt())
        .arg(record[u"verse"].toInt());
}

// The elements of each kind in the module's entries of the sixty-six books, counted on the raw
// markup by their opening tags.
QMap<QString, int> module_counts(const QString &module)
{
    // [^>]* keeps the match inside one tag and lets other attributes stand before or after who; \b
    // stops longer element names that begin with q.
    static const QRegularExpression jesus(uR"(<q\b[^>]*\bwho="Jesus"[^>]*>)"_s);
    QMap<QString, int> counts;
    for (const QString &kind : kinds)
        counts[kind] = 0;
    SwordLibrary library;
    for (const VerseEntry &entry : library.verse_entries(module, false)) {
        // Leaves out books outside the canon, and entries with a chapter or verse below 1, which
        // belong to no verse.
        if (canonical_book_index(entry.book) < 0 || entry.chapter < 1 || entry.verse < 1)
            continue;
        const QString markup = QString::fromUtf8(entry.markup);
        for (auto it = jesus.globalMatch(markup); it.hasNext();) {
            // OSIS may mark a long speech with a pair of empty tags, one with sID at its start and
            // one with eID at its end. Both can name the speaker, so the end tag is passed over
            // and the pair counts as 1, not 2.
            if (!it.next().captured().contains(u"eID="_s))
                ++counts[u"jesus"_s];
        }
        // Plain substring counts suffice from here on: a closing tag begins with "</" and so never
        // matches.
        counts[u"added"_s] += int(markup.count(u"<transChange type=\"added\""_s));
        counts[u"divine_name"_s] += int(markup.count(u"<divineName"_s));
        counts[u"titles"_s] += int(markup.count(u"<title"_s));
        counts[u"notes"_s] += int(markup.count(u"<note"_s));
    }
    return counts;
}

// Counts the spans of `object` and checks each lies within `text`; false when one does not.
bool count_spans(const QJsonObject &object, qsizetype length, QMap<QString, int> &counts)
{
    // Only these three kinds are spans. Titles and notes are items with a text of their own, which
    // the caller counts before passing each one here for the spans inside it.
    for (const QString &kind : {u"jesus"_s, u"added"_s, u"divine_name"_s}) {
        for (const QJsonValue &span : object[kind].toArray()) {
            ++counts[kind];
            // A missing or non-numeric bound becomes -1, so a malformed span fails the range check
            // instead of passing as 0.
            const int start = span[0].toInt(-1);
            const int end = span[1].toInt(-1);
            // The end is exclusive and may equal the length: in a text of 10, [4, 10] passes and
            // [4, 11] fails. An empty span, start equal to end, is allowed.
            if (start < 0 || start > end || end > length)
                return false;
        }
    }
    return true;
}

// The words of the spans of one kind in a verse.
QStringList span_words(const QJsonValue &record, const QString &kind, const QString &text)
{
    QStringList words;
    // mid() takes a length, not an end, so [3, 7] becomes mid(3, 4). A record without this kind
    // gives an empty list.
    for (const QJsonValue &span : record[kind].toArray())
        words << text.mid(span[0].toInt(), span[1].toInt() - span[0].toInt());
    return words;
}

} // namespace

// The marks and the verses of an imported version, or the test skipped with what makes them.
#define READ_OR_SKIP(version)                                                                      \
    const std::optional<QJsonArray> marks = read_marks(version);                                   \
    if (!marks)                                                                                    \
        QSKIP(qPrintable(version + u"_marks.json is not imported; orvane-import makes it"_s));     \
    VersionReadOptions options;                                                                    \
    options.directory = data_folder();                                                             \
    const LoadResult<VerseList> verses = read_version_file(version, options);                      \
    QVERIFY(verses)

// Qt Test runs a slot once for each row of the slot named the same with _data added. Rows skip on
// their own, so one version that was not imported does not stop the others.
class TestMarksImported : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void counts_equal_the_modules_data();
    void counts_equal_the_modules();
    void real_verses_data();
    void real_verses();
    void every_note_link_names_a_verse();
};

void TestMarksImported::counts_equal_the_modules_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("module");
    QTest::newRow("KJV") << u"KJV"_s << u"engKJV2006eb"_s;
    QTest::newRow("WEB") << u"WEB"_s << u"engWEB2015eb"_s;
    QTest::newRow("Spanish") << u"Spanish"_s << u"spaRV1909eb"_s;
}

void TestMarksImported::counts_equal_the_modules()
{
    QFETCH(QString, version);
    QFETCH(QString, module);
    READ_OR_SKIP(version);
    QHash<QString, qsizetype> lengths;
    for (const Verse &verse : *verses)
        lengths.insert(u"%1 %2:%3"_s.arg(verse.book_name).arg(verse.chapter).arg(verse.verse),
                       verse.text.size());

    QMap<QString, int> counts;
    for (const QString &kind : kinds)
        counts[kind] = 0;
    for (const QJsonValue &record : *marks) {
        const QJsonObject object = record.toObject();
        // A record whose verse is not in the text gets length 0, so any mark placed beyond
        // position 0 fails the checks below.
        const qsizetype length = lengths.value(key_of(record), 0);
        QVERIFY2(count_spans(object, length, counts), qPrintable(key_of(record)));
        // A title has two measures: "at" is a place in the verse, where the full length means
        // after the last character, while its spans are offsets into the title's own text.
        for (const QJsonValue &title : object[u"titles"].toArray()) {
            ++counts[u"titles"_s];
            QVERIFY(title[u"at"].toInt(-1) >= 0 && title[u"at"].toInt() <= length);
            // Spans inside a title or note go into the same counts as those of the verse, since
            // module_counts finds tags anywhere in an entry. A divine name within a title adds 1
            // to titles and 1 to divine_name on both sides.
            QVERIFY(count_spans(title.toObject(), title[u"text"].toString().size(), counts));
        }
        for (const QJsonValue &note : object[u"notes"].toArray()) {
            ++counts[u"notes"_s];
            QVERIFY(note[u"at"].toInt(-1) >= 0 && note[u"at"].toInt() <= length);
            QVERIFY(count_spans(note.toObject(), note[u"text"].toString().size(), counts));
        }
    }
    QCOMPARE(counts, module_counts(module));
}

// For the span kinds, words holds the pieces cut from the verse; for titles and notes, the texts
// of the items. Order matters in both.
void TestMarksImported::real_verses_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("words of Jesus, the whole verse")
        << u"KJV"_s << u"John 3:16"_s << u"jesus"_s
        << QStringList{
               u"For God so loved the world, that he gave his only begotten Son, that "
               u"whosoever believeth in him should not perish, but have everlasting life."_s};
    QTest::newRow("words of Jesus after the narrator's")
        << u"KJV"_s << u"John 3:3"_s << u"jesus"_s
        << QStringList{u"Verily, verily, I say unto thee, Except a man be born again, he can not "
                       u"see the kingdom of God."_s};
    QTest::newRow("divine name") << u"KJV"_s << u"Genesis 2:7"_s << u"divine_name"_s
                                 << QStringList{u"LORD"_s};
    QTest::newRow("added word") << u"KJV"_s << u"Genesis 2:7"_s << u"added"_s
                                << QStringList{u"of"_s};
    // "I AM" is printed in capitals, but the module marks no divine name there.
    QTest::newRow("capitals that are no divine name")
        << u"KJV"_s << u"Exodus 3:14"_s << u"divine_name"_s << QStringList{};
    QTest::newRow("added words in the Spanish")
        << u"Spanish"_s << u"Genesis 1:16"_s << u"added"_s << QStringList{u"hizo"_s};
    QTest::newRow("psalm title") << u"KJV"_s << u"Psalms 3:1"_s << u"titles"_s
                                 << QStringList{
                                        u"A Psalm of David, when he fled from Absalom his son."_s};
    QTest::newRow("cross-reference note")
        << u"WEB"_s << u"Matthew 1:23"_s << u"notes"_s << QStringList{u"Isaiah 7:14"_s};
}

void TestMarksImported::real_verses()
{
    QFETCH(QString, version);
    QFETCH(QString, reference);
    QFETCH(QString, kind);
    READ_OR_SKIP(version);
    QString text;
    for (const Verse &verse : *verses) {
        if (u"%1 %2:%3"_s.arg(verse.book_name).arg(verse.chapter).arg(verse.verse) == reference)
            text = verse.text;
    }
    QVERIFY2(!text.isEmpty(), qPrintable(reference));
    // The plain version keeps the words alone: no note, no title in its text.
    QVERIFY(!text.contains(u"Heb."_s) && !text.startsWith(u"A Psalm"_s));
    // Stays null when the verse has no record. Indexing it then yields an empty array, so the
    // Exodus 3:14 row passes with or without a record.
    QJsonValue found;
    for (const QJsonValue &record : *marks) {
        if (key_of(record) == reference)
            found = record;
    }
    QStringList words;
    if (kind == u"titles" || kind == u"notes") {
        for (const QJsonValue &item : found[kind].toArray())
            words << item[u"text"].toString();
        if (kind == u"notes") {
            // Only the first note is examined: it must carry exactly one reference, equal to its
            // whole text. value(0) gives an empty string, not an invalid access, when there was no
            // note.
            const QJsonArray references = found[kind][0][u"references"].toArray();
            QCOMPARE(references.size(), 1);
            QCOMPARE(references[0].toString(), words.value(0));
        }
    } else {
        words = span_words(found, kind, text);
    }
    QTEST(words, "words");
}

void TestMarksImported::every_note_link_names_a_verse()
{
    const QString version = u"KJV"_s;
    READ_OR_SKIP(version);
    if (!QFileInfo::exists(QDir(data_folder()).filePath(u"commentaries"_s)))
        QSKIP("the commentaries are not imported; orvane-import Scofield TDavid makes them");
    // Both forms are needed because a note may cite a whole chapter, which parses without a verse.
    QSet<QString> places; // "John 3:16" and "John 3"
    for (const Verse &verse : *verses) {
        places.insert(u"%1 %2"_s.arg(verse.book_name).arg(verse.chapter));
        places.insert(u"%1 %2:%3"_s.arg(verse.book_name).arg(verse.chapter).arg(verse.verse));
    }
    QMap<QString, int> links;
    QStringList unknown;
    QStringList unparsed;
    const NoteReferences imported = read_note_references(data_folder());
    for (const auto &[verse, references] : imported.all()) {
        for (const NoteReference &note : references) {
            ++links[note.source];
            const std::optional<ParsedReference> parsed = parse_reference(note.reference);
            const QString place =
                !parsed ? QString()
                : parsed->verse
                    ? u"%1 %2:%3"_s.arg(parsed->book).arg(parsed->chapter).arg(*parsed->verse)
                    : u"%1 %2"_s.arg(parsed->book).arg(parsed->chapter);
            // A reference that parses but names a book outside the set counts as unparsed, which
            // is never tolerated. Only well-formed references reach the lookup, whose misses are
            // allowed in small number.
            if (!parsed || !book_set().contains(parsed->book))
                unparsed << note.reference;
            else if (!places.contains(place))
                unknown << u"%1 (%2, at %3)"_s.arg(note.reference, note.source, verse);
        }
    }
    // Printed before the checks, so the figures are there when one of them fails.
    qInfo().noquote() << "note links by source:" << links;
    qInfo().noquote() << unknown.size() << "name no verse of the KJV:" << unknown.join(u"; "_s);
    // Each source is tested by itself, as a missing one would be hidden in the total by the
    // others.
    QVERIFY(links.value(u"WEB"_s) > 0 && links.value(u"Scofield Reference Notes"_s) > 0 &&
            links.value(u"Spurgeon's Treasury of David"_s) > 0);
    QCOMPARE(unparsed, QStringList{});
    // The modules' own misprints ("phm 3:1" for Philippians 3:1) name places the KJV has not:
    // reported above, left out of the explorer, never more than a few in a thousand.
    int total = 0;
    for (const int count : std::as_const(links))
        total += count;
    // Fewer than 2 in 1000, in whole numbers: of 5000 links, 9 unknown pass (9000 < 10000) and 10
    // fail.
    QVERIFY2(unknown.size() * 1000 < total * 2, qPrintable(QString::number(unknown.size())));
}

QTEST_GUILESS_MAIN(TestMarksImported)
#include "test_marks_imported.moc"
