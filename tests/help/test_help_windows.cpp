/*
 * Drives the help windows with real widgets and input events: the About box with its file links
 * and moving rain, the help window, the Jotwell about box and the credits page. Tests that touch
 * files first set up a TempAppDir and a RecordingDialogs, so files land in a temporary folder and
 * opened URLs are recorded. Many widgets are found by object name, which makes those names part of
 * what the windows must keep. Where showing a box blocks until it closes, the test queues a timer
 * beforehand that acts from inside the box's loop.
 */
#include "help/about_dialog.h"
#include "help/credits_script.h"
#include "help/jotwell_about.h"
#include "help/jotwell_help.h"
#include "recording_dialogs.h"
#include "temp_app_dir.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// Returns the visible top-level widget with this object name, or null. Hidden widgets are passed
// over, so a box that is closed but not yet deleted counts as gone.
QWidget *top_level(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

} // namespace

class TestHelpWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void about_links_create_missing_files_data();
    void about_links_create_missing_files();
    void about_link_failure_shows_in_the_box();
    void about_rain_runs_only_while_the_box_is_open();
    void about_without_logo_shows_a_cross();
    void about_texts_stand_on_the_dark_ground();
    void help_wheel_scrolls_whole_notches_data();
    void help_wheel_scrolls_whole_notches();
    void help_window_is_frameless_and_closes_with_its_button();
    void jotwell_about_returns_when_closed_data();
    void jotwell_about_returns_when_closed();
    void credits_page_and_eula();
};

void TestHelpWindows::about_links_create_missing_files_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("created");
    QTest::newRow("Manual") << u"manual.html"_s << QByteArray("Manual.html content goes here.");
    QTest::newRow("Read Me") << u"readme.md"_s << QByteArray("Readme.md content goes here.");
    QTest::newRow("Help") << u"help.txt"_s << QByteArray("Help content goes here.");
    QTest::newRow("EULA") << u"eula.txt"_s << QByteArray("Eula content goes here.");
    QTest::newRow("Credits") << u"credits.txt"_s << QByteArray("Credits content goes here.");
}

void TestHelpWindows::about_links_create_missing_files()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, created);
    test::TempAppDir dir;
    test::RecordingDialogs dialogs;
    AboutDialog about;
    about.show();
    // A link label carries the name of its file as object name, so the table's file column also
    // finds the label.
    auto *link = about.findChild<QLabel *>(file);
    QVERIFY(link);
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(dir.read(file), created);
    QCOMPARE(dialogs.opened_urls, QList<QUrl>{QUrl::fromLocalFile(dir.file(file))});

    // A file that is there is opened as it is.
    dir.write(file, "mine");
    // The same link is clicked again: the content must stay and a second URL must be recorded.
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(dir.read(file), QByteArray("mine"));
    QCOMPARE(dialogs.opened_urls.size(), 2);
    QVERIFY(!about.findChild<QLabel *>(u"error_label"_s)->isVisible());
}

void TestHelpWindows::about_link_failure_shows_in_the_box()
{
    test::TempAppDir dir;
    test::RecordingDialogs dialogs;
    // Makes the recorder report that the URL could not be opened, which must lead to the error
    // label and not to a silent failure.
    dialogs.open_url_result = false;
    AboutDialog about;
    about.show();
    about.open_file(u"help.txt"_s);
    auto *error = about.findChild<QLabel *>(u"error_label"_s);
    QVERIFY(error->isVisible());
    QVERIFY(error->text().startsWith(u"Error opening help.txt: "_s));
    QCOMPARE(error->pos(), QPoint(0, 0));
}

