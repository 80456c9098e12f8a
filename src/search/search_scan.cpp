/*
 * Answers a search by reading the verses themselves. scan_search walks every version's list,
 * passes over verses outside the scope, cuts the rest into folded words and lower-case Strong's
 * numbers, and asks matches whether the query tree holds. matches recurses down to phrases, whose
 * positions come from instances, and NEAR compares those positions. Hits are gathered beside their
 * sort keys and put in Bible order at the end.
 */
#include "search/search_scan.h"

#include "search/search_text.h"

#include <algorithm>

namespace orvane {

namespace {

// Both lists keep text order, because phrases and NEAR are measured by an entry's place in them.
struct ScannedVerse
{
    std::vector<QString> words;
    std::vector<QString> numbers; // lower case, as the index folds them
};

// The starts of every instance of a phrase (or number) among `tokens`.
std::vector<int> instances(const QueryNode &node, const std::vector<QString> &tokens)
{
    std::vector<int> starts;
    const qsizetype length = node.words.size();
    // A phrase of 2 words in a verse of 5 is tried at places 0 to 3; one longer than the verse is
    // tried nowhere.
    for (qsizetype at = 0; at + length <= qsizetype(tokens.size()); ++at) {
        bool match = true;
        for (qsizetype i = 0; i < length && match; ++i) {
            const QString &token = tokens[at + i];
            const bool last = i == length - 1;
            // Only the last word may match as a prefix: "in the begin*" needs "in" and "the"
            // whole, then accepts "beginning".
            match = last && node.prefix ? token.startsWith(node.words[i]) : token == node.words[i];
        }
        if (match)
            starts.push_back(int(at));
    }
    return starts;
}

std::vector<QString> lowered(const QStringList &keys)
{
    std::vector<QString> result;
    for (const QString &key : keys)
        result.push_back(key.toLower());
    return result;
}

// The tree has to be well formed, as its parts are read without a check: a Number needs a word, a
// Near at least one child and a Not two.
bool matches(const QueryNode &node, const ScannedVerse &verse)
{
    switch (node.kind) {
    case QueryNode::Kind::Phrase:
        return !instances(node, verse.words).empty();
    case QueryNode::Kind::Number:
        return std::find(verse.numbers.begin(), verse.numbers.end(), node.words.front().toLower())
               != verse.numbers.end();
    case QueryNode::Kind::Near: {
        // Some instance of one phrase, with an instance of every other phrase starting no earlier
        // and no more than `distance` words after its end.
        const bool numbers = node.children.front().kind == QueryNode::Kind::Number;
        // The first child decides for all of them which list is searched. For numbers the places
        // are those in the number list, so `distance` counts tagged numbers, not words.
        std::vector<std::vector<int>> found;
        for (const QueryNode &child : node.children) {
            QueryNode phrase = child;
            if (numbers)
                phrase.words = QStringList{child.words.front().toLower()};
            found.push_back(instances(phrase, numbers ? verse.numbers : verse.words));
            if (found.back().empty())
                return false;
        }
        // Every phrase takes its turn as the anchor, since the others must start at or after it.
        // Without this the order of phrases in the query would matter.
        for (std::size_t anchor = 0; anchor < found.size(); ++anchor) {
            const int length = int(node.children[anchor].words.size());
            for (int start : found[anchor]) {
                // For one word at place 3 and a distance of 5 the limit is 3 + 1 + 5 = 9: a word
                // at 9 still has only five words, 4 to 8, in between.
                const int limit = start + length + node.distance;
                bool all = true;
                for (std::size_t other = 0; other < found.size() && all; ++other) {
                    if (other == anchor)
                        continue;
                    all = std::any_of(found[other].begin(), found[other].end(),
                                      [&](int at) { return at >= start && at <= limit; });
                }
                if (all)
                    return true;
            }
        }
        return false;
    }
    case QueryNode::Kind::And:
        return std::all_of(node.children.begin(), node.children.end(),
                           [&](const QueryNode &child) { return matches(child, verse); });
    case QueryNode::Kind::Or:
        return std::any_of(node.children.begin(), node.children.end(),
                           [&](const QueryNode &child) { return matches(child, verse); });
    case QueryNode::Kind::Not:
        return matches(node.children[0], verse) && !matches(node.children[1], verse);
    }
    return false;
}

} // namespace

SearchResults scan_search(const SearchQuery &query,
                          const SearchScope &scope,
                          const std::vector<ScannedVersion> &versions)
{
    SearchResults results;
    if (!query.ok() || !scope.ok()) {
        results.error = query.ok() ? scope.error : query.error;
        return results;
    }
    struct Found
    {
        int book_order;
        int version;
        SearchHit hit;
    };
    std::vector<Found> found;
    for (int v = 0; v < int(versions.size()); ++v) {
        const auto &[name, verses] = versions[v];
        qint64 place = 0;
        for (const Verse &verse : *verses) {
            const int order = canonical_book_order(verse.book_name);
            // Testing the scope first spares the cutting and folding of verses that cannot count.
            if (in_scope(scope, order, verse.book_name, verse.chapter, verse.verse)) {
                const SearchableVerse searchable = searchable_verse(verse.text);
                ScannedVerse scanned{{}, lowered(searchable.numbers)};
                for (const SearchWord &word : search_words(searchable.plain))
                    scanned.words.push_back(word.folded);
                // A book outside the canonical order has -1, which would sort before the first
                // book; 1000 puts it behind the listed ones.
                if (matches(query.root, scanned))
                    found.push_back({order < 0 ? 1000 : order, v,
                                     {place, name, verse.book_name, verse.chapter, verse.verse}});
            }
            // Advances for verses that were passed over too; otherwise the ids would count hits,
            // not places.
            ++place;
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return std::tie(a.book_order, a.hit.chapter, a.hit.verse, a.version)
               < std::tie(b.book_order, b.hit.chapter, b.hit.verse, b.version);
    });
    for (Found &entry : found)
        results.hits.push_back(std::move(entry.hit));
    return results;
}

} // namespace orvane
