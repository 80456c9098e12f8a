#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

namespace orvane {

// Pictures with more pixels than this are refused when opened (a guide picture has a few million).
inline constexpr qint64 MAX_PICTURE_PIXELS = 200'000'000;

// A picture resized with a Lanczos filter and computed on demand: only the parts asked for are
// filtered, and parts already computed are kept, so a view can show a large enlargement at once
// and fill in what scrolls into sight. Copies share the pipeline.
class LanczosView
{
public:
    bool is_null() const { return !pipeline; }
    QSize size() const;

    // The part of the resized picture inside `rect` (clipped to it), RGB or RGBA. A null image
    // when the view is null, the part is empty or the library failed.
    QImage region(const QRect &rect) const;

    struct Pipeline;

private:
    friend class LanczosImage;
    std::shared_ptr<const Pipeline> pipeline;
};

// A picture decoded once into memory, resized with a Lanczos filter (a = 3, the kernel widened
// by the scale when shrinking) by the image library. Values share the decoded pixels; copies are
// cheap. Interface thread or any one thread at a time.
class LanczosImage
{
public:
    struct Opened;

    // Opens and decodes `path` (PNG, JPEG, and what else the library reads). On failure the
    // result holds no image and the library's error text.
    static Opened open(const QString &path);

    bool is_null() const { return !pixels; }
    int width() const;
    int height() const;
    QSize size() const { return {width(), height()}; }

    // The picture resized to exactly `target` (each side at least 1 pixel), aspect ratio not
    // kept, as an RGB or RGBA picture. A null image when this one is null or the resize failed.
    QImage resized(QSize target) const;
    // The same, computed only where asked for.
    LanczosView resized_view(QSize target) const;

    struct Pixels;

private:
    std::shared_ptr<const Pixels> pixels;
};

struct LanczosImage::Opened
{
    LanczosImage image;
    QString error;
};

// Writes the picture at `source` again as a JPEG file at `target`, at full size. Transparency is
// flattened onto white and palette, grey or 16-bit pictures become 8-bit RGB first. The file is
// written whole or not at all. Returns an empty string on success, otherwise the error text.
QString save_as_jpeg(const QString &source, const QString &target);

} // namespace orvane
