// Draws the tool windows' banner pictures (software_banner_bible_NN.png), 800 by 100 pixels, in
// the look of the reader's banner: a dark gradient, an emblem, the program's name and the tool's.
// Run once after a change here; the pictures are kept in data/.
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// One entry of the table in main(). `number` goes into the file name, and an `emblem` outside 1 to
// 4 is drawn as the book.
struct Banner
{
    int number;
    QString tool;
    QString motto;
    QColor deep;  // left end of the gradient
    QColor light; // right end
    int emblem;   // 0 book, 1 scroll, 2 lamp, 3 note, 4 globe
};

// Like the other four emblems, this draws in the banner's own pixels with no translation, inside
// the 100 by 100 square at the left end, centred on (50, 50). Each emblem leaves its own pen and
// brush set on the painter, so the caller must set them again before drawing more.
void draw_book(QPainter &p, const QColor &gold)
{
    p.setPen(QPen(gold.darker(160), 2));
    p.setBrush(QColor(0xf4, 0xe9, 0xcf));
    QPainterPath left, right;
    // The pages mirror each other about x = 50: 35 pairs with 65 and 14 with 86. Move a point on
    // one side and its partner must move so that the two still add up to 100.
    left.moveTo(50, 30);
    left.quadTo(35, 24, 14, 28);
    left.lineTo(14, 76);
    left.quadTo(35, 72, 50, 78);
    left.closeSubpath();
    right.moveTo(50, 30);
    right.quadTo(65, 24, 86, 28);
    right.lineTo(86, 76);
    right.quadTo(65, 72, 50, 78);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(gold.darker(130), 1.5));
    // Five rulings, at y = 38, 45, 52, 59 and 66, each dropping one pixel towards the spine.
    for (int y = 38; y <= 66; y += 7) {
        p.drawLine(20, y, 44, y + 1);
        p.drawLine(56, y + 1, 80, y);
    }
}

void draw_scroll(QPainter &p, const QColor &gold)
{
    p.setPen(QPen(gold.darker(160), 2));
    p.setBrush(QColor(0xf4, 0xe9, 0xcf));
    // The sheet goes first because the rollers, at y 20 to 30 and 72 to 82, must cover its ends at
    // 26 and 76.
    p.drawRect(24, 26, 52, 50);
    p.setBrush(gold);
    p.drawRoundedRect(18, 20, 64, 10, 5, 5);
    p.drawRoundedRect(18, 72, 64, 10, 5, 5);
    p.setPen(QPen(gold.darker(130), 1.5));
    for (int y = 38; y <= 64; y += 7)
        p.drawLine(30, y, 70, y);
}

