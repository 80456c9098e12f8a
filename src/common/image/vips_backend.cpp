// The image library behind the picture types: a module of its own, so that only a program that
// shows a picture loads libvips and what it brings.

#include "common/image/image_backend.h"

#include <QFile>

#include <vips/vips8>

#include <mutex>

namespace orvane {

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

// The resize, evaluated where a region is asked for.
class VipsPipeline : public LanczosView::Pipeline
{
public:
    explicit VipsPipeline(vips::VImage resized) : image(std::move(resized)) {}

    QSize size() const override { return {image.width(), image.height()}; }

    QImage region(const QRect &part) const override
    {
        try {
            vips::VImage cropped = image;
            if (part.size() != size())
                cropped = cropped.crop(part.x(), part.y(), part.width(), part.height());
            std::size_t length = 0;
            void *memory = cropped.write_to_memory(&length);
            const int bands = cropped.bands();
            const QImage::Format format =
                bands == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
            return QImage(static_cast<const uchar *>(memory), part.width(), part.height(),
                          part.width() * bands, format, g_free, memory);
        } catch (const vips::VError &error) {
            take_error(error);
            return {};
        }
    }

private:
    vips::VImage image;
};

// 8-bit sRGB, 3 or 4 bands, in memory.
class VipsPixels : public LanczosImage::Pixels
{
public:
    explicit VipsPixels(vips::VImage decoded) : image(std::move(decoded)) {}

    QSize size() const override { return {image.width(), image.height()}; }

    std::shared_ptr<const LanczosView::Pipeline> resized(QSize target) const override
    {
        const int w = target.width();
        const int h = target.height();
        try {
            vips::VImage out = image;
            const bool alpha = out.bands() == 4;
            // Colour under transparent pixels must not bleed into its neighbours.
            if (alpha)
                out = out.premultiply();
            // No gap: the whole reduction is the Lanczos kernel, never a box shrink first.
            out = out.resize(double(w) / out.width(),
                             vips::VImage::option()
                                 ->set("vscale", double(h) / out.height())
                                 ->set("kernel", VIPS_KERNEL_LANCZOS3)
                                 ->set("gap", 0.0));
            if (alpha)
                out = out.unpremultiply();
            out = out.cast(VIPS_FORMAT_UCHAR);
            // Rounding inside the library may leave a side one pixel off.
            if (out.width() != w || out.height() != h)
                out = out.embed(0, 0, w, h, vips::VImage::option()->set("extend", "copy"));
            return std::make_shared<VipsPipeline>(out.tilecache(vips::VImage::option()
                                                                    ->set("tile_width", 256)
                                                                    ->set("tile_height", 256)
                                                                    ->set("max_tiles", 256)));
        } catch (const vips::VError &error) {
            take_error(error);
            return nullptr;
        }
    }

private:
    vips::VImage image;
};

class VipsBackend final : public ImageBackend
{
public:
    std::shared_ptr<const LanczosImage::Pixels> open(const QString &path, QString &error) override
    {
        try {
            vips::VImage header = read_file(path);
            // The header is read first: a picture that claims more pixels than memory could
            // hold is refused before anything is decoded.
            if (qint64(header.width()) * header.height() > MAX_PICTURE_PIXELS)
                throw vips::VError(QStringLiteral("the picture is too large (%1 x %2 pixels)")
                                       .arg(header.width())
                                       .arg(header.height())
                                       .toStdString());
            return std::make_shared<VipsPixels>(to_srgb8(header).copy_memory());
        } catch (const vips::VError &failure) {
            error = take_error(failure);
            return nullptr;
        }
    }

    QByteArray jpeg(const QString &path, QString &error) override
    {
        try {
            vips::VImage image = read_file(path);
            if (image.has_alpha())
                image = image.flatten(vips::VImage::option()->set(
                    "background", std::vector<double>{255, 255, 255}));
            image = to_srgb8(image);
            void *buffer = nullptr;
            std::size_t length = 0;
            image.write_to_buffer(".jpg", &buffer, &length);
            const QByteArray bytes(static_cast<const char *>(buffer), qsizetype(length));
            g_free(buffer);
            return bytes;
        } catch (const vips::VError &failure) {
            error = take_error(failure);
            return {};
        }
    }
};

} // namespace

} // namespace orvane

extern "C" Q_DECL_EXPORT void *orvane_image_backend()
{
    // Never destroyed: users held to the end of the process (the quiz's mixer) still call it
    // from their own destructors at exit.
    static orvane::ImageBackend *const backend = new orvane::VipsBackend;
    return backend;
}