void TestHelpWindows::about_rain_runs_only_while_the_box_is_open()
{
    test::TempAppDir dir;
    test::RecordingDialogs dialogs;
    // The box is deleted before show_about_dialog returns. QPointer turns null when its widget is
    // deleted, which is how the test notices.
    QPointer<MatrixRainWidget> rain;
    // What is seen inside the timer is kept in locals, because the widget can no longer be asked
    // afterwards.
    bool was_animating = false;
    QSize rain_size;
    // show_about_dialog does not return while the box is open. A timer of 0 queued before the call
    // fires once the box's own loop runs, when the box is the active modal widget.
    QTimer::singleShot(0, this, [&] {
        auto *about = qobject_cast<AboutDialog *>(QApplication::activeModalWidget());
        QVERIFY(about);
        rain = about->rain_widget();
        was_animating = rain->is_animating();
        // The rain must follow the box to its new size, so that it covers the whole ground.
        about->resize(620, 700);
        rain_size = rain->size();
        QTest::mouseClick(about->findChild<QPushButton *>(u"close_button"_s), Qt::LeftButton);
    });
    show_about_dialog();
    QVERIFY(was_animating);
    QCOMPARE(rain_size, QSize(620, 700));
    QVERIFY(rain.isNull()); // gone with its timer once the box closed

    // This box is a local object and outlives close(), so here the closing itself has to stop the
    // animation, not the deletion.
    AboutDialog about;
    about.show();
    QVERIFY(about.rain_widget()->is_animating());
    about.close();
    QVERIFY(!about.rain_widget()->is_animating());
}

void TestHelpWindows::about_without_logo_shows_a_cross()
{
    test::TempAppDir dir;
    // The folder is new and holds no picture, so the logo label has to fall back to its text.
    AboutDialog about;
    auto *logo = about.findChild<QLabel *>(u"logo"_s);
    QCOMPARE(logo->text(), u"✝"_s);
    QVERIFY(logo->pixmap().isNull());
}

void TestHelpWindows::about_texts_stand_on_the_dark_ground()
{
    test::TempAppDir dir;
    AboutDialog about;
    about.show();
    for (int tick = 0; tick < 40; ++tick)
        about.rain_widget()->animate_matrix(); // drops well inside the box
    // grab() renders the box into a pixmap that keeps its alpha channel, so places nobody painted
    // can be told from dark ones.
    const QImage picture = about.grab().toImage();
    // The rain's faint glyphs over an opaque ground; no pixel lets the desktop through.
    int see_through = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            see_through += qAlpha(picture.pixel(x, y)) < 255;
    // Counting first and comparing once reports how many pixels fail, instead of stopping at the
    // first.
    QCOMPARE(see_through, 0);
}

void TestHelpWindows::help_wheel_scrolls_whole_notches_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("units");
    // 120 is one wheel notch. Turning the wheel up gives a positive delta but lowers the bar's
    // value, hence the opposite signs.
    QTest::newRow("one notch up") << 120 << -1;
    QTest::newRow("two notches down") << -240 << 2;
    QTest::newRow("half a notch") << 60 << 0;
    // The division drops the remainder towards zero: -180 is one and a half notches and moves one
    // unit, just as 60 moves none.
    QTest::newRow("one and a half down") << -180 << 1;
}

