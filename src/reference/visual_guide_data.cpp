/*
 * Loads the visual guide's XML into a list of items and does the sizing arithmetic for drawing a
 * picture. Data goes from path to bytes to XML document to items, and a failure at any stage comes
 * back as text in GuideData's error. The zoom functions keep no state: the caller passes in the
 * current zoom and stores the returned one.
 */
#include "reference/visual_guide_data.h"

#include "common/app_paths.h"
#include "common/xml_read.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// A bare name is looked up without regard to case; a name with folders is taken as written.
QString picture_path(const QString &base_dir, const QString &image)
{
    if (!image.contains(u'/') && !image.contains(u'\\'))
        return find_file_ci(base_dir, image);
    return QDir(base_dir).filePath(image);
}

} // namespace

GuideData parse_visual_guide(const QByteArray &bytes, const QString &base_dir)
{
    GuideData data;
    pugi::xml_document doc;
    data.error = parse_xml_document(bytes, doc);
    if (!data.error.isEmpty())
        return data;
    // Collected apart from data, so an item refused halfway leaves data.items unset beside the
    // error.
    std::vector<GuideItem> items;
    const pugi::xml_node root = first_element_child(doc);
    for (pugi::xml_node item = root.child("item"); item; item = item.next_sibling("item")) {
        const pugi::xml_node name = item.child("name");
        const pugi::xml_node image = item.child("image");
        if (!name || !image) {
            // Items are counted from 1: after two good items the message says "item 3". When both
            // children are missing, the name is the one reported.
            data.error = QStringLiteral("item %1 has no %2")
                             .arg(items.size() + 1)
                             .arg(name ? QStringLiteral("image") : QStringLiteral("name"));
            return data;
        }
        items.push_back({leading_text(name).trimmed(),
                         picture_path(base_dir, leading_text(image).trimmed()),
                         leading_text(item.child("caption")).trimmed()});
    }
    data.items = std::move(items);
    return data;
}

GuideData read_visual_guide(const QString &path)
{
    QByteArray bytes;
    GuideData data;
    data.error = read_data_file(path, MAX_GUIDE_FILE_SIZE, bytes);
    return data.error.isEmpty() ? parse_visual_guide(bytes, get_base_path()) : data;
}

double fit_zoom(QSize picture, QSize canvas)
{
    if (canvas.width() < 10 || canvas.height() < 10)
        canvas = QSize(800, 600);
    if (picture.width() <= 0 || picture.height() <= 0)
        return 1.0;
    // A 1600 by 900 picture in an 800 by 600 canvas gives 0.5 and about 0.67, so 0.5 is used.
    return std::min({double(canvas.width()) / picture.width(),
                     double(canvas.height()) / picture.height(), 1.0});
}

double zoom_in(double zoom)
{
    return std::min(3.0, zoom + 0.1);
}

double zoom_out(double zoom)
{
    return std::max(0.5, zoom - 0.1);
}

QSize displayed_size(QSize picture, double zoom)
{
    const auto side = [zoom](int length) {
        // 333 at zoom 0.5 is 166.5 and becomes 166. The limits are applied while the value is
        // still a double, because converting one beyond int's range is undefined.
        const double scaled = std::floor(length * zoom);
        return scaled < 1.0 ? 1 : scaled > 1e6 ? 1000000 : int(scaled);
    };
    return {side(picture.width()), side(picture.height())};
}

} // namespace orvane
