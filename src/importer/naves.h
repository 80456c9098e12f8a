#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace orvane {

// One topic of a topical dictionary: its name and its text as rich text.
struct TopicEntry
{
    QString name;       // "LOVE", "ANGEL (A SPIRIT)"
    QString definition; // HTML
};

// Reads a TEI entry ("entryFree" with "def"); the name is the entry's "n", else the key.
std::optional<TopicEntry> read_topic_entry(const QString &key, const QByteArray &markup);

// bible_topical.xml: one "topic" per entry, named by the entry.
QByteArray topical_xml(const std::vector<TopicEntry> &entries);

// bible_index.xml: one "subject" per entry, named by the entry.
QByteArray subject_index_xml(const std::vector<TopicEntry> &entries);

// bible_dictionary.xml: one "word" per entry, named by the entry, with its text as the
// definition and its name as the terms its verses are found by.
QByteArray dictionary_xml(const std::vector<TopicEntry> &entries);

// The verse search terms of a name, "|"-separated. A part in brackets names the subject
// again ("ALPHEUS (ALPHAEUS)") or narrows it ("ANGEL (A SPIRIT)"), so it becomes a term of
// its own and the name without it another.
QString dictionary_search_terms(const QString &name);

} // namespace orvane
