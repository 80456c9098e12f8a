/*
 * Cuts the markup of one Strong's entry into the fields of a record, and builds the XML of a whole
 * lexicon from such records. Both readers start with open_entry, which parses into a document
 * owned by the reader; the nodes they then pick are handles into that document and last no longer
 * than it. The Greek reader takes the headword parts out of the tree and splits the text that is
 * left, while the Hebrew reader splits the "def" element. The two writers keep the order of the
 * records they are given and do no checking of their own.
 */
#include "importer/lexicons.h"

#include "importer/markup.h"
#include "importer/xml_output.h"

#include <QRegularExpression>

#include <cstring>

namespace orvane {

namespace {

// Parses a numbered entry into `doc` and finds its element: "G25" from n="00025" (or from the
// key "00025"); an empty number when the entry cannot be read or holds no number.
QString open_entry(const QByteArray &markup,
                   char16_t prefix,
                   const QString &key,
                   pugi::xml_document &doc,
                   pugi::xml_node &entry)
{
    if (!parse_entry_markup(markup, doc))
        return {};
    entry = entry_element(doc);
    QString digits = QString::fromUtf8(entry.attribute("n").value()).trimmed();
    // The key counts only when "n" is missing or blank; an "n" that is present but not a number
    // makes the entry fail instead of falling back to the key.
    if (digits.isEmpty())
        digits = key.trimmed();
    bool ok = false;
    const qulonglong number = digits.toULongLong(&ok);
    // Zero is refused along with text such as "25a", so a caller needs to test only for an empty
    // number.
    if (!ok || number == 0)
        return {};
    return QChar(prefix) + QString::number(number);
}

// The first "orth" of the headword with the given type; an empty type asks for the one
// without a type attribute, which holds the word in its own script.
pugi::xml_node headword_form(const pugi::xml_node &entry, const char *type)
{
    // Looks at direct children only. pugixml gives "" as the value of a missing attribute, which
    // is how an empty type finds the form without one.
    for (const pugi::xml_node &orth : entry.children("orth")) {
        if (std::strcmp(orth.attribute("type").value(), type) == 0)
            return orth;
    }
    return {};
}

void remove_nodes(const std::initializer_list<pugi::xml_node> nodes)
{
    // Null handles, from forms the entry lacks, are skipped. Removal destroys the nodes, so their
    // text must be read before this call.
    for (pugi::xml_node node : nodes) {
        if (node)
            node.parent().remove_child(node);
    }
}

// Goes through all levels, because words cited inside the definition can carry Beta Code too, and
// it would otherwise end up in the definition's text.
void remove_beta_code(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child;) {
        // The next sibling is fetched first, since a removed child can no longer lead to it.
        const pugi::xml_node next = child.next_sibling();
        if (std::strcmp(child.name(), "orth") == 0 &&
            std::strcmp(child.attribute("type").value(), "writing") == 0)
            node.remove_child(child);
        else
            remove_beta_code(child);
        child = next;
    }
}

// Trims white space and the given punctuation from both ends: a part cut out of a sentence
// keeps no dangling ", " or ";".
QString trim_marks(const QString &text, QStringView marks)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Text made of nothing but marks and spaces brings begin up to end and gives an empty string.
    while (begin < end && (text[begin].isSpace() || marks.contains(text[begin])))
        ++begin;
    while (end > begin && (text[end - 1].isSpace() || marks.contains(text[end - 1])))
        --end;
    return text.mid(begin, end - begin);
}

// "chief, (fore-) father ([-less]), X patrimony, principal. Compare names in "Abi-"" lists
// four renderings; the remark after the list is not one of them.
QStringList rendering_items(const QString &translation)
{
    QString list = translation;
    const qsizetype remark = list.indexOf(QStringLiteral(". "));
    if (remark >= 0)
        list.truncate(remark);
    // A full stop at the very end has no space after it, so the search above misses it: "chief,
    // principal." loses its stop here.
    list = trim_marks(list, u".");
    QStringList items;
    QString item;
    int depth = 0;
    for (const QChar c : list) {
        // Commas inside brackets do not split, so "(be, make) glad" is one item. A closing bracket
        // with no opening one is ignored; a negative depth would stop all later commas from
        // splitting.
        if (c == u'(' || c == u'[')
            ++depth;
        else if ((c == u')' || c == u']') && depth > 0)
            --depth;
        if (c == u',' && depth == 0) {
            if (!item.trimmed().isEmpty())
                items << item.trimmed();
            item.clear();
            continue;
        }
        item += c;
    }
    if (!item.trimmed().isEmpty())
        items << item.trimmed();
    return items;
}

