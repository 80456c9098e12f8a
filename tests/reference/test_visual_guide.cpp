// The visual guide on pictures made for each test: its data file, paging, zoom, saving as JPEG,
// its failure messages, its theme check and its loop.

#include "../themes/fresh_theme_manager.h"
#include "recording_dialogs.h"
#include "reference/visual_guide.h"
#include "temp_app_dir.h"

#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTimer>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// Writes a picture of one colour, or red on the left half and transparent on the right.
void write_picture(const test::TempAppDir &dir,
                   const QString &name,
                   QSize size,
                   bool half_transparent = false)
{
    // The format needs an alpha channel, or the unpainted right half could not stay transparent.
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(half_transparent ? Qt::transparent : QColor(40, 90, 160));
    if (half_transparent) {
        QPainter painter(&picture);
        painter.fillRect(0, 0, size.width() / 2, size.height(), QColor(200, 0, 0));
    }
    // A failed QVERIFY returns from this helper only; the failure is recorded, but the calling
    // code goes on.
    QVERIFY(picture.save(dir.file(name), "PNG"));
}

// The tests rely on this order, indexes 0 to 3. SMALL.PNG differs in case from the file written by
// the fixture, absent.png is not written at all, and items 1 and 3 share a name but have different
// pictures.
const QByteArray guide_xml = R"(<?xml version="1.0"?>
<visualguide>
  <item><name>Large map</name><image>large.png</image><caption>Genesis 1:1</caption></item>
  <item><name>Small chart</name><image>SMALL.PNG</image></item>
  <item><name>Missing</name><image>absent.png</image></item>
  <item><name>Small chart</name><image>rgba.png</image></item>
</visualguide>
)";

// An application directory with the guide's file, its pictures and its banner.
struct GuideFixture
{
    test::TempAppDir dir;
    // Messages are recorded here and file questions are answered from a prepared list, so a test
    // can check dialogs without a user.
    test::RecordingDialogs dialogs;

    GuideFixture()
    {
        dir.write(u"bible_visualguide.xml"_s, guide_xml);
        write_picture(dir, u"large.png"_s, QSize(1600, 1200));
        write_picture(dir, u"small.png"_s, QSize(300, 200));
        write_picture(dir, u"rgba.png"_s, QSize(640, 480), true);
        write_picture(dir, u"software_banner_bible_02.png"_s, QSize(1600, 300));
        // The theme test expects a guide to start with the default theme, so a theme set by an
        // earlier test must not carry over.
        test::fresh_theme_manager();
    }
    // The destructor body runs before the members are destroyed, so open guides close while the
    // directory and the dialogs still exist.
    ~GuideFixture() { close_visual_window(); }

    VisualGuide *open()
    {
        // The result is null when the guide refuses to open, so callers check it before use. They
        // do not delete it; the fixture's destructor closes the window.
        VisualGuide *guide = VisualGuide::create();
        if (guide)
            guide->show();
        return guide;
    }
};

// The widget is found by its object name, as is the combo box below; renaming it in the guide
// makes this return null.
QWidget *canvas_of(VisualGuide *guide)
{
    return guide->findChild<QWidget *>(u"canvas"_s);
}

QComboBox *combo_of(VisualGuide *guide)
{
    return guide->findChild<QComboBox *>(u"picture_combo"_s);
}

} // namespace

