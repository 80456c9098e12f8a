/*
 * Reads the Greek and Hebrew lexicon files and answers what a view asks of them: the labels a
 * search finds, the labels in an order, the lines of one entry. Both languages go the same way:
 * the file is read up to a size limit and parsed as XML, and a visitor picks the entries out of
 * the elements and adds them under their labels. The text to search is lower-cased once while
 * parsing. A failure comes back as an error text in the result.
 */
#include "reference/lexicon_data.h"

#include "common/xml_read.h"

#include <algorithm>

namespace orvane {

namespace {

QString attribute(const pugi::xml_node &node, const char *name)
{
    // A missing node or attribute gives an empty string, as pugixml's null handles can be asked
    // further. The parsers below rely on this for optional children.
    return QString::fromUtf8(node.attribute(name).value());
}

// Python-style rstrip: every trailing white-space character goes.
void strip_trailing_space(QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    text.truncate(end);
}

// The exegesis note: the note and every element inside it in document order; a "w" gives its
// lemma and a blank, any other element its text, where a text beginning with "from" right after
// a "w" is joined to the lemma by one blank; each element's tail follows it.
QString exegesis_text(const pugi::xml_node &note)
{
    QString text;
    if (!note)
        return text;
    bool after_w = false;
    for (pugi::xml_node node = note; node; node = next_element(node, note)) {
        if (std::strcmp(node.name(), "w") == 0) {
            text += attribute(node, "lemma");
            text += u' ';
            after_w = true;
        } else {
            const QString own = leading_text(node);
            // With the lemma "ab", a tail of two blanks and then an element reading "from cd", the
            // text ends in three blanks; stripping them and adding one gives "ab from cd". A tail
            // with other characters in it stays.
            if (after_w && own.startsWith(u"from")) {
                strip_trailing_space(text);
                text += u' ';
            }
            text += own;
            after_w = false;
        }
        text += tail_text(node);
    }
    return text;
}

// An explanation or translation note: its leading text, then each direct child's text and tail.
QString note_text(const pugi::xml_node &note)
{
    if (!note)
        return {};
    // Goes one level deep, unlike exegesis_text: text inside a child's own children is left out.
    QString text = leading_text(note);
    for (pugi::xml_node child = first_element_child(note); child;
         child = next_element_sibling(child)) {
        text += leading_text(child);
        text += tail_text(child);
    }
    return text;
}

// Parses the file and hands every element, in document order, to `visit`.
template<typename Lexicon, typename Visit>
LexiconFile<Lexicon> parse_lexicon(const QByteArray &bytes, Visit visit)
{
    LexiconFile<Lexicon> result;
    pugi::xml_document doc;
    result.error = parse_xml_document(bytes, doc);
    // The lexicon is filled in a local and moved over after the last element, so a result with an
    // error has none of the file's entries. Look at error before using lexicon.
    if (!result.error.isEmpty())
        return result;
    Lexicon lexicon;
    // The visitor is given elements of any name and depth and does its own choosing.
    for (pugi::xml_node node = next_element(doc, doc); node; node = next_element(node, doc))
        visit(lexicon, node);
    result.lexicon = std::move(lexicon);
    return result;
}

template<typename Lexicon> LexiconFile<Lexicon> read_lexicon(const QString &path)
{
    QByteArray bytes;
    LexiconFile<Lexicon> result;
    // Reading and parsing report through the same field: a file that fails here is returned with
    // its message and is not parsed.
    result.error = read_data_file(path, MAX_LEXICON_FILE_SIZE, bytes);
    return result.error.isEmpty() ? Lexicon::parse(bytes) : result;
}

} // namespace

// Gives the form that can be typed without accents: "Agápē" becomes "agape". Decomposing comes
// first because "á" as one code point is a letter and would pass the test for marks; split into
// "a" and its accent, the accent can be dropped.
QString clean_translit(const QString &text)
{
    QString plain = text;
    plain.remove(u' ');
    const QString decomposed = plain.toLower().normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed[i];
        // A character outside the basic plane takes two units, and its category can be told only
        // from both together. A lone surrogate goes to the branch below and is kept.
        if (c.isHighSurrogate() && i + 1 < decomposed.size() &&
            decomposed[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, decomposed[i + 1]);
            if (QChar::category(code) != QChar::Mark_NonSpacing) {
                kept += c;
                kept += decomposed[i + 1];
            }
            ++i;
        } else if (c.category() != QChar::Mark_NonSpacing) {
            kept += c;
        }
    }
    return kept;
}

