// highlights.xml: any bytes are read or refused; a file that cannot be read is never written;
// the tree written back reads as the same highlights (less the characters XML forbids) and,
// read once more, writes the same bytes; deleting one highlight removes that one and keeps every
// other; the passage a selection picks is one that lies in the selection.

#include "common/xml_text.h"
#include "fuzz_support.h"
#include "records/highlights_store.h"

namespace {

using namespace orvane;

// A text as a reader sees it again once written: less the characters XML forbids.
QString read_back(const QString &text)
{
    return xml_allowed_text(text);
}

bool same_after_writing(const Highlight &written, const Highlight &original)
{
    // Attribute values are written with their white space escaped, so they keep it.
    return written.position == original.position &&
           written.has_timestamp == original.has_timestamp &&
           written.timestamp == xml_allowed_text(original.timestamp) &&
           written.text == read_back(original.text).trimmed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace Qt::Literals::StringLiterals;
    const QByteArray bytes = fuzz::input(data, size);
    const fuzz::AppDir &dir = fuzz::app_dir();
    const QString path = dir.file(highlights_file_name());
    dir.write(highlights_file_name(), bytes);

    HighlightsFile file = read_highlights(path);
    if (!file.root) {
        FUZZ_CHECK(!file.error.isEmpty() && file.highlights.empty());
        FUZZ_CHECK(!remove_highlight(path, file, 0).isEmpty());
        FUZZ_CHECK(dir.read(highlights_file_name()) == bytes);
        return 0;
    }
    for (const Highlight &highlight : file.highlights)
        (void)decode_html_references(highlight.text);
    (void)listing_order(file.highlights);

    // What the program writes reads back as what it read, and is written the same again.
    const QByteArray written = write_xml_as_is(*file.root);
    dir.write(highlights_file_name(), written);
    const HighlightsFile again = read_highlights(path);
    FUZZ_CHECK(again.root.has_value());
    FUZZ_CHECK(again.highlights.size() == file.highlights.size());
    for (std::size_t i = 0; i < file.highlights.size(); ++i)
        FUZZ_CHECK(same_after_writing(again.highlights[i], file.highlights[i]));
    // Once read back, the file is written the same every time after.
    const QByteArray rewritten = write_xml_as_is(*again.root);
    dir.write(highlights_file_name(), rewritten);
    const HighlightsFile third = read_highlights(path);
    FUZZ_CHECK(third.root && write_xml_as_is(*third.root) == rewritten);

    // A selection made of the input's own text picks a passage inside it, never an empty one.
    const QString selection = QString::fromUtf8(bytes);
    if (const std::optional<int> chosen = choose_highlight_to_delete(file.highlights, selection)) {
        FUZZ_CHECK(*chosen >= 0 && std::size_t(*chosen) < file.highlights.size());
        FUZZ_CHECK(!file.highlights[std::size_t(*chosen)].text.isEmpty());
    }

    if (file.highlights.empty())
        return 0;
    dir.write(highlights_file_name(), bytes);
    const int removed = int(file.highlights.size() / 2);
    FUZZ_CHECK(remove_highlight(path, file, removed).isEmpty());
    const HighlightsFile after = read_highlights(path);
    FUZZ_CHECK(after.root.has_value());
    FUZZ_CHECK(after.highlights.size() + 1 == file.highlights.size());
    for (std::size_t i = 0, j = 0; i < file.highlights.size(); ++i) {
        if (int(i) == removed)
            continue;
        Highlight expected = file.highlights[i];
        expected.position = int(j);
        FUZZ_CHECK(same_after_writing(after.highlights[j], expected));
        ++j;
    }
    return 0;
}