void set_text(pugi::xml_node node, const QString &text)
{
    node.text().set(xml_text(text).c_str());
}

void set_attribute(pugi::xml_node node, const char *name, const QString &value)
{
    // Appends without looking for an attribute of the same name, so each name may be set once per
    // node.
    node.append_attribute(name).set_value(xml_text(value).c_str());
}

} // namespace

QString restore_commas(const QString &text)
{
    static const QRegularExpression braced(QStringLiteral(R"(\{([^{}]*)\})"));
    static const QRegularExpression doubled(QStringLiteral(R"(,\s*([,.;:)\]]))"));
    QString out = text;
    // Works in three steps: each braced word gets a comma, unpaired braces are dropped, and a
    // comma that now stands before other punctuation gives way to it. So "{chief}, {father}."
    // becomes "chief,, father,." and then "chief, father.".
    out.replace(braced, QStringLiteral("\\1,"));
    out.remove(u'{');
    out.remove(u'}');
    out.replace(doubled, QStringLiteral("\\1"));
    return out;
}

std::optional<GreekEntry> read_greek_entry(const QString &key, const QByteArray &markup)
{
    pugi::xml_document doc;
    pugi::xml_node entry;
    GreekEntry result;
    result.number = open_entry(markup, u'G', key, doc, entry);
    if (result.number.isEmpty())
        return std::nullopt;
    const pugi::xml_node word = headword_form(entry, "");
    const pugi::xml_node beta = headword_form(entry, "writing");
    const pugi::xml_node translit = headword_form(entry, "trans");
    const pugi::xml_node pronunciation = entry.child("pron");
    result.unicode = markup_text(word);
    result.beta = markup_text(beta);
    result.translit = markup_text(translit);
    result.pronunciation = markup_text(pronunciation);
    const bool has_word = bool(word);

    // What is left is the definition as Strong's prints it: the derivation, the meaning and,
    // after ":--" (in a few entries only "--"), the renderings of the KJV.
    remove_nodes({word, beta, translit, pronunciation});
    remove_beta_code(entry);
    const QString body = markup_text(entry);
    // An entry with a headword is kept even if its text begins this way.
    if (!has_word && body.startsWith(QStringLiteral("Not Used")))
        return std::nullopt;
    // The longer mark is tried first, so that a bare "--" earlier in the definition does not split
    // it. In "to love:--beloved" the split is at 7 and the renderings start at 7 + 3 = 10.
    qsizetype split = body.indexOf(QStringLiteral(":--"));
    qsizetype mark = 3;
    if (split < 0) {
        split = body.indexOf(QStringLiteral("--"));
        mark = 2;
    }
    if (split < 0) {
        result.definition = trim_marks(body, u":;,");
    } else {
        result.definition = trim_marks(body.left(split), u":;,");
        result.kjv = body.mid(split + mark).trimmed();
    }
    return result;
}

QByteArray greek_lexicon_xml(const std::vector<GreekEntry> &entries)
{
    pugi::xml_document doc;
    pugi::xml_node list = doc.append_child("strongsdictionary").append_child("entries");
    for (const GreekEntry &entry : entries) {
        pugi::xml_node node = list.append_child("entry");
        set_text(node.append_child("strongs"), entry.number);
        pugi::xml_node greek = node.append_child("greek");
        set_attribute(greek, "BETA", entry.beta);
        set_attribute(greek, "unicode", entry.unicode);
        set_attribute(greek, "translit", entry.translit);
        set_attribute(node.append_child("pronunciation"), "strongs", entry.pronunciation);
        set_text(node.append_child("strongs_def"), entry.definition);
        pugi::xml_node kjv = node.append_child("kjv_def");
        // The reader cut the mark off, so it is put back here, as ":--" also where the entry had
        // only "--". Without renderings the element stays, empty.
        if (!entry.kjv.isEmpty())
            set_text(kjv, QStringLiteral(":--") + entry.kjv);
    }
    return xml_bytes(doc);
}

