/*
 * Keeps a few parsed versions in memory and hands out shared, read-only lists, so an entry can be
 * dropped while a window still uses its verses. A call finds the file, takes its size and time,
 * and looks for an entry with the same stamp and options. Only a miss parses, and it does so
 * outside the lock, so a slow read doesn't hold up hits on other versions.
 */
#include "scripture/version_cache.h"

#include <QDateTime>
#include <QFileInfo>

#include <list>
#include <mutex>

namespace orvane {

namespace {

// All but `verses` form the key.
struct Entry
{
    QString path;
    qint64 size = 0;
    qint64 modified = 0;
    AcceptedShapes shapes = AcceptedShapes::FlatOrNested;
    OtherShape other_shape = OtherShape::Fail;
    bool skip_bom = false;
    QString book_names;
    SharedVerseList verses;
};

constexpr std::size_t kept_versions = 4;

std::mutex cache_mutex;
std::list<Entry> cache; // most recently used first

} // namespace

LoadResult<SharedVerseList> read_version_file_cached(const QString &version,
                                                     const VersionReadOptions &options)
{
    auto read_uncached = [&]() -> LoadResult<SharedVerseList> {
        LoadResult<VerseList> loaded = read_version_file(version, options);
        if (!loaded)
            return loaded.error();
        return SharedVerseList(std::make_shared<const VerseList>(std::move(loaded).value()));
    };
    // Without a key, lists with differently renamed books would look the same here, so such a read
    // bypasses the cache.
    if (options.nested_book_name && options.nested_book_name_key.isEmpty())
        return read_uncached();

    const QString path = find_version_file(version, options);
    if (path.isEmpty())
        return read_uncached(); // the reader words the error
    const QFileInfo info(path);
    // Taken before the read: if the file changes in between, the entry carries the old stamp and
    // the next call parses again.
    const qint64 size = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    auto same = [&](const Entry &e) {
        return e.path == path && e.size == size && e.modified == modified &&
               e.shapes == options.shapes && e.other_shape == options.other_shape &&
               e.skip_bom == options.skip_bom && e.book_names == options.nested_book_name_key;
    };
    {
        std::lock_guard lock(cache_mutex);
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            if (same(*it)) {
                // Relinks the node at the front without copying it, which keeps the list in order
                // of use.
                cache.splice(cache.begin(), cache, it);
                return cache.front().verses;
            }
        }
    }
    LoadResult<SharedVerseList> loaded = read_uncached();
    if (!loaded)
        return loaded;
    std::lock_guard lock(cache_mutex);
    // Leaves one entry per path: this drops an outdated one, one read with other options, or one
    // that another thread stored during the parse.
    std::erase_if(cache, [&](const Entry &e) { return e.path == path; });
    cache.push_front({path, size, modified, options.shapes, options.other_shape, options.skip_bom,
                      options.nested_book_name_key, loaded.value()});
    if (cache.size() > kept_versions)
        cache.pop_back();
    return loaded;
}

} // namespace orvane