class TestVisualGuide : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void data_file_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("names"); // empty: refused
        QTest::addColumn<QString>("error");
        // B sits inside a group element and is skipped, while the spaces around C are trimmed.
        QTest::newRow("direct items only, captions optional")
            << QByteArray(
                   "<g><item><name>A</name><image>a.png</image></item>"
                   "<group><item><name>B</name><image>b.png</image></item></group>"
                   "<item><name> C </name><image>c.png</image><caption>x</caption></item></g>")
            << QStringList{u"A"_s, u"C"_s} << QString();
        // Items are counted from 1 in the message.
        QTest::newRow("an item without image fails the file")
            << QByteArray("<g><item><name>A</name></item></g>") << QStringList{}
            << u"item 1 has no image"_s;
        // One bad item refuses the whole file; the valid item before it is not kept.
        QTest::newRow("an item without name fails the file")
            << QByteArray("<g><item><name>A</name><image>a</image></item><item><image>b</image>"
                          "</item></g>")
            << QStringList{} << u"item 2 has no name"_s;
        // The empty error column means that some message is required but its wording is not
        // checked.
        QTest::newRow("not well-formed") << QByteArray("<g><item>") << QStringList{} << QString();
    }

    void data_file()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, names);
        QFETCH(QString, error);
        const GuideData data = parse_visual_guide(xml, u"/pictures"_s);
        // An empty name list stands for refusal, so a valid file without items cannot be a row
        // here. save_failures opens a guide on such a file.
        QCOMPARE(data.items.has_value(), !names.isEmpty());
        if (!names.isEmpty()) {
            QStringList got;
            for (const GuideItem &item : *data.items)
                got.append(item.name);
            QCOMPARE(got, names);
            // These two checks fit the one accepted row. Another accepted row would also need
            // a.png first and the caption x last.
            QCOMPARE(data.items->front().image_path, u"/pictures/a.png"_s);
            QCOMPARE(data.items->back().caption, u"x"_s);
        } else {
            QVERIFY(!data.error.isEmpty());
            if (!error.isEmpty())
                QCOMPARE(data.error, error);
        }
    }

    void zoom_rules_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<double>("fit");
        // Both sides give the same factor here: 800 / 4000 and 600 / 3000 are 0.2.
        QTest::newRow("large picture shrunk to the tighter side")
            << QSize(4000, 3000) << QSize(800, 600) << 0.2;
        // The canvas would allow min(800 / 300, 600 / 200), about 2.67, but the fit is capped at
        // 1.0.
        QTest::newRow("small picture never enlarged") << QSize(300, 200) << QSize(800, 600) << 1.0;
        // A width of 5 is taken as not laid out yet, so the result is min(800 / 1600, 600 / 600) =
        // 0.5 and not 5 / 1600.
        QTest::newRow("canvas not laid out counts as 800 by 600")
            << QSize(1600, 600) << QSize(5, 400) << 0.5;
    }

    void zoom_rules()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, canvas);
        QFETCH(double, fit);
        // QCOMPARE allows a small relative difference between doubles, so the quotients need not
        // match to the last bit.
        QCOMPARE(fit_zoom(picture, canvas), fit);
    }

    void zoom_steps_and_sizes()
    {
        double zoom = 1.0;
        // Twenty steps of 0.1 lead from 1.0 to 3.0; the further five check that the upper limit
        // holds.
        for (int i = 0; i < 25; ++i)
            zoom = orvane::zoom_in(zoom);
        QCOMPARE(zoom, 3.0);
        QCOMPARE(orvane::zoom_out(0.2), 0.5); // a fitted large picture jumps up to 0.5
        // 0.1 added three times to 0.5 is just below 0.8: one pixel less than the exact product.
        double stepped = 0.5;
        for (int i = 0; i < 3; ++i)
            stepped = orvane::zoom_in(stepped);
        // Sizes are cut down to whole pixels, not rounded: 799.99... becomes 799 and 7.99...
        // becomes 7.
        QCOMPARE(displayed_size(QSize(1000, 10), stepped), QSize(799, 7));
        // 3 x 0.1 and 1 x 0.1 would both be cut to 0, so each side is kept at one pixel or more.
        QCOMPARE(displayed_size(QSize(3, 1), 0.1), QSize(1, 1));
    }

    void opens_fitted_and_pages()
    {
        GuideFixture fixture;
        VisualGuide *guide = fixture.open();
        QVERIFY(guide);
        QCOMPARE(guide->windowTitle(), u"Talvo Visual Bible"_s);
        QCOMPARE(guide->current_image_path(), fixture.dir.file(u"large.png"_s));
        const QSize canvas = guide->canvas_size();
        QVERIFY(guide->zoom() < 1.0);
        // The expected zoom is worked out from the real canvas area, so the test does not depend
        // on a certain window size. canvas_size() is the room available, while the canvas widget
        // itself takes the size of the scaled picture.
        QCOMPARE(guide->zoom(), std::min(canvas.width() / 1600.0, canvas.height() / 1200.0));
        QCOMPARE(canvas_of(guide)->size(), displayed_size(QSize(1600, 1200), guide->zoom()));
        QVERIFY(canvas_of(guide)->width() <= canvas.width());

        guide->navigate_prev(); // first item: nothing
        QCOMPARE(combo_of(guide)->currentIndex(), 0);
        guide->navigate_next();
        QCOMPARE(combo_of(guide)->currentIndex(), 1);
        // The path has the name found on disk, small.png, although the data file says SMALL.PNG.
        QCOMPARE(guide->current_image_path(), fixture.dir.file(u"small.png"_s));
        QCOMPARE(guide->zoom(), 1.0);
        QCOMPARE(canvas_of(guide)->size(), QSize(300, 200));

        // Item 3 lists rgba.png, but select_item goes by name and finds item 1 first, so small.png
        // shows while the combo box stays at 3.
        combo_of(guide)->setCurrentIndex(3);
        guide->select_item(3); // the first item of that name is shown
        QCOMPARE(guide->current_image_path(), fixture.dir.file(u"small.png"_s));
        guide->navigate_next(); // last item: nothing
        QCOMPARE(combo_of(guide)->currentIndex(), 3);
        QVERIFY(fixture.dialogs.messages.isEmpty());
    }

    void zoom_buttons_and_limits()
    {
        GuideFixture fixture;
        VisualGuide *guide = fixture.open();
        QVERIFY(guide);
        guide->zoom_out(); // fitted below 0.5: up to the lower limit
        QCOMPARE(guide->zoom(), 0.5);
        QCOMPARE(canvas_of(guide)->size(), QSize(800, 600));
        // From 0.5 it takes 25 steps to reach 3.0, so 30 steps run into the limit.
        for (int i = 0; i < 30; ++i)
            guide->zoom_in();
        QCOMPARE(guide->zoom(), 3.0);
        QCOMPARE(canvas_of(guide)->size(), QSize(4800, 3600));
        // Reset goes back to the fitted zoom, not to 1.0.
        guide->reset_zoom();
        QVERIFY(guide->zoom() < 0.5);
    }

    void missing_picture_keeps_the_previous_one()
    {
        GuideFixture fixture;
        VisualGuide *guide = fixture.open();
        QVERIFY(guide);
        guide->navigate_next();
        const QSize before = canvas_of(guide)->size();
        guide->navigate_next();
        QCOMPARE(fixture.dialogs.last().kind, u"critical"_s);
        QCOMPARE(fixture.dialogs.last().title, u"Error"_s);
        QVERIFY(fixture.dialogs.last().text.startsWith(u"Failed to load image: "_s));
        // The name strip already shows the item that failed, while the path, the picture and its
        // size stay those of the last picture that loaded.
        QCOMPARE(guide->findChild<QLabel *>(u"name_strip"_s)->text(), u"Missing"_s);
        QCOMPARE(guide->current_image_path(), fixture.dir.file(u"small.png"_s));
        QCOMPARE(canvas_of(guide)->size(), before);
    }

    void a_picture_too_large_to_decode_is_refused()
    {
        GuideFixture fixture;
        // The copy replaces the fixture's small.png before the guide opens. At four bytes a pixel
        // it would take about 14.4 GB, so it has to be refused before its pixels are decoded.
        QVERIFY(fixture.dir.copy_fixture(u"guide/huge.png"_s, u"small.png"_s)); // 60000 x 60000
        VisualGuide *guide = fixture.open();
        QVERIFY(guide);
        guide->navigate_next();
        QCOMPARE(fixture.dialogs.last().text,
                 u"Failed to load image: the picture is too large (60000 x 60000 pixels)"_s);
        QCOMPARE(guide->current_image_path(), fixture.dir.file(u"large.png"_s));
    }

    void saves_full_size_jpeg_from_rgba()
    {
        GuideFixture fixture;
        VisualGuide *guide = fixture.open();
        QVERIFY(guide);
        // Starting at index 2 makes one step reach index 3. navigate_next goes by index and shows
        // rgba.png, whereas select_item(3) would show small.png, the first item of that name.
        combo_of(guide)->setCurrentIndex(2);
        guide->navigate_next(); // rgba.png
        guide->zoom_in();
        // The answer has to be queued before saving. It has no extension, and the file is expected
        // as saved.jpg.
        fixture.dialogs.file_answers << fixture.dir.file(u"saved"_s);
        guide->save_screenshot();
        QCOMPARE(fixture.dialogs.last().title, u"Save Successful"_s);
        QCOMPARE(fixture.dialogs.last().text, u"Image saved successfully!"_s);

        QImageReader reader(fixture.dir.file(u"saved.jpg"_s));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage saved = reader.read();
        QCOMPARE(saved.size(), QSize(640, 480)); // full size, whatever the zoom
        QVERIFY(!saved.hasAlphaChannel());
        // The samples lie well away from the colour edge at x = 320, and the limits are loose
        // because JPEG is lossy: the red drawn as 200 only has to exceed 180.
        const QColor red = saved.pixelColor(100, 240);
        const QColor clear = saved.pixelColor(540, 240);
        QVERIFY2(red.red() > 180 && red.green() < 40 && red.blue() < 40, qPrintable(red.name()));
        QVERIFY2(clear.lightness() > 240, qPrintable(clear.name())); // flattened onto white
    }

    void save_failures_data()
    {
        QTest::addColumn<bool>("with_picture");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing shown") << false << u"warning"_s << u"No image to save."_s;
        QTest::newRow("folder cannot be written")
            << true << u"critical"_s << u"Failed to save image: "_s;
    }

    void save_failures()
    {
        QFETCH(bool, with_picture);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        GuideFixture fixture;
        // A guide without items still opens, but has no picture to save.
        if (!with_picture)
            fixture.dir.write(u"bible_visualguide.xml"_s, "<g/>");
        VisualGuide *guide = fixture.open();
        QVERIFY(guide);
        // Parent folders that do not exist make the write fail whatever rights the user running
        // the test has.
        fixture.dialogs.file_answers << fixture.dir.file(u"no/such/folder/out.jpg"_s);
        guide->save_screenshot();
        QCOMPARE(fixture.dialogs.last().kind, kind);
        QVERIFY(fixture.dialogs.last().text.startsWith(text));
    }

    void refuses_to_open_data()
    {
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("message");
        QTest::newRow("no data file")
            << u"bible_visualguide.xml"_s << QByteArray() << u"Failed to load data: "_s;
        QTest::newRow("malformed data file")
            << QString() << QByteArray("<g><item>") << u"Failed to load data: "_s;
        QTest::newRow("no banner") << u"software_banner_bible_02.png"_s << QByteArray()
                                   << u"Failed to load banner image: "_s;
    }

    void refuses_to_open()
    {
        QFETCH(QString, remove);
        QFETCH(QByteArray, xml);
        QFETCH(QString, message);
        GuideFixture fixture;
        // The fixture starts out complete and each row breaks one thing: a file is removed or the
        // data file is overwritten.
        if (!remove.isEmpty())
            QVERIFY(QFile::remove(fixture.dir.file(remove)));
        if (!xml.isEmpty())
            fixture.dir.write(u"bible_visualguide.xml"_s, xml);
        QVERIFY(!VisualGuide::create());
        // Exactly one message is expected, so a refusal must not be reported again further up.
        QCOMPARE(fixture.dialogs.messages.size(), 1);
        QCOMPARE(fixture.dialogs.last().title, u"Error"_s);
        QVERIFY2(fixture.dialogs.last().text.startsWith(message),
                 qPrintable(fixture.dialogs.last().text));
        // A refused guide must not stay listed among the open ones.
        QVERIFY(VisualGuide::open_guides().isEmpty());
    }

    // The guide looks for a new theme twice a second; the wait allows for a busy machine.
    void follows_the_theme_by_itself()
    {
        GuideFixture fixture;
        VisualGuide *guide = fixture.open();
        QVERIFY(guide);
        QCOMPARE(guide->applied_theme(), u"default"_s);
        QVERIFY(theme_manager().set_theme(u"dark"_s));
        // QTRY_COMPARE keeps the event loop running while it waits, which lets the guide's own
        // timer fire; a plain QCOMPARE would look before the guide had a chance to react.
        QTRY_COMPARE_WITH_TIMEOUT(guide->applied_theme(), u"dark"_s, 5000);
    }

    void each_call_returns_when_its_guide_closes()
    {
        GuideFixture fixture;
        QStringList order;
        // A second guide opened while the first one's loop runs; closing all ends both calls,
        // the inner one first.
        QTimer::singleShot(50, [&order] {
            // The closing timer has to be set before the inner call, because that call does not
            // return until its guide closes.
            QTimer::singleShot(50, [&order] {
                QCOMPARE(VisualGuide::open_guides().size(), 2);
                order << u"close"_s;
                close_visual_window();
            });
            bible_visual_guide_gui();
            order << u"inner returned"_s;
        });
        // This call blocks too, and its event loop is what lets the timer set above fire.
        bible_visual_guide_gui();
        order << u"outer returned"_s;
        // The inner call sits on top of the outer one on the stack, so the outer call cannot
        // return first even though both guides are closed together.
        QCOMPARE(order, (QStringList{u"close"_s, u"inner returned"_s, u"outer returned"_s}));
        // A guide may leave the list slightly after its call returns, so the check is repeated
        // until it holds.
        QTRY_VERIFY(VisualGuide::open_guides().isEmpty());
    }
};

QTEST_MAIN(TestVisualGuide)
#include "test_visual_guide.moc"
