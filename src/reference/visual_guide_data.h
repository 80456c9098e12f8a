#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace orvane {

// One picture of the visual guide.
struct GuideItem
{
    QString name;       // shown in the drop-down and above the picture
    QString image_path; // full path of the picture file
    QString caption;    // what the picture shows and the verses it cites; may be empty
};

struct GuideData
{
    std::optional<std::vector<GuideItem>> items; // none: the file could not be used
    QString error;
};

inline constexpr qint64 MAX_GUIDE_FILE_SIZE = 16 * 1024 * 1024;

// bible_visualguide.xml: the root's direct children "item", each with a "name" and an "image"
// (a file name relative to `base_dir`, found there without regard to letter case), both
// required; an optional "caption". An item without name or image fails the whole file.
GuideData parse_visual_guide(const QByteArray &bytes, const QString &base_dir);
// Reads the file at `path`; its pictures are looked up in the application directory.
GuideData read_visual_guide(const QString &path);

// The zoom that shows a whole picture in the canvas without enlarging it: the smallest of the
// two side ratios and 1.0. A canvas side below 10 pixels (not laid out yet) counts as 800 by 600.
double fit_zoom(QSize picture, QSize canvas);

// One "Zoom +" or "Zoom -" step: 0.1 up to at most 3.0, or down to at least 0.5.
double zoom_in(double zoom);
double zoom_out(double zoom);

// The size a picture is drawn at: each side times the zoom, cut to a whole number, at least 1.
QSize displayed_size(QSize picture, double zoom);

} // namespace orvane
