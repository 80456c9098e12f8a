// bookmarks.json: the fast set read at every display and the store's whole-file reader agree on
// every input, and a rewrite keeps every record exactly as stored.

#include "fuzz_support.h"
#include "records/bookmark_store.h"
#include "records/record_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace orvane;
    const QByteArray bytes = fuzz::input(data, size);
    const QSet<QString> fast = bookmark_refs_from_json(bytes);

    QSet<QString> whole;
    if (const std::optional<Json> value = parse_json(bytes); value && value->is_array()) {
        const std::vector<Bookmark> bookmarks = records_from_json<Bookmark>(*value);
        for (const Bookmark &b : bookmarks) {
            if (!b.reference.isEmpty())
                whole.insert(b.reference);
        }
        FUZZ_CHECK(records_to_json(bookmarks) == *value);
        const QByteArray written = bookmarks_to_json(bookmarks);
        FUZZ_CHECK(written == dump_user_json(*value));
        const std::optional<Json> again = parse_json(written);
        FUZZ_CHECK(again && *again == *value);
        FUZZ_CHECK(bookmark_refs_from_json(written) == fast);
    }
    FUZZ_CHECK(fast == whole);
    return 0;
}
