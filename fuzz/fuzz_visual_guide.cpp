// bible_visualguide.xml: any bytes give the guide's items or a refusal with its reason, never
// both, the same whether parsed from bytes or read through the capped file reader, with every
// picture looked up in the same place.

#include "fuzz_support.h"
#include "reference/visual_guide_data.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace orvane;
    using namespace Qt::Literals::StringLiterals;
    const QByteArray bytes = fuzz::input(data, size);
    const fuzz::AppDir &dir = fuzz::app_dir();
    // A picture the guide may name, stored in another case.
    dir.write(u"Picture.PNG"_s, "png");
    dir.write(u"bible_visualguide.xml"_s, bytes);

    const GuideData parsed = parse_visual_guide(bytes, dir.path());
    const GuideData read = read_visual_guide(dir.file(u"bible_visualguide.xml"_s));
    FUZZ_CHECK(parsed.items.has_value() == parsed.error.isEmpty());
    FUZZ_CHECK(read.items.has_value() == read.error.isEmpty());
    FUZZ_CHECK(parsed.items.has_value() == read.items.has_value());
    if (!parsed.items)
        return 0;
    FUZZ_CHECK(parsed.items->size() == read.items->size());
    for (std::size_t i = 0; i < parsed.items->size(); ++i) {
        const GuideItem &item = (*parsed.items)[i];
        const GuideItem &again = (*read.items)[i];
        FUZZ_CHECK(item.name == again.name && item.caption == again.caption);
        FUZZ_CHECK(QFileInfo(item.image_path) == QFileInfo(again.image_path));
    }
    return 0;
}
