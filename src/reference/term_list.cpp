/*
 * Reads subject terms from XML, sorts and filters them, and finds the verses that contain a term.
 * A term is split into its alternatives, and find_term_verses matches each as a whole phrase. A
 * WordIndex, mapping each word to the verses holding it, narrows that search; word_index_for
 * builds it on a background thread and returns null until it is ready, and the search then scans
 * the verses directly. The cached indexes are shared between threads under one mutex.
 */
#include "reference/term_list.h"

#include "common/app_paths.h"
#include "common/xml_read.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <pugixml.hpp>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <thread>

namespace orvane {

namespace {

// Walks the tree without recursion: a hostile file nested a million levels deep must not
// exhaust the stack.
void collect_subjects(const pugi::xml_node &root, QStringList &terms)
{
    // The walk is in document order: a node, then its children, then its next sibling.
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element && std::strcmp(node.name(), "subject") == 0) {
            if (const pugi::xml_attribute name = node.attribute("name"))
                terms.append(QString::fromUtf8(name.value()));
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs from a finished branch to the nearest ancestor with a sibling still to visit.
        // Stopping at root keeps the walk inside the given tree and ends it.
        while (node && node != root && !node.next_sibling())
            node = node.parent();
        if (!node || node == root)
            break;
        node = node.next_sibling();
    }
}

} // namespace

TermFile parse_term_file(const QByteArray &bytes)
{
    TermFile file;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                             pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        file.status = TermFile::Status::Malformed;
        file.error = QString::fromUtf8(parsed.description());
        return file;
    }
    file.status = TermFile::Status::Ok;
    // The document node is passed, not its top element, so a top element named subject is
    // collected too.
    collect_subjects(document, file.terms);
    return file;
}

TermFile read_term_file(const QString &file_name)
{
    const DataFile read = read_data_file(app_file(file_name), MAX_DATA_FILE_SIZE);
    // A missing file gives a default TermFile with no error text, while a file that exists but
    // cannot be read carries the reason.
    if (read.status == DataFileStatus::Missing)
        return {};
    if (!read.ok()) {
        TermFile file;
        file.status = TermFile::Status::Unreadable;
        file.error = read.error;
        return file;
    }
    return parse_term_file(read.bytes);
}

bool code_point_less(const QString &a, const QString &b)
{
    // UTF-16 unit order puts U+E000..U+FFFF after the characters beyond U+FFFF; code points
    // do not, so walk the code points.
    auto i = a.begin(), j = b.begin();
    while (i != a.end() && j != b.end()) {
        char32_t x = i->unicode(), y = j->unicode();
        if (x == y) {
            ++i;
            ++j;
            continue;
        }
        // Only called at the first differing unit. If two pairs share their high surrogate, that
        // unit is the low one; it is compared as it stands, which still gives the right order.
        auto code_point = [](QString::const_iterator at, QString::const_iterator end) {
            const char16_t high = at->unicode();
            if (QChar::isHighSurrogate(high) && at + 1 != end &&
                QChar::isLowSurrogate((at + 1)->unicode()))
                return QChar::surrogateToUcs4(high, (at + 1)->unicode());
            return static_cast<char32_t>(high);
        };
        // U+1F600 begins with the unit D83D, which is below FFFD, yet as a code point it sorts
        // after U+FFFD.
        x = code_point(i, a.end());
        y = code_point(j, b.end());
        return x < y;
    }
    // A string that is a prefix of the other comes first. Equal strings give false, as the sort
    // algorithms require of a comparison.
    return i == a.end() && j != b.end();
}

QStringList sort_terms(QStringList terms, const QString &choice)
{
    if (choice == u"Random") {
        std::shuffle(terms.begin(), terms.end(), *QRandomGenerator::global());
    } else if (choice == u"Z-A") {
        // Swapping the arguments reverses the order while equal terms keep their relative places,
        // which reversing a sorted list would not do.
        std::stable_sort(terms.begin(), terms.end(),
                         [](const QString &a, const QString &b) { return code_point_less(b, a); });
    } else {
        // Any choice other than the two above, including an unknown one, sorts ascending.
        std::stable_sort(terms.begin(), terms.end(), code_point_less);
    }
    return terms;
}

QStringList search_terms(const QStringList &terms, const QString &query)
{
    const QString needle = query.trimmed().toLower();
    // A blank query returns the whole list sorted, whereas a real query keeps the order it was
    // given.
    if (needle.isEmpty())
        return sort_terms(terms, QStringLiteral("A-Z"));
    QStringList kept;
    for (const QString &term : terms) {
        if (term.toLower().contains(needle))
            kept.append(term);
    }
    return kept;
}