std::optional<HebrewEntry> read_hebrew_entry(const QString &key, const QByteArray &markup)
{
    pugi::xml_document doc;
    pugi::xml_node entry;
    HebrewEntry result;
    result.number = open_entry(markup, u'H', key, doc, entry);
    if (result.number.isEmpty())
        return std::nullopt;
    result.lemma = markup_text(headword_form(entry, ""));
    result.xlit = restore_commas(markup_text(headword_form(entry, "trans")));
    result.pronunciation = restore_commas(markup_text(entry.child("pron")));

    // The definition begins with the derivation, ended by a line break or else by the first
    // semicolon; then the meaning, and after ": -" the renderings.
    pugi::xml_node definition = entry.child("def");
    if (result.lemma.isEmpty() && markup_text(definition).startsWith(QStringLiteral("Not Used")))
        return std::nullopt;
    QString derivation;
    QString meaning;
    // Only a line break directly under "def" counts. If it comes first, the derivation is empty.
    if (const pugi::xml_node lb = definition.child("lb")) {
        // The temporary "head" must belong to the same document: append_move refuses nodes of
        // another one, and the loop below would then never reach the line break.
        pugi::xml_node head = doc.append_child("head");
        while (definition.first_child() != lb)
            head.append_move(definition.first_child());
        definition.remove_child(lb);
        derivation = markup_text(head);
        meaning = markup_text(definition);
    } else {
        meaning = markup_text(definition);
        const qsizetype semicolon = meaning.indexOf(u';');
        // "from H1; a father: - chief" gives the derivation "from H1" and the meaning "a father: -
        // chief". Without a semicolon the whole text is the meaning.
        if (semicolon >= 0) {
            derivation = meaning.left(semicolon);
            meaning = meaning.mid(semicolon + 1).trimmed();
        }
    }
    result.exegesis = trim_marks(restore_commas(derivation), u";,");
    // Done before the renderings are split off: in "{father}: - {chief}" the comma added after
    // "father" disappears before the colon, but would stay in the explanation if the colon were
    // cut away first.
    meaning = restore_commas(meaning);
    // The hyphen must be followed by a space or the end of the text, so a suffix after a colon, as
    // in ": -less", does not start the renderings.
    static const QRegularExpression renderings(QStringLiteral(R"(:\s*-(\s|$))"));
    const QRegularExpressionMatch match = renderings.match(meaning);
    if (match.hasMatch()) {
        result.explanation = meaning.left(match.capturedStart()).trimmed();
        result.translation = meaning.mid(match.capturedEnd()).trimmed();
    } else {
        result.explanation = trim_marks(meaning, u":");
    }
    result.items = rendering_items(result.translation);
    return result;
}

QByteArray hebrew_lexicon_xml(const std::vector<HebrewEntry> &entries)
{
    pugi::xml_document doc;
    pugi::xml_node glossary = doc.append_child("osis").append_child("osisText").append_child("div");
    glossary.append_attribute("type").set_value("glossary");
    for (const HebrewEntry &entry : entries) {
        pugi::xml_node div = glossary.append_child("div");
        div.append_attribute("type").set_value("entry");
        // "H430" is written as "430" here, while the ID below keeps the letter.
        set_attribute(div, "n", entry.number.mid(1));
        pugi::xml_node word = div.append_child("w");
        set_attribute(word, "ID", entry.number);
        set_attribute(word, "xlit", entry.xlit);
        set_attribute(word, "lemma", entry.lemma);
        set_attribute(word, "POS", entry.pronunciation);
        set_attribute(word, "xml:lang", QStringLiteral("heb"));
        set_text(word, entry.lemma);
        // Pointers into the entry avoid copying the texts. All three notes are written even when
        // empty, unlike the list of items, which is left out when there are none.
        const std::pair<const char *, const QString *> notes[] = {
            {"exegesis", &entry.exegesis},
            {"explanation", &entry.explanation},
            {"translation", &entry.translation},
        };
        for (const auto &[type, text] : notes) {
            pugi::xml_node note = div.append_child("note");
            note.append_attribute("type").set_value(type);
            set_text(note, *text);
        }
        if (!entry.items.isEmpty()) {
            pugi::xml_node list = div.append_child("list");
            for (const QString &item : entry.items)
                set_text(list.append_child("item"), item);
        }
    }
    return xml_bytes(doc);
}

} // namespace orvane
