#pragma once

#include "common/image/lanczos_image.h"
#include "common/modules/module_loader.h"

#include <QByteArray>

#include <memory>

namespace orvane {

// The narrow interface between the picture types and the image library's module.

struct LanczosView::Pipeline
{
    virtual ~Pipeline() = default;
    virtual QSize size() const = 0;
    // `part` lies inside size() and is not empty. A null image when the library failed.
    virtual QImage region(const QRect &part) const = 0;
};

struct LanczosImage::Pixels
{
    virtual ~Pixels() = default;
    virtual QSize size() const = 0;
    // Sides of at least 1 pixel; nullptr when the library failed.
    virtual std::shared_ptr<const LanczosView::Pipeline> resized(QSize target) const = 0;
};

class ImageBackend
{
public:
    // The picture decoded into memory as 8-bit sRGB; nullptr and `error` on failure.
    virtual std::shared_ptr<const LanczosImage::Pixels> open(const QString &path,
                                                             QString &error) = 0;
    // The picture at `path` as JPEG bytes, flattened onto white; `error` set on failure.
    virtual QByteArray jpeg(const QString &path, QString &error) = 0;

protected:
    ~ImageBackend() = default;
};

inline constexpr ModuleSpec image_module{"orvane_image_vips", "orvane_image_backend",
                                         "image scaling"};

} // namespace orvane
