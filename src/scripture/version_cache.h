#pragma once

#include "scripture/bible_reference.h"
#include "scripture/version_reader.h"

namespace orvane {

// read_version_file() for windows that read a version again at every display (concordance,
// subject index, parallel Bible, word counter): a file read before is parsed again only when it
// has changed (another path, size or modification time), so a changed file still shows at the
// next display while an unchanged one costs a look at its size and date. Failures are not kept.
// A few versions are kept, the least recently used dropped first. Options with a book-name
// function are cached only under its name (VersionReadOptions::nested_book_name_key).
// Thread-safe.
LoadResult<SharedVerseList> read_version_file_cached(const QString &version,
                                                     const VersionReadOptions &options = {});

} // namespace orvane
