#pragma once

#include "scripture/bible_reference.h"
#include "scripture/verse.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

#include <memory>
#include <vector>

namespace orvane {

// A term list file (the concordance's, the subject index's): every element named "subject", at
// any depth and in document order, gives the term in its "name" attribute.
struct TermFile
{
    enum class Status { Missing, Ok, Malformed, Unreadable };
    Status status = Status::Missing;
    QStringList terms;
    QString error;
};

// Reads `file_name` from the application directory (found without regard to letter case).
TermFile read_term_file(const QString &file_name);
// The parsing step over bytes already read.
TermFile parse_term_file(const QByteArray &bytes);

// Code-point order, case-sensitive: all capitals before all small letters, never the locale's.
bool code_point_less(const QString &a, const QString &b);

// "Z-A" sorts descending, "Random" shuffles, anything else sorts ascending.
QStringList sort_terms(QStringList terms, const QString &choice);

// The query trimmed and lower-cased; the terms whose lower-case form contains it, in their
// order. An empty query keeps every term, sorted ascending.
QStringList search_terms(const QStringList &terms, const QString &query);

// A term's alternatives: split at the word "or" (any letter case) with white space on both sides,
// each trimmed. Empty alternatives are dropped: as a whole word they would match every verse.
QStringList split_term_alternatives(const QString &term);

// For every word of a verse list (case-folded, split as whole-word matching splits: letters,
// digits and the underscore of any script are word characters), the verses holding it, in
// verse-list order. It answers a term in microseconds where a scan of the whole Bible takes
// milliseconds; built once per verse list, off the interface thread.
class WordIndex
{
public:
    explicit WordIndex(const VerseList &verses);

    // The verses (as indexes into the list) that may hold `alternative` as a whole word: those
    // holding every word of it. None when it has no word at all, so the caller scans.
    std::optional<std::vector<int>> candidates(const QString &alternative) const;

private:
    QHash<QString, std::vector<int>> postings;
};

// The index of `verses` when it is built; otherwise starts building it on a worker thread (once)
// and gives nothing, so the caller scans meanwhile. Kept while the verse list lives.
std::shared_ptr<const WordIndex> word_index_for(const SharedVerseList &verses);

// The verses holding each alternative as a whole word, ignoring case (letters, digits and the
// underscore of any script are word characters): the first alternative's hits in verse-list
// order, then the next's, until `limit` verses in all. A verse matching two alternatives comes
// twice. With `index`, only its candidates are tested: the same verses, found without a scan.
std::vector<const Verse *> find_term_verses(const VerseList &verses,
                                            const QStringList &alternatives,
                                            int limit = 20,
                                            const WordIndex *index = nullptr);

} // namespace orvane