QStringList split_term_alternatives(const QString &term)
{
    // White space is required on both sides, so "Ark or Chest" splits in two while "Orchard" stays
    // whole. The expression is static so that it is compiled once.
    static const QRegularExpression separator(QStringLiteral("\\s+or\\s+"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::UseUnicodePropertiesOption);
    QStringList alternatives;
    for (const QString &part : term.split(separator)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            alternatives.append(trimmed);
    }
    return alternatives;
}

namespace {

// Apostrophes and hyphens end a word, so "Lord's" yields "lord" and "s". Verses and search terms
// go through the same rule, which is what makes their words comparable.
bool is_word_character(char32_t c)
{
    return c == U'_' || QChar::isLetterOrNumber(c);
}

// Calls `word` with each run of word characters of `text`, case-folded.
template<typename F> void for_each_word(const QString &text, F &&word)
{
    const qsizetype n = text.size();
    qsizetype start = -1;
    // The loop runs one step past the end, where nothing counts as inside, so a word that closes
    // the text is reported too.
    for (qsizetype i = 0; i <= n; ++i) {
        char32_t c = 0;
        qsizetype width = 1;
        if (i < n) {
            c = text.at(i).unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                width = 2;
            }
        }
        const bool inside = i < n && is_word_character(c);
        if (inside && start < 0)
            start = i;
        if (!inside && start >= 0) {
            word(text.mid(start, i - start).toCaseFolded());
            start = -1;
        }
        // Skips the second half of a surrogate pair, which would otherwise be tested as a
        // character of its own and break the word.
        i += width - 1;
    }
}

struct IndexSlot
{
    // A weak pointer, so the cache does not keep a verse list alive after its users let it go.
    std::weak_ptr<const VerseList> verses;
    std::shared_ptr<const WordIndex> index; // null while it is being built
};

// The indexes of the verse lists in use and the threads building them, joined at exit so no
// builder outlives what it writes to.
struct IndexCache
{
    // Guards the slots and the builders; builder threads take it to store their result.
    std::mutex mutex;
    std::vector<IndexSlot> slots;
    std::vector<std::thread> builders;

    ~IndexCache()
    {
        // Joining in the destructor body matters: the mutex and the slots are still alive here,
        // and a builder may be waiting to use them.
        for (std::thread &builder : builders)
            builder.join();
    }
};

IndexCache &index_cache()
{
    static IndexCache cache;
    return cache;
}

} // namespace

WordIndex::WordIndex(const VerseList &verses)
{
    for (int i = 0; i < static_cast<int>(verses.size()); ++i) {
        for_each_word(verses[static_cast<std::size_t>(i)].text, [&](const QString &word) {
            std::vector<int> &list = postings[word];
            // Verses are visited in ascending order, so checking the last item is enough to store
            // a verse once even if it repeats the word. The same order leaves each list sorted, as
            // set_intersection needs.
            if (list.empty() || list.back() != i)
                list.push_back(i);
        });
    }
}

// Intersects the verse lists of the words: with "mercy" in 2, 5, 9 and "seat" in 5, 9, 12 the
// result is 5, 9. No value means the text held no words and the index cannot help, which differs
// from an empty list, meaning no verse qualifies.
std::optional<std::vector<int>> WordIndex::candidates(const QString &alternative) const
{
    std::optional<std::vector<int>> result;
    for_each_word(alternative, [&](const QString &word) {
        const auto found = postings.constFind(word);
        if (found == postings.cend()) {
            // An empty list stays empty through later intersections, so the remaining words cannot
            // bring verses back.
            result = std::vector<int>();
            return;
        }
        if (!result) {
            result = *found;
            return;
        }
        std::vector<int> both;
        std::set_intersection(result->begin(), result->end(), found->begin(), found->end(),
                              std::back_inserter(both));
        *result = std::move(both);
    });
    return result;
}

std::shared_ptr<const WordIndex> word_index_for(const SharedVerseList &verses)
{
    if (!verses)
        return {};
    IndexCache &cache = index_cache();
    std::lock_guard lock(cache.mutex);
    // Dropping dead slots first keeps the cache to lists still in use.
    std::erase_if(cache.slots, [](const IndexSlot &slot) { return slot.verses.expired(); });
    for (const IndexSlot &slot : cache.slots) {
        // Null while the builder is still at work, and the caller does not wait for it.
        if (slot.verses.lock() == verses)
            return slot.index;
    }
    // The slot is added before the thread starts, under the same lock, so a second call for this
    // list finds it and starts no second builder.
    cache.slots.push_back({verses, nullptr});
    const std::weak_ptr<const VerseList> weak = verses;
    cache.builders.emplace_back([&cache, weak] {
        // The list may go before its index is begun; then nothing is built.
        const SharedVerseList list = weak.lock();
        if (!list)
            return;
        // Built without holding the lock, so other callers are not held up; the strong pointer
        // above keeps the verses alive meanwhile.
        auto index = std::make_shared<const WordIndex>(*list);
        std::lock_guard done(cache.mutex);
        for (IndexSlot &slot : cache.slots) {
            if (slot.verses.lock() == list)
                slot.index = std::move(index);
        }
    });
    return {};
}

// The results point into verses, so they are valid only while that list lives unchanged. An index
// passed in must come from the same list, since its candidates are positions in it.
std::vector<const Verse *> find_term_verses(const VerseList &verses,
                                            const QStringList &alternatives,
                                            int limit,
                                            const WordIndex *index)
{
    std::vector<const Verse *> hits;
    for (const QString &alternative : alternatives) {
        if (static_cast<int>(hits.size()) >= limit)
            break;
        // Escaping makes punctuation in a term match literally instead of acting as pattern
        // syntax.
        const QRegularExpression whole_word(
            QStringLiteral("\\b") + QRegularExpression::escape(alternative) + QStringLiteral("\\b"),
            QRegularExpression::CaseInsensitiveOption |
                QRegularExpression::UseUnicodePropertiesOption);
        // The return value means stop, not match: it is true only once the limit is reached.
        auto test = [&](const Verse &verse) {
            if (!whole_word.match(verse.text).hasMatch())
                return false;
            hits.push_back(&verse);
            return static_cast<int>(hits.size()) >= limit;
        };
        const std::optional<std::vector<int>> candidates =
            index ? index->candidates(alternative) : std::nullopt;
        // Candidates hold all the words in any order, so the expression still decides: "the seat
        // of mercy" is a candidate for "mercy seat" but does not match.
        if (candidates) {
            for (const int i : *candidates) {
                if (test(verses[static_cast<std::size_t>(i)]))
                    break;
            }
            continue;
        }
        for (const Verse &verse : verses) {
            // The plain search spares the expression the many verses without the letters.
            if (verse.text.contains(alternative, Qt::CaseInsensitive) && test(verse))
                break;
        }
    }
    return hits;
}

} // namespace orvane