void TestHelpWindows::help_wheel_scrolls_whole_notches()
{
    QFETCH(int, delta);
    QFETCH(int, units);
    QWidget window;
    JotwellHelpApp help(&window);
    window.show();
    QScrollBar *bar = help.scroll_area()->verticalScrollBar();
    // The bar starts at 2 units and the largest step down is 2 more. A shorter range would clamp
    // the value and spoil the comparison.
    QVERIFY2(bar->maximum() > 4 * JotwellHelpApp::scroll_unit, "the text reaches below the area");
    bar->setValue(2 * JotwellHelpApp::scroll_unit);
    // value(3) gives the fourth label, or null if there are fewer, which the next check catches.
    QWidget *over = help.scroll_area()->widget()->findChildren<QLabel *>().value(3);
    QVERIFY(over);
    QWheelEvent wheel(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns, so the bar can be read at once. For the
    // delta of -180 it must stand at (2 + 1) units.
    QApplication::sendEvent(help.scroll_area()->viewport(), &wheel);
    QCOMPARE(bar->value(), (2 + units) * JotwellHelpApp::scroll_unit);
}

void TestHelpWindows::help_window_is_frameless_and_closes_with_its_button()
{
    // The window is not owned by the test and deletes itself once closed; QPointer lets the end of
    // the test see that.
    QPointer<QWidget> window = open_jotwell_help_window();
    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(window->windowTitle(), u"Orvane Help"_s);
    QCOMPARE(window->size(), QSize(500, 600));
    const QStringList texts = [&] {
        QStringList all;
        for (const QLabel *label : window->findChildren<QLabel *>())
            all << label->text();
        return all;
    }();
    QVERIFY(texts.contains(u"Introducing Jotwell: Your Efficient Note-Taking Solution"_s));
    QVERIFY(texts.contains(u"Cross-Platform Compatibility:"_s));
    QTest::mouseClick(window->findChild<QPushButton *>(u"close_button"_s), Qt::LeftButton);
    // The deletion comes through the event loop, so the check is repeated while events are
    // processed.
    QTRY_VERIFY(window.isNull());
}

void TestHelpWindows::jotwell_about_returns_when_closed_data()
{
    QTest::addColumn<bool>("with_parent");
    QTest::newRow("beside its parent") << true;
    QTest::newRow("centred on the screen") << false;
}

void TestHelpWindows::jotwell_about_returns_when_closed()
{
    QFETCH(bool, with_parent);
    test::RecordingDialogs dialogs;
    QWidget parent;
    parent.setGeometry(40, 30, 300, 200);
    parent.show();
    QRect geometry;
    bool other_window_ran = false;
    // Queued before the call that opens the box, since that call returns only after the box has
    // closed.
    QTimer::singleShot(0, this, [&] {
        QWidget *box = top_level(u"jotwell_about"_s);
        QVERIFY(box);
        // Taken while the box is open, for the comparisons after it has gone.
        geometry = box->geometry();
        // The box waits in a loop of its own: timers and other windows keep running.
        QTimer::singleShot(0, &parent, [&] { other_window_ran = true; });
        // The 10 ms leave the timer queued just before time to fire while the box is still open.
        // With the box as context, this timer is dropped if the box is deleted first.
        QTimer::singleShot(10, box, [box] {
            QTest::mouseClick(box->findChild<QPushButton *>(u"close_button"_s), Qt::LeftButton);
        });
    });
    show_jotwell_about(with_parent ? &parent : nullptr);
    QVERIFY(other_window_ran);
    QVERIFY(!top_level(u"jotwell_about"_s));
    if (with_parent) {
        QCOMPARE(geometry.size(), QSize(250, 450));
        // QRect::right() is the last column inside the rectangle, so 1 is added to get the first
        // one beside it, and then comes a gap of 250. For a parent without a frame, at 40 and 300
        // wide, right() is 339 and the box starts at 590.
        QCOMPARE(geometry.left(), parent.frameGeometry().right() + 1 + 250);
        QCOMPARE(geometry.top(), parent.frameGeometry().top());
    } else {
        // Without a parent the box is 330 wide instead of 250 and is centred: on a screen of 1920
        // by 1080 its corner would be at 795, 315.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(geometry,
                 QRect((screen.width() - 330) / 2, (screen.height() - 450) / 2, 330, 450));
    }
}

void TestHelpWindows::credits_page_and_eula()
{
    test::TempAppDir dir;
    test::RecordingDialogs dialogs;
    CreditsScript credits{ToolContext{}};
    QVERIFY(!credits.isModal());
    QCOMPARE(credits.windowTitle(), u"Credits"_s);
    QVERIFY(credits.browser()->toPlainText().contains(u"Credits and Acknowledgment"_s));
    // Unlike the links of the About box, a missing file leads to nothing being opened here.
    credits.open_eula();
    QVERIFY(dialogs.opened_urls.isEmpty()); // no eula.pdf: only a console line
    // Written while the window is already open, so the button has to look for the file at the
    // click and not when the window is built.
    dir.write(u"eula.pdf"_s, "%PDF-1.4");
    QTest::mouseClick(credits.findChild<QPushButton *>(u"eula_button"_s), Qt::LeftButton);
    QCOMPARE(dialogs.opened_urls, QList<QUrl>{QUrl::fromLocalFile(dir.file(u"eula.pdf"_s))});
}

QTEST_MAIN(TestHelpWindows)
#include "test_help_windows.moc"