void draw_lamp(QPainter &p, const QColor &gold)
{
    QRadialGradient glow(QPointF(50, 34), 26);
    glow.setColorAt(0, QColor(255, 230, 150, 220));
    // The outer stop keeps the same colour with zero alpha, so only the opacity fades. It lies at
    // radius 26, the size of the ellipse, so the glow has no visible rim.
    glow.setColorAt(1, QColor(255, 230, 150, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(50, 34), 26, 26);
    p.setBrush(QColor(0xff, 0xd8, 0x6b));
    QPainterPath flame;
    flame.moveTo(50, 18);
    // A quadratic curve reaches only halfway to its control point, so controls at x = 60 and 40
    // give a flame from 45 to 55, ten pixels wide.
    flame.quadTo(60, 34, 50, 42);
    flame.quadTo(40, 34, 50, 18);
    p.drawPath(flame);
    p.setPen(QPen(gold.darker(160), 2));
    p.setBrush(gold);
    QPainterPath lamp;
    lamp.moveTo(20, 56);
    lamp.quadTo(50, 44, 80, 56);
    lamp.quadTo(70, 74, 50, 74);
    lamp.quadTo(30, 74, 20, 56);
    p.drawPath(lamp);
    p.drawRect(44, 74, 12, 6);
}

void draw_note(QPainter &p, const QColor &gold)
{
    p.setPen(QPen(gold.darker(160), 2));
    p.setBrush(QColor(0xf4, 0xe9, 0xcf));
    p.drawRoundedRect(22, 18, 52, 64, 4, 4);
    p.setPen(QPen(gold.darker(130), 1.5));
    for (int y = 32; y <= 70; y += 8)
        p.drawLine(30, y, 66, y);
    // Drawn last so that the thick stroke lies over the rulings and runs past the sheet's right
    // edge at x = 74.
    p.setPen(QPen(gold, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(62, 74, 84, 30);
}

void draw_globe(QPainter &p, const QColor &gold)
{
    p.setPen(QPen(gold, 2.5));
    p.setBrush(QColor(0x1d, 0x4e, 0x89));
    p.drawEllipse(QPointF(50, 50), 30, 30);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 50), 14, 30);
    p.drawLine(20, 50, 80, 50);
    p.drawLine(50, 20, 50, 80);
    // drawArc() counts in sixteenths of a degree, anticlockwise from three o'clock. Starting at 0
    // and spanning 180 * 16 = 2880 gives the upper half of the ellipse; the next call starts at
    // 2880 and gives the lower half, so the two curves bow away from the equator.
    p.drawArc(QRectF(24, 28, 52, 12), 0, 180 * 16);
    p.drawArc(QRectF(24, 60, 52, 12), 180 * 16, 180 * 16);
}

// Paints in layers, and the order matters: background, rays, emblem, then text. A new QImage holds
// uninitialised pixels, so the gradient has to fill the whole rectangle before anything else is
// drawn.
QImage draw(const Banner &banner)
{
    QImage image(800, 100, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 800, 0);
    background.setColorAt(0, banner.deep);
    background.setColorAt(1, banner.light);
    p.fillRect(image.rect(), background);

    const QColor gold(0xe8, 0xc2, 0x5a);
    // Rays behind the emblem.
    p.setPen(Qt::NoPen);
    // Sixteen steps of pi / 8, or 22.5 degrees, make the full circle. Each ray is 0.12 radians
    // wide and 70 pixels long, so the upright ones are cut off by the picture's edge, 50 pixels
    // away, and the one pointing right ends at about x = 120, where the title begins.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        QPainterPath ray;
        ray.moveTo(50, 50);
        ray.lineTo(50 + 70 * std::cos(a - 0.06), 50 + 70 * std::sin(a - 0.06));
        ray.lineTo(50 + 70 * std::cos(a + 0.06), 50 + 70 * std::sin(a + 0.06));
        ray.closeSubpath();
        p.setBrush(QColor(255, 220, 140, 38));
        p.drawPath(ray);
    }
    switch (banner.emblem) {
    case 1:
        draw_scroll(p, gold);
        break;
    case 2:
        draw_lamp(p, gold);
        break;
    case 3:
        draw_note(p, gold);
        break;
    case 4:
        draw_globe(p, gold);
        break;
    default:
        draw_book(p, gold);
    }

    QFont title(u"DejaVu Sans"_s);
    // Sized in pixels, so the text keeps its proportion to the 100-pixel height whatever
    // resolution the image reports.
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(120, 8, 660, 44), Qt::AlignLeft | Qt::AlignVCenter, banner.tool);
    p.setPen(QPen(gold, 1));
    p.drawLine(122, 56, 520, 56);
    QFont motto(u"DejaVu Sans"_s);
    motto.setPixelSize(15);
    // Adds 1.2 pixels to every letter: a motto of 31 characters grows by about 37 pixels.
    motto.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(motto);
    p.setPen(gold);
    p.drawText(QRect(122, 60, 660, 30), Qt::AlignLeft | Qt::AlignVCenter, banner.motto);
    QFont brand(u"DejaVu Sans"_s);
    brand.setPixelSize(13);
    brand.setBold(true);
    p.setFont(brand);
    p.setPen(QColor(255, 255, 255, 170));
    // Ends at x = 788, 12 pixels from the right edge. This box overlaps the motto's, which runs to
    // 782, so only a short motto keeps the two texts apart.
    p.drawText(QRect(560, 70, 228, 24), Qt::AlignRight | Qt::AlignVCenter, u"ORVANE LITE"_s);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // Text drawn on a QImage needs the fonts that QGuiApplication sets up, even though no window
    // is opened.
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QColor navy(0x0a, 0x1a, 0x3c), blue(0x12, 0x3a, 0x78);
    const QList<Banner> banners = {
        {1, u"Concordance"_s, u"EVERY WORD · EVERY VERSE"_s, navy, blue, 0},
        {2, u"Visual Guide"_s, u"MAPS · CHARTS · PICTURES"_s, QColor(0x1b, 0x2a, 0x1a),
         QColor(0x2f, 0x5d, 0x3a), 4},
        {3, u"Bible Dictionary"_s, u"NAMES · PLACES · WORDS"_s, QColor(0x2a, 0x12, 0x0a),
         QColor(0x6b, 0x33, 0x1a), 1},
        {4, u"Parallel Bible"_s, u"TWO VERSIONS · SIDE BY SIDE"_s, navy, QColor(0x2a, 0x4f, 0x8c),
         0},
        {5, u"Subject Index"_s, u"SUBJECTS · VERSES"_s, QColor(0x1a, 0x10, 0x33),
         QColor(0x43, 0x2f, 0x7a), 1},
        {6, u"Commentary"_s, u"CHAPTER BY CHAPTER"_s, QColor(0x00, 0x0e, 0x28),
         QColor(0x1c, 0x35, 0x5e), 2},
        {7, u"Audio Bible"_s, u"LISTEN · FOLLOW · REPEAT"_s, QColor(0x10, 0x10, 0x10),
         QColor(0x3a, 0x3a, 0x4a), 2},
        {8, u"Strong's Greek"_s, u"NEW TESTAMENT WORDS"_s, QColor(0x0a, 0x24, 0x2a),
         QColor(0x1a, 0x5a, 0x66), 1},
        {9, u"Strong's Hebrew"_s, u"OLD TESTAMENT WORDS"_s, QColor(0x2a, 0x1c, 0x0a),
         QColor(0x66, 0x4a, 0x1a), 1},
        {10, u"Topical Bible"_s, u"TOPICS · RELATED WORDS · VERSES"_s, QColor(0x00, 0x0e, 0x28),
         QColor(0x16, 0x2e, 0x58), 0},
        {11, u"Bible Trivia"_s, u"ASK · ANSWER · LEARN"_s, QColor(0x33, 0x0a, 0x1a),
         QColor(0x7a, 0x1f, 0x3f), 2},
        {12, u"Jotwell"_s, u"NOTES FOR YOUR STUDY"_s, QColor(0x1a, 0x22, 0x10),
         QColor(0x48, 0x5e, 0x22), 3},
        {13, u"Bookmarks"_s, u"YOUR MARKED VERSES"_s, navy, blue, 3},
        {14, u"Memorization"_s, u"HIDE THE WORD IN YOUR HEART"_s, QColor(0x22, 0x0a, 0x2a),
         QColor(0x5a, 0x1f, 0x6b), 3},
        {15, u"Reading Plan"_s, u"A CHAPTER A DAY"_s, QColor(0x0a, 0x2a, 0x1a),
         QColor(0x1f, 0x6b, 0x44), 0},
        {16, u"Study Journal"_s, u"WHAT YOU LEARNED TODAY"_s, QColor(0x2a, 0x1a, 0x0a),
         QColor(0x6b, 0x44, 0x1f), 3},
        {17, u"Bible Quiz"_s, u"TEST WHAT YOU KNOW"_s, QColor(0x33, 0x0a, 0x0a),
         QColor(0x7a, 0x1f, 0x1f), 2},
        {18, u"Cross References"_s, u"SCRIPTURE EXPLAINS SCRIPTURE"_s, navy,
         QColor(0x1f, 0x44, 0x6b), 4},
        {19, u"Word Counter"_s, u"COUNT · COMPARE"_s, QColor(0x10, 0x1a, 0x22),
         QColor(0x2a, 0x44, 0x5a), 1},
        {20, u"PDF Printer"_s, u"YOUR BIBLE ON PAPER"_s, QColor(0x22, 0x10, 0x10),
         QColor(0x5a, 0x2a, 0x2a), 0},
    };
    for (const Banner &banner : banners) {
        // The number is padded with zeros to two digits: 3 gives "03" and 12 stays "12".
        const QString name =
            u"software_banner_bible_%1.png"_s.arg(banner.number, 2, 10, QLatin1Char('0'));
        // save() picks the PNG format from the file's extension and does not create the folder.
        // The first failure ends the run with status 1, leaving the pictures already written in
        // place.
        if (!draw(banner).save(QDir(out).filePath(name))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
