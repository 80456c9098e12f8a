#include "common/image/lanczos_image.h"

#include "common/safe_file.h"

#include <QFile>

#include <vips/vips8>

#include <mutex>

namespace orvane {

struct LanczosImage::Pixels
{
    vips::VImage image; // 8-bit sRGB, 3 or 4 bands, in memory
};

struct LanczosView::Pipeline
{
    vips::VImage image; // the resize, evaluated where a region is asked for
};

namespace {

void start_library()
{
    static std::once_flag started;
    std::call_once(started, [] {
        if (VIPS_INIT("orvane") != 0)
            vips_error_clear();
    });
}

// The error text of a failed call; the library keeps its messages until cleared.
QString take_error(const vips::VError &error)
{
    QString text = QString::fromUtf8(error.what()).trimmed();
    vips_error_clear();
    return text.isEmpty() ? QStringLiteral("unknown image error") : text;
}

// 8-bit sRGB with or without alpha, whatever the file held (grey, palette, 16 bits, CMYK).
vips::VImage to_srgb8(vips::VImage image)
{
    if (image.interpretation() != VIPS_INTERPRETATION_sRGB)
        image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    if (image.format() != VIPS_FORMAT_UCHAR)
        image = image.cast(VIPS_FORMAT_UCHAR);
    if (image.bands() > 4)
        image = image.extract_band(0, vips::VImage::option()->set("n", 4));
    return image;
}

vips::VImage read_file(const QString &path)
{
    start_library();
    // A missing file gives the library's own wording otherwise, which names no path.
    if (!QFile::exists(path))
        throw vips::VError(QStringLiteral("No such file: %1").arg(path).toStdString());
    return vips::VImage::new_from_file(QFile::encodeName(path).constData());
}

} // namespace

LanczosImage::Opened LanczosImage::open(const QString &path)
{
    Opened opened;
    try {
        vips::VImage header = read_file(path);
        // The header is read first: a picture that claims more pixels than memory could hold
        // is refused before anything is decoded.
        if (qint64(header.width()) * header.height() > MAX_PICTURE_PIXELS)
            throw vips::VError(QStringLiteral("the picture is too large (%1 x %2 pixels)")
                                   .arg(header.width())
                                   .arg(header.height())
                                   .toStdString());
        vips::VImage image = to_srgb8(header).copy_memory();
        auto pixels = std::make_shared<Pixels>();
        pixels->image = image;
        opened.image.pixels = std::move(pixels);
    } catch (const vips::VError &error) {
        opened.error = take_error(error);
    }
    return opened;
}

int LanczosImage::width() const
{
    return pixels ? pixels->image.width() : 0;
}

int LanczosImage::height() const
{
    return pixels ? pixels->image.height() : 0;
}

LanczosView LanczosImage::resized_view(QSize target) const
{
    LanczosView view;
    if (!pixels)
        return view;
    const int w = std::max(target.width(), 1);
    const int h = std::max(target.height(), 1);
    try {
        vips::VImage image = pixels->image;
        const bool alpha = image.bands() == 4;
        // Colour under transparent pixels must not bleed into its neighbours.
        if (alpha)
            image = image.premultiply();
        // No gap: the whole reduction is the Lanczos kernel, never a box shrink first.
        image =
            image.resize(double(w) / image.width(), vips::VImage::option()
                                                        ->set("vscale", double(h) / image.height())
                                                        ->set("kernel", VIPS_KERNEL_LANCZOS3)
                                                        ->set("gap", 0.0));
        if (alpha)
            image = image.unpremultiply();
        image = image.cast(VIPS_FORMAT_UCHAR);
        // Rounding inside the library may leave a side one pixel off.
        if (image.width() != w || image.height() != h)
            image = image.embed(0, 0, w, h, vips::VImage::option()->set("extend", "copy"));
        auto pipeline = std::make_shared<LanczosView::Pipeline>();
        pipeline->image = image.tilecache(vips::VImage::option()
                                              ->set("tile_width", 256)
                                              ->set("tile_height", 256)
                                              ->set("max_tiles", 256));
        view.pipeline = std::move(pipeline);
    } catch (const vips::VError &error) {
        take_error(error);
    }
    return view;
}

QImage LanczosImage::resized(QSize target) const
{
    const LanczosView view = resized_view(target);
    return view.region(QRect(QPoint(0, 0), view.size()));
}

QSize LanczosView::size() const
{
    return pipeline ? QSize(pipeline->image.width(), pipeline->image.height()) : QSize();
}

QImage LanczosView::region(const QRect &rect) const
{
    if (!pipeline)
        return {};
    const QRect part = rect.intersected(QRect(QPoint(0, 0), size()));
    if (part.isEmpty())
        return {};
    try {
        vips::VImage image = pipeline->image;
        if (part.size() != size())
            image = image.crop(part.x(), part.y(), part.width(), part.height());
        std::size_t length = 0;
        void *memory = image.write_to_memory(&length);
        const int bands = image.bands();
        const QImage::Format format = bands == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
        return QImage(static_cast<const uchar *>(memory), part.width(), part.height(),
                      part.width() * bands, format, g_free, memory);
    } catch (const vips::VError &error) {
        take_error(error);
        return {};
    }
}

QString save_as_jpeg(const QString &source, const QString &target)
{
    try {
        vips::VImage image = read_file(source);
        if (image.has_alpha())
            image = image.flatten(
                vips::VImage::option()->set("background", std::vector<double>{255, 255, 255}));
        image = to_srgb8(image);
        void *buffer = nullptr;
        std::size_t length = 0;
        image.write_to_buffer(".jpg", &buffer, &length);
        const QByteArray bytes(static_cast<const char *>(buffer), qsizetype(length));
        g_free(buffer);
        return save_file_atomically(target, bytes);
    } catch (const vips::VError &error) {
        return take_error(error);
    }
}

} // namespace orvane
