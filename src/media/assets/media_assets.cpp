/*
 * Paints background pictures in code and writes them, with the encoded quiz sounds, into one
 * folder. Each scene is layered back to front with shared helpers, so the order of calls decides
 * what covers what; glow and ridge also leave their pen and brush set on the painter.
 * write_media_assets drives it all: it encodes each item in memory, passes the bytes to an atomic
 * save, and notes a failed item before going on to the next.
 */
#include "media/assets/media_assets.h"

#include "common/safe_file.h"
#include "media/audio/mp3_encoder.h"
#include "media/audio/sound_effects.h"

#include <QBuffer>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <exception>
#include <numbers>

namespace orvane {

namespace {

// The scenes also spell out 1200, 900 and positions that depend on them, so changing this size
// alone would leave them drawn for the old one.
constexpr QSize picture_size(1200, 900);

QImage blank()
{
    QImage image(picture_size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

void sky(QPainter &p, QColor top, QColor horizon, double horizon_y)
{
    QLinearGradient gradient(0, 0, 0, horizon_y);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, horizon);
    // Below the horizon the last colour goes on, under whatever is drawn there.
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(picture_size)), gradient);
}

void glow(QPainter &p, QPointF centre, double radius, QColor core)
{
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, core);
    // The edge keeps the core's colour and drops only its alpha to 0, so the disc fades into what
    // lies beneath without a rim.
    QColor edge = core;
    edge.setAlpha(0);
    gradient.setColorAt(1, edge);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(centre, radius, radius);
}

// A ridge of hills or mountains across the picture, filled down to the bottom.
void ridge(QPainter &p,
           double base,
           double height,
           double waves,
           double phase,
           QColor colour,
           bool sharp = false)
{
    QPainterPath path;
    const double w = picture_size.width();
    path.moveTo(0, picture_size.height());
    for (int x = 0; x <= int(w); x += 8) {
        const double t = x / w * waves * 2 * std::numbers::pi + phase;
        // The weights add up to 1, so a soft ridge stays within height of base: dawn's first one
        // keeps between y 610 and 690.
        double shape = std::sin(t) * 0.6 + std::sin(t * 2.3 + 1.7) * 0.3 + std::sin(t * 5.1) * 0.1;
        // The absolute sine has a corner at each zero, where shape is near its top, which gives
        // pointed summits and rounded valleys. Shape now stays between -0.75 and 1.15.
        if (sharp)
            shape = 1.0 - std::abs(std::sin(t * 0.8)) * 1.6 + std::sin(t * 3.7) * 0.15;
        path.lineTo(x, base - height * shape);
    }
    path.lineTo(w, picture_size.height());
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

QImage dawn()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, QColor(20, 30, 70), QColor(250, 160, 80), 620);
    glow(p, QPointF(600, 600), 420, QColor(255, 210, 120, 200));
    glow(p, QPointF(600, 600), 70, QColor(255, 245, 210));
    // Painted from the farthest ridge to the nearest, each lower and darker, so each covers the
    // foot of the one behind.
    ridge(p, 650, 40, 1.5, 0.3, QColor(90, 60, 70));
    ridge(p, 720, 50, 2.2, 1.1, QColor(60, 40, 55));
    ridge(p, 800, 45, 3.0, 2.0, QColor(35, 25, 40));
    return image;
}

QImage night_sky()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, QColor(5, 8, 30), QColor(30, 45, 95), 900);
    QRandomGenerator random(1189); // the same stars at every build
    for (int i = 0; i < 420; ++i) {
        const QPointF at(random.bounded(1200), random.bounded(760));
        const double size = 0.6 + random.bounded(1.8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 235, 120 + random.bounded(135)));
        p.drawEllipse(at, size, size);
    }
    glow(p, QPointF(930, 170), 160, QColor(220, 230, 255, 90));
    // glow has left its gradient as the brush, so the moon needs a solid one; the pen is still
    // off.
    p.setBrush(QColor(245, 240, 220));
    p.drawEllipse(QPointF(930, 170), 55, 55);
    p.setBrush(QColor(12, 16, 45)); // the shadow that makes it a crescent
    p.drawEllipse(QPointF(955, 155), 50, 50);
    ridge(p, 820, 30, 1.2, 0.5, QColor(10, 12, 25));
    return image;
}

QImage sea()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, QColor(70, 130, 190), QColor(210, 225, 235), 520);
    glow(p, QPointF(300, 380), 260, QColor(255, 250, 230, 150));
    QLinearGradient water(0, 520, 0, 900);
    water.setColorAt(0, QColor(40, 100, 150));
    water.setColorAt(1, QColor(10, 40, 70));
    p.fillRect(QRectF(0, 520, 1200, 380), water);
    for (int row = 0; row < 40; ++row) {
        // Squaring row spreads the lines apart towards the viewer: row 0 lies at 525, row 1 at
        // 525.24, row 39 at about 890.
        const double y = 525 + row * row * 0.24;
        QPen pen(QColor(230, 240, 250, 40 + row * 2), 1 + row / 12.0);
        p.setPen(pen);
        QPainterPath wave;
        wave.moveTo(0, y);
        for (int x = 0; x <= 1200; x += 10)
            wave.lineTo(x, y + std::sin(x / (30.0 + row) + row) * (1 + row / 8.0));
        p.drawPath(wave);
    }
    return image;
}

QImage mountains()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, QColor(60, 50, 110), QColor(230, 170, 190), 700);
    ridge(p, 420, 120, 1.4, 0.2, QColor(150, 120, 170), true);
    ridge(p, 540, 110, 1.9, 1.4, QColor(110, 85, 140), true);
    ridge(p, 660, 100, 2.5, 2.6, QColor(75, 55, 100), true);
    ridge(p, 790, 80, 3.2, 0.9, QColor(40, 30, 60), true);
    return image;
}

