// Version files, both shapes, every reading option: the options agree wherever their rules
// overlap, and a list read is written by the importer's writer and read back the same.

#include "fuzz_support.h"
#include "importer/version_file.h"
#include "scripture/version_reader.h"

namespace {

bool same(const orvane::VerseList &a, const orvane::VerseList &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].book_name != b[i].book_name || a[i].chapter != b[i].chapter ||
            a[i].verse != b[i].verse || a[i].text != b[i].text)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace orvane;
    using namespace Qt::Literals::StringLiterals;
    if (size == 0)
        return 0;
    // The first byte picks the options, the rest is the file.
    const std::uint8_t choice = data[0];
    const QByteArray bytes = fuzz::input(data + 1, size - 1);
    VersionReadOptions options;
    options.shapes = choice & 1 ? AcceptedShapes::FlatOnly : AcceptedShapes::FlatOrNested;
    options.other_shape = choice & 2 ? OtherShape::Empty : OtherShape::Fail;
    options.skip_bom = choice & 4;
    if (choice & 8)
        options.nested_book_name = [](const QString &name) {
            return name.toUpper();
        };

    const LoadResult<VerseList> read = parse_version_json(bytes, u"Fuzz"_s, options);
    if (!read)
        return 0;

    // Looser options read the same list: skipping a byte-order mark, an empty list for another
    // shape, and (when the read found the flat shape rather than falling back) the nested shape.
    VersionReadOptions looser = options;
    looser.skip_bom = true;
    looser.other_shape = OtherShape::Empty;
    if (options.other_shape == OtherShape::Fail)
        looser.shapes = AcceptedShapes::FlatOrNested;
    const LoadResult<VerseList> loose = parse_version_json(bytes, u"Fuzz"_s, looser);
    FUZZ_CHECK(loose && same(*loose, *read));

    // What the importer writes for the list reads back as the same list, with every option.
    const QByteArray written = version_file_json(*read);
    const LoadResult<VerseList> again = parse_version_json(written, u"Fuzz"_s, {});
    FUZZ_CHECK(again && same(*again, *read));
    FUZZ_CHECK(version_file_json(*again) == written);
    return 0;
}