// Reads the label's first word, without its first character, as a number: "G25 - agape" gives 25
// and " H157" gives 157. "G" alone and "G25a" give none.
std::optional<qint64> label_number(const QString &label)
{
    qsizetype begin = 0;
    while (begin < label.size() && label[begin].isSpace())
        ++begin;
    qsizetype end = begin;
    while (end < label.size() && !label[end].isSpace())
        ++end;
    if (end - begin < 2)
        return std::nullopt;
    bool ok = false;
    const qint64 number = QStringView(label).sliced(begin + 1, end - begin - 1).toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// Orders by number, so "G3" stands before "G25", which comparing the text would turn round. One
// label without a number makes the whole call return nullopt; the random order needs no numbers
// and does not fail that way. An empty list gives an empty list.
std::optional<QStringList>
sort_labels(const QStringList &labels, SortOrder order, std::mt19937 &random)
{
    if (order == SortOrder::Random) {
        QStringList shuffled = labels;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        return shuffled;
    }
    std::vector<std::pair<qint64, qsizetype>> keyed;
    keyed.reserve(std::size_t(labels.size()));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const std::optional<qint64> number = label_number(labels[i]);
        if (!number)
            return std::nullopt;
        keyed.emplace_back(*number, i);
    }
    // Both sorts are stable: labels with the same number keep their given order in the descending
    // case too, which reversing an ascending result would not do.
    if (order == SortOrder::Ascending)
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
    else
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto &a, const auto &b) { return b.first < a.first; });
    QStringList sorted;
    sorted.reserve(labels.size());
    for (const auto &[number, index] : keyed)
        sorted.append(labels[index]);
    return sorted;
}

// --- Greek ---

LexiconFile<GreekLexicon> GreekLexicon::parse(const QByteArray &bytes)
{
    return parse_lexicon<GreekLexicon>(bytes, [](GreekLexicon &lexicon,
                                                 const pugi::xml_node &entry) {
        if (std::strcmp(entry.name(), "entry") != 0)
            return;
        const QString strongs = leading_text(entry.child("strongs"));
        if (strongs.trimmed() == u"Not Used")
            return;
        GreekLexiconEntry record;
        if (const pugi::xml_node greek = entry.child("greek"))
            record.greek = GreekWord{attribute(greek, "unicode"), attribute(greek, "translit")};
        record.pronunciation = attribute(entry.child("pronunciation"), "strongs");
        record.strongs_def = leading_text(entry.child("strongs_def"));
        record.kjv_def = leading_text(entry.child("kjv_def")).remove(QStringLiteral(":--"));
        record.strongs = strongs;
        // The number leads the label, since label_number reads it from the first word: "G25" and
        // "agápē" give "G25 - agápē". Without a transliteration the number stands alone.
        if (record.greek && !record.greek->translit.isEmpty())
            record.strongs += QStringLiteral(" - ") + record.greek->translit;
        // This form and the cleaned transliteration are made once here, so that search need not
        // convert each entry again.
        record.label_lower = record.strongs.toLower();
        record.translit_clean = record.greek ? clean_translit(record.greek->translit) : QString();
        // Copied first, as the record that holds it is moved in the call that follows.
        const QString label = record.strongs;
        lexicon.add(label, std::move(record));
    });
}

LexiconFile<GreekLexicon> GreekLexicon::read(const QString &path)
{
    return read_lexicon<GreekLexicon>(path);
}

QStringList GreekLexicon::search(const QString &text) const
{
    const QString query = text.toLower();
    QStringList found;
    // An empty query is contained in any text, so it lists the whole lexicon. An accented spelling
    // is found through the label and a plain one through the cleaned form: "agape" finds "G25 -
    // agápē" by the latter.
    for (const GreekLexiconEntry &entry : map.entries()) {
        if (entry.label_lower.contains(query) || entry.translit_clean.contains(query))
            found.append(entry.strongs);
    }
    return found;
}

std::optional<QStringList> GreekLexicon::sorted(SortOrder order, std::mt19937 &random) const
{
    return sort_labels(map.labels(), order, random);
}

std::vector<EntryLine> GreekLexicon::entry_lines(const GreekLexiconEntry &entry)
{
    // An entry without a Greek word still gets its seven lines, with the word's parts left empty.
    const GreekWord word = entry.greek.value_or(GreekWord{});
    return {
        {clean_translit(word.translit), EntryLine::Font::Heading},
        {QString(), EntryLine::Font::View},
        {QStringLiteral("Strongs: ") + entry.strongs, EntryLine::Font::View},
        {QStringLiteral("Greek: %1 (%2)").arg(word.unicode, word.translit), EntryLine::Font::View},
        {QStringLiteral("Pronunciation: ") + entry.pronunciation, EntryLine::Font::View},
        {QStringLiteral("Strongs Definition: ") + entry.strongs_def, EntryLine::Font::View},
        {QStringLiteral("KJV Definition: ") + entry.kjv_def, EntryLine::Font::View},
    };
}