QImage light_rays()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, QColor(120, 70, 30), QColor(40, 20, 15), 900);
    const QPointF source(600, -120);
    for (int i = 0; i < 18; ++i) {
        // Angles are measured from straight down, so sine gives x and cosine y; they run from -70
        // to 71.1 degrees. Each ray is about 5.2 degrees wide, less than the 8.3 degree step,
        // which leaves gaps between rays.
        const double angle = (-70 + i * 8.3) * std::numbers::pi / 180;
        const double spread = 0.045;
        QPainterPath ray;
        ray.moveTo(source);
        ray.lineTo(source + QPointF(std::sin(angle - spread), std::cos(angle - spread)) * 1400);
        ray.lineTo(source + QPointF(std::sin(angle + spread), std::cos(angle + spread)) * 1400);
        ray.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 220, 150, i % 2 ? 28 : 45));
        p.drawPath(ray);
    }
    glow(p, QPointF(600, 0), 380, QColor(255, 235, 180, 170));
    return image;
}

QImage meadow()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, QColor(60, 120, 200), QColor(180, 215, 240), 600);
    QRandomGenerator random(31);
    for (int cloud = 0; cloud < 6; ++cloud) {
        const QPointF at(80 + cloud * 200 + random.bounded(60), 110 + random.bounded(220));
        // Puffs sit 28 pixels apart with radii of 48 to 67, so the six overlap into one cloud.
        for (int puff = 0; puff < 6; ++puff)
            glow(p, at + QPointF(puff * 28 - 70, random.bounded(30) - 15), 48 + random.bounded(20),
                 QColor(255, 255, 255, 150));
    }
    ridge(p, 640, 45, 1.3, 0.4, QColor(110, 170, 90));
    ridge(p, 720, 40, 2.0, 1.9, QColor(80, 140, 60));
    ridge(p, 820, 35, 2.7, 0.8, QColor(50, 105, 40));
    return image;
}

} // namespace

std::vector<MadePicture> random_backgrounds()
{
    return {{QStringLiteral("bg_dawn.jpg"), dawn()},
            {QStringLiteral("bg_night_sky.jpg"), night_sky()},
            {QStringLiteral("bg_sea.jpg"), sea()},
            {QStringLiteral("bg_mountains.jpg"), mountains()},
            {QStringLiteral("bg_light_rays.jpg"), light_rays()},
            {QStringLiteral("bg_meadow.jpg"), meadow()}};
}

MadePicture quiz_background()
{
    QImage image(900, 750, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 900, 750);
    gradient.setColorAt(0, QColor(255, 246, 214));
    gradient.setColorAt(1, QColor(247, 214, 140));
    p.fillRect(image.rect(), gradient);
    const double r = 34;
    // Width of a hexagon standing on a corner, about 58.9 for r = 34. Columns lie that far apart
    // and rows 1.5 * r = 51, so the cells interlock.
    const double w = std::sqrt(3.0) * r;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(214, 160, 60, 110), 3));
    // Both loops start at -1 and run past the 900 by 750 image, so cut-off cells fill its edges.
    for (int row = -1; row * 1.5 * r < 800; ++row) {
        for (int col = -1; col * w < 950; ++col) {
            // row % 2 gives -1 for row -1, which still counts as true, so that row is shifted by
            // half a cell like the other odd ones.
            const QPointF centre(col * w + (row % 2 ? w / 2 : 0), row * 1.5 * r);
            QPolygonF hexagon;
            for (int k = 0; k < 6; ++k) {
                // Starting at -30 degrees puts corners at the top and bottom; r - 2 draws each
                // cell slightly small, so neighbouring outlines do not share a line.
                const double a = (60.0 * k - 30) * std::numbers::pi / 180;
                hexagon << centre + QPointF(std::cos(a), std::sin(a)) * (r - 2);
            }
            p.drawPolygon(hexagon);
        }
    }
    return {QStringLiteral("orvane_biblequizbee.png"), image};
}

QStringList write_media_assets(const QString &directory)
{
    QStringList errors;
    if (!QDir().mkpath(directory))
        return {QStringLiteral("cannot create ") + directory};
    // An empty string from save_file_atomically means success; otherwise the message is recorded
    // behind the file's name and the loops carry on.
    const auto save = [&](const QString &name, const QByteArray &bytes) {
        const QString error = save_file_atomically(QDir(directory).filePath(name), bytes);
        if (!error.isEmpty())
            errors.append(name + QStringLiteral(": ") + error);
    };
    for (const SoundEffect &effect : quiz_sound_effects()) {
        // Caught inside the loop, so an effect that fails to encode costs only its own file and
        // adds one line to errors.
        try {
            save(effect.file_name, encode_mp3(effect.samples, SOUND_EFFECT_RATE, 64));
        } catch (const std::exception &error) {
            errors.append(effect.file_name + QStringLiteral(": ") +
                          QString::fromUtf8(error.what()));
        }
    }
    std::vector<MadePicture> pictures = random_backgrounds();
    pictures.push_back(quiz_background());
    for (const MadePicture &picture : pictures) {
        QByteArray bytes;
        // Encoding into memory first means that a picture which fails to encode never touches the
        // file already on disk.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The name's ending alone picks the format, so a renamed picture may change encoder; for
        // PNG, -1 leaves the setting to Qt's default.
        const bool jpeg = picture.file_name.endsWith(u".jpg");
        if (!picture.image.save(&buffer, jpeg ? "JPG" : "PNG", jpeg ? 88 : -1))
            errors.append(picture.file_name + QStringLiteral(": the picture could not be encoded"));
        else
            save(picture.file_name, bytes);
    }
    return errors;
}

} // namespace orvane
