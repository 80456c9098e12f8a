/*
 * Forwards picture work to the image library's module, after bringing sizes and rectangles into
 * the range it accepts. Opening yields shared decoded pixels, resizing turns them into a pipeline,
 * and reading a region computes the result. A null picture gives a null view and that a null
 * QImage, so callers can check once at the end.
 */
#include "common/image/lanczos_image.h"

#include "common/image/image_backend.h"
#include "common/safe_file.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The image library's module, opened at the first picture.
ImageBackend *backend(QString &error)
{
    return load_module<ImageBackend>(image_module, &error);
}

} // namespace

LanczosImage::Opened LanczosImage::open(const QString &path)
{
    Opened opened;
    QString error;
    ImageBackend *library = backend(error);
    if (!library) {
        opened.error = u"the image library could not be loaded: "_s + error;
        return opened;
    }
    opened.image.pixels = library->open(path, opened.error);
    return opened;
}

int LanczosImage::width() const
{
    return pixels ? pixels->size().width() : 0;
}

int LanczosImage::height() const
{
    return pixels ? pixels->size().height() : 0;
}

// Sides below 1 are raised to 1, so a target of 0 x 50 becomes 1 x 50.
LanczosView LanczosImage::resized_view(QSize target) const
{
    LanczosView view;
    if (pixels)
        view.pipeline =
            pixels->resized(QSize(std::max(target.width(), 1), std::max(target.height(), 1)));
    return view;
}

QImage LanczosImage::resized(QSize target) const
{
    const LanczosView view = resized_view(target);
    return view.region(QRect(QPoint(0, 0), view.size()));
}

QSize LanczosView::size() const
{
    return pipeline ? pipeline->size() : QSize();
}

QImage LanczosView::region(const QRect &rect) const
{
    if (!pipeline)
        return {};
    // In a 100 x 80 view, a 20 x 20 rectangle at (90, 70) is cut to 10 x 10.
    const QRect part = rect.intersected(QRect(QPoint(0, 0), size()));
    if (part.isEmpty())
        return {};
    return pipeline->region(part);
}

QString save_as_jpeg(const QString &source, const QString &target)
{
    QString error;
    ImageBackend *library = backend(error);
    if (!library)
        return u"the image library could not be loaded: "_s + error;
    const QByteArray bytes = library->jpeg(source, error);
    // Checked before saving, so a failed conversion never replaces an existing target.
    if (!error.isEmpty())
        return error;
    return save_file_atomically(target, bytes);
}

} // namespace orvane