// --- Hebrew ---

LexiconFile<HebrewLexicon> HebrewLexicon::parse(const QByteArray &bytes)
{
    return parse_lexicon<HebrewLexicon>(bytes, [](HebrewLexicon &lexicon,
                                                  const pugi::xml_node &div) {
        if (std::strcmp(div.name(), "div") != 0 ||
            std::strcmp(div.attribute("type").value(), "entry") != 0)
            return;
        // Without a headword there is no number to list the entry by.
        const pugi::xml_node word = div.child("w");
        // A div without a "w" child gives a null node here, whose ID is empty, so the same test
        // passes over it.
        const QString id = attribute(word, "ID");
        if (id.isEmpty())
            return;
        HebrewLexiconEntry record;
        record.xlit = attribute(word, "xlit");
        record.lemma = attribute(word, "lemma");
        record.morph = attribute(word, "morph");
        record.pos = attribute(word, "POS");
        record.gloss = attribute(word, "gloss");
        record.label = id + QStringLiteral(" - ") + record.xlit;
        record.exegesis = exegesis_text(div.find_child_by_attribute("note", "type", "exegesis"));
        record.explanation = note_text(div.find_child_by_attribute("note", "type", "explanation"));
        record.translation = note_text(div.find_child_by_attribute("note", "type", "translation"));
        // Items are gathered at any depth below the div, while the notes are looked for among its
        // direct children.
        for (pugi::xml_node node = next_element(div, div); node; node = next_element(node, div)) {
            if (std::strcmp(node.name(), "item") == 0)
                record.items.append(leading_text(node));
        }
        // Holds the notes and items but not the label, lemma or transliteration; apart from the
        // lookup by number, a search finds those just where a note or item repeats them.
        record.haystack = (record.exegesis + record.explanation + record.translation +
                           record.items.join(QString()))
                              .toLower();
        const QString label = record.label;
        lexicon.add(label, std::move(record));
    });
}

LexiconFile<HebrewLexicon> HebrewLexicon::read(const QString &path)
{
    return read_lexicon<HebrewLexicon>(path);
}

QStringList HebrewLexicon::search(const QString &text) const
{
    const QString query = text.toLower();
    if (query.isEmpty())
        return map.labels();
    QStringList found;
    // A number typed as a verse's tag gives it ("H157", "h0157") finds its entry first, as the
    // Greek labels lead with their numbers; the notes are searched after it all the same.
    const HebrewLexiconEntry *numbered = nullptr;
    if (const std::optional<StrongsNumber> number = parse_strongs_number(text);
        number && number->letter == u'H') {
        numbered = find(*number);
        if (numbered)
            found.append(numbered->label);
    }
    for (const HebrewLexiconEntry &entry : map.entries()) {
        // Compared by address, so that the entry found by number is not listed twice. This needs
        // find to point at the map's own entry, not at a copy.
        if (&entry != numbered && entry.haystack.contains(query))
            found.append(entry.label);
    }
    return found;
}

std::vector<EntryLine> HebrewLexicon::entry_lines(const HebrewLexiconEntry &entry)
{
    std::vector<EntryLine> lines = {
        {QString()},
        {entry.xlit},
        {QString()},
        {entry.label},
        {QStringLiteral("Pronunciation: ") + entry.pos},
        {QStringLiteral("Transliteration: ") + entry.xlit},
        {QStringLiteral("Lemma: ") + entry.lemma},
        {QStringLiteral("Morph: ") + entry.morph},
        {QStringLiteral("Exegesis: ") + entry.exegesis},
        {QStringLiteral("Explanation: ") + entry.explanation},
        {QStringLiteral("Translation: ") + entry.translation},
        {QStringLiteral("Items:")},
    };
    // Numbered from 1. The item's text goes in last, so a "%1" inside it is kept as it stands.
    for (qsizetype i = 0; i < entry.items.size(); ++i)
        lines.push_back({QStringLiteral("%1) %2").arg(i + 1).arg(entry.items[i])});
    lines.push_back({QString()});

    // The transliteration's heading first, then the label's: where one line holds both, the
    // label's font is the one it keeps.
    const auto mark_first = [&lines](const QString &needle, EntryLine::Font font) {
        for (EntryLine &line : lines) {
            if (line.text.contains(needle, Qt::CaseInsensitive)) {
                line.font = font;
                return;
            }
        }
    };
    // For the ID "H1" and the transliteration "ab", the second line, "ab", becomes the heading and
    // the fourth, "H1 - ab", the subheading. An empty transliteration matches the blank first
    // line, which then takes the heading font.
    mark_first(entry.xlit, EntryLine::Font::Heading);
    mark_first(entry.label, EntryLine::Font::Subheading);
    return lines;
}

} // namespace orvane
