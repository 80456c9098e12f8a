#pragma once

#include "scripture/verse.h"
#include "search/search_index.h"
#include "search/search_query.h"
#include "search/search_scope.h"

#include <QString>

#include <utility>
#include <vector>

namespace orvane {

// A loaded version to scan: its name and its verses.
using ScannedVersion = std::pair<QString, const VerseList *>;

// The query answered by reading every verse, without the index: the yardstick the index is held
// to, word for word. Hits come in the index's Bible order (book, chapter, verse, then the order
// of `versions`); their ids are the verses' places in their version.
SearchResults scan_search(const SearchQuery &query,
                          const SearchScope &scope,
                          const std::vector<ScannedVersion> &versions);

} // namespace orvane
