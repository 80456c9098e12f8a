/*
 * Turns the entries of a topical dictionary into three XML documents. read_topic_entry() makes one
 * TopicEntry from an entry's key and markup, and the writers take a list of these: two write the
 * names alone, while dictionary_xml() adds the definition and the search terms that
 * dictionary_search_terms() cuts from the name. Nothing is kept between calls.
 */
#include "importer/naves.h"

#include "importer/markup.h"
#include "importer/xml_output.h"

#include <QRegularExpression>
#include <QStringList>

namespace orvane {

namespace {

QStringList names_of(const std::vector<TopicEntry> &entries)
{
    QStringList names;
    names.reserve(qsizetype(entries.size()));
    for (const TopicEntry &entry : entries)
        names << entry.name;
    return names;
}

} // namespace

std::optional<TopicEntry> read_topic_entry(const QString &key, const QByteArray &markup)
{
    pugi::xml_document doc;
    if (!parse_entry_markup(markup, doc))
        return std::nullopt;
    const pugi::xml_node entry = entry_element(doc);
    TopicEntry result;
    result.name = clean_text(QString::fromUtf8(entry.attribute("n").value()));
    if (result.name.isEmpty())
        result.name = clean_text(key);
    // Neither the markup nor the key gives a name, so the caller gets the same empty result as for
    // markup that does not parse.
    if (result.name.isEmpty())
        return std::nullopt;
    result.definition = markup_html(entry.child("def") ? entry.child("def") : entry).trimmed();
    return result;
}

QByteArray topical_xml(const std::vector<TopicEntry> &entries)
{
    return name_list_xml("topics", "topic", names_of(entries));
}

QByteArray subject_index_xml(const std::vector<TopicEntry> &entries)
{
    return name_list_xml("index", "subject", names_of(entries));
}

QByteArray dictionary_xml(const std::vector<TopicEntry> &entries)
{
    pugi::xml_document doc;
    pugi::xml_node dictionary = doc.append_child("dictionary");
    for (const TopicEntry &entry : entries) {
        pugi::xml_node word = dictionary.append_child("word");
        word.append_attribute("name").set_value(xml_text(entry.name).c_str());
        word.append_attribute("verse").set_value(
            xml_text(dictionary_search_terms(entry.name)).c_str());
        // The HTML is set as text, not parsed into child nodes, so its tags stay character data
        // inside "text".
        word.append_child("text").text().set(xml_text(entry.definition).c_str());
    }
    return xml_bytes(doc);
}

QString dictionary_search_terms(const QString &name)
{
    static const QRegularExpression bracketed(QStringLiteral(R"(\(([^()]*)\))"));
    QStringList terms;
    QString outside = name;
    outside.remove(bracketed);
    terms << clean_text(outside);
    QRegularExpressionMatchIterator it = bracketed.globalMatch(name);
    while (it.hasNext())
        terms << clean_text(it.next().captured(1));
    // "|" separates the terms, so it cannot stand inside one.
    for (QString &term : terms)
        term = clean_text(term.replace(u'|', u' '));
    // Runs after the cleaning, which can leave a term empty: "(A SPIRIT)" has nothing outside its
    // brackets and gives "A SPIRIT" alone, while "LOVE (LOVE)" gives one "LOVE".
    terms.removeAll(QString());
    terms.removeDuplicates();
    return terms.join(u'|');
}

} // namespace orvane
