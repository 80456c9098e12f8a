/*
 * Drives the course tracker window by mouse, keyboard and theme changes, then checks the list, the
 * references it opened and the bytes of its tracking file. Each test has its own CourseFixture,
 * which opens the window and collects opened references. Tests wait until the window is exposed
 * before sending events, because clicks are aimed at rectangles that the view lays out. The
 * helpers look a lesson up by its full text, the same text the tracking file stores.
 */
#include "records/course_content.h"
#include "records/widgets/course_tracker.h"
#include "nested_xml.h"
#include "tool_window_fixture.h"

#include <QAccessible>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The full text is the lesson's key in the list and in the file. The list displays the part before
// " - " and turns the rest into links.
const QString a1 = u"A.1. First Sin creates a need for redemption of man. - Genesis 3"_s;

// Records the references the window asks to open, so a click on a link can be checked without a
// reader. The callback holds a pointer to this fixture, which must therefore outlive the windows
// it opens.
struct CourseFixture : ToolWindowFixture
{
    QStringList opened;

    // Gives null when the window refuses to open, as it does with a damaged tracking file.
    CourseTrackerApp *open_tracker()
    {
        ToolContext context;
        context.open_reference = [this](const QString &reference) {
            opened.append(reference);
        };
        return open_as<CourseTrackerApp>(u"CourseTrackerApp"_s, context);
    }

    // Empty bytes stand for a missing file as well as for an empty one.
    QByteArray tracking_file() const
    {
        QFile file(course_tracker_path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The row of `lesson` in the window's checklist, scrolled into view.
int lesson_row(CourseTrackerApp *window, const QString &lesson)
{
    CourseChecklistView *view = window->checklist();
    const int row = view->lessons()->row_of(lesson);
    // A negative row means the lesson is not in the list. Scrolling comes before callers ask for
    // the row's parts, whose rectangles are in viewport coordinates and move with the scroll
    // position.
    if (row >= 0)
        view->scrollTo(view->lessons()->index(row));
    return row;
}

bool is_ticked(CourseTrackerApp *window, const QString &lesson)
{
    // Asks the model for the check state, so this shows what the list displays and not what the
    // file holds.
    const CourseChecklistModel *lessons = window->checklist()->lessons();
    return lessons->index(lessons->row_of(lesson)).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

// A click where the user sees the lesson's box.
void click_box(CourseTrackerApp *window, const QString &lesson)
{
    CourseChecklistView *view = window->checklist();
    // An item view receives its mouse events on the viewport, and the part rectangles are measured
    // there too.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->parts(lesson_row(window, lesson)).box.center());
}

// The lesson's row lies whole inside the list's visible area.
bool is_shown(CourseTrackerApp *window, const QString &lesson)
{
    CourseChecklistView *view = window->checklist();
    // lesson_row scrolls first, so this tells whether the row fits whole in the visible area once
    // scrolled to.
    return view->isVisible() &&
           view->viewport()->rect().contains(view->parts(lesson_row(window, lesson)).row);
}

QString links_of(CourseTrackerApp *window, const QString &lesson)
{
    // The links are kept in the model as HTML under a role of their own; a lesson without
    // references gives an empty string.
    const CourseChecklistModel *lessons = window->checklist()->lessons();
    return lessons->index(lessons->row_of(lesson))
        .data(CourseChecklistModel::links_role)
        .toString();
}

} // namespace

class TestCourseTrackerWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checklist_has_every_lesson();
    void tick_survives_reopening();
    void keyboard_ticks_lessons_and_passes_headings();
    void links_open_in_the_reader();
    void theme_change_keeps_ticks_and_recolours();
    void damaged_file_prevents_opening_data();
    void damaged_file_prevents_opening();
};

void TestCourseTrackerWindow::checklist_has_every_lesson()
{
    CourseFixture fx;
    CourseTrackerApp *window = fx.open_tracker();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), u"Orvane Course Tracker"_s);
    // Merely opening the window creates the file, with an empty root element.
    QCOMPARE(fx.tracking_file(), QByteArray("<tracked_modifications />"));
    const CourseChecklistModel *lessons = window->checklist()->lessons();
    // Headings and lessons are rows of one model, so the lessons are what remains after counting
    // the headings: 222 rows less 16 leaves 206.
    int headings = 0;
    for (int row = 0; row < lessons->rowCount(); ++row)
        headings += lessons->is_heading(row);
    QCOMPARE(headings, 16);
    QCOMPARE(lessons->rowCount() - headings, 206);
    QCOMPARE(lessons->index(0).data().toString(), u"TRACK A: BECOMING A NEW BELIEVER"_s);
    QCOMPARE(lessons->index(1).data().toString(),
             u"A.1. First Sin creates a need for redemption of man."_s);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(is_shown(window, a1));
    // "M.7" has no " - ": no links under it.
    const QString m7 = u"M.7. Heavens declare the glory of God. Psalms 19:1-6"_s;
    QVERIFY(links_of(window, m7).isEmpty());
    // Without links the layout has no rectangle for them, so there is no spot where a click could
    // open something.
    QVERIFY(!window->checklist()->parts(lesson_row(window, m7)).links.isValid());
    QVERIFY(!links_of(window, a1).isEmpty());
    QVERIFY(window->checklist()->parts(lesson_row(window, a1)).links.isValid());
}

void TestCourseTrackerWindow::tick_survives_reopening()
{
    CourseFixture fx;
    CourseTrackerApp *window = fx.open_tracker();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    click_box(window, a1);
    QVERIFY(is_ticked(window, a1));
    // The tick is in the file right after the click; the window need not be closed first.
    QVERIFY(fx.tracking_file().contains("<bible_text tracked=\"true\">" + a1.toUtf8() +
                                        "</bible_text>"));
    const QByteArray written = fx.tracking_file();
    window->close();

    // Opening ticks the lesson again through the tree and writes it: the same bytes, where the
    // file once gathered blank lines at every opening.
    CourseTrackerApp *again = fx.open_tracker();
    QVERIFY(QTest::qWaitForWindowExposed(again));
    QVERIFY(is_ticked(again, a1));
    // Compared over two reopenings, so that growth by even one byte per opening would show.
    QCOMPARE(fx.tracking_file(), written);
    again->close();
    again = fx.open_tracker();
    QVERIFY(QTest::qWaitForWindowExposed(again));
    QCOMPARE(fx.tracking_file(), written);
    click_box(again, a1);
    QVERIFY(!is_ticked(again, a1));
    // The untick must reach the tracked data behind the window as well as the box in the list.
    QVERIFY(!again->is_tracked(a1));
    click_box(again, a1);
    const QByteArray file = fx.tracking_file();
    // Ticking a lesson again reuses its element; a second one would leave two entries under the
    // same key.
    QCOMPARE(file.count("<bible_text"), 1);
    QVERIFY(file.contains("tracked=\"true\""));
    // A click beside the box, on the lesson's text, ticks nothing.
    CourseChecklistView *view = again->checklist();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->parts(lesson_row(again, a1)).description.center());
    QVERIFY(is_ticked(again, a1));
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestCourseTrackerWindow::keyboard_ticks_lessons_and_passes_headings()
{
    CourseFixture fx;
    CourseTrackerApp *window = fx.open_tracker();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    CourseChecklistView *view = window->checklist();
    // A.10 ends track A and B.1 begins track B, so just one heading row lies between them.
    const QString a10 = u"A.10. Making sure of your salvation - 2 Peter 1"_s;
    const QString b1 = u"B.1. Being born again and the love of God. - John 3:1-21"_s;
    view->setFocus();
    view->setCurrentIndex(view->lessons()->index(lesson_row(window, a10)));
    // Down from the last lesson of a track goes to the first of the next, over its heading.
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->currentIndex().row(), lesson_row(window, b1));
    QTest::keyClick(view, Qt::Key_Space);
    QVERIFY(is_ticked(window, b1));
    // A screen reader reads the lesson by its text and hears its tick.
    QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(view)->tableInterface()->cellAt(
        lesson_row(window, b1), 0);
    QVERIFY(cell);
    // The name leaves out the reference, which is offered as the description instead.
    QCOMPARE(cell->text(QAccessible::Name), u"B.1. Being born again and the love of God."_s);
    QVERIFY(cell->text(QAccessible::Description).contains(u"John 3:1-21"_s));
    QVERIFY(cell->state().checkable);
    QVERIFY(cell->state().checked);
    QVERIFY(fx.tracking_file().contains(b1.toUtf8()));
    // Going up passes over the same heading in the other direction.
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(view->currentIndex().row(), lesson_row(window, a10));
    // Space toggles: the first press ticks the lesson, the second takes the tick away.
    QTest::keyClick(view, Qt::Key_Space);
    QVERIFY(window->is_tracked(a10));
    QTest::keyClick(view, Qt::Key_Space);
    QVERIFY(!window->is_tracked(a10));
    // Home lands on the first lesson, not on the first track's heading.
    QTest::keyClick(view, Qt::Key_Home);
    QCOMPARE(view->currentIndex().row(), lesson_row(window, a1));
}

void TestCourseTrackerWindow::links_open_in_the_reader()
{
    CourseFixture fx;
    CourseTrackerApp *window = fx.open_tracker();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QString f7 = u"F.7. Joseph's dreams, rise and redemption. - Genesis 37, 41, 45"_s;
    // The link shows just "41", but its target carries the book from the start of the list, giving
    // "Genesis 41".
    QVERIFY(links_of(window, f7).contains(u"href=\"Genesis 41\""_s));
    QVERIFY(links_of(window, f7).contains(u">41</a>"_s));
    CourseChecklistView *view = window->checklist();
    const QRect links = view->parts(lesson_row(window, f7)).links;
    // A few pixels inside the top left corner of the links lies the first of them, Genesis 37.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, links.topLeft() + QPoint(4, 8));
    QCOMPARE(fx.opened, QStringList{u"Genesis 37"_s});
    // Past the last link nothing is opened, nor ticked.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, links.topRight() + QPoint(-4, 8));
    QCOMPARE(fx.opened, QStringList{u"Genesis 37"_s});
    QVERIFY(!is_ticked(window, f7));
}

void TestCourseTrackerWindow::theme_change_keeps_ticks_and_recolours()
{
    CourseFixture fx;
    CourseTrackerApp *window = fx.open_tracker();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    click_box(window, a1);
    const CourseChecklistModel *lessons = window->checklist()->lessons();
    // Link colours are part of the HTML in the model, so a new theme needs the model rebuilt; the
    // spy counts how often that happens.
    QSignalSpy rebuilt(lessons, &QAbstractItemModel::modelReset);

    // A dark lesson background takes light green links; a light one dark green.
    for (const ThemeEntry &entry : theme_table()) {
        const qsizetype builds = rebuilt.size();
        QVERIFY(theme_manager().set_theme(entry.key));
        // Exactly one rebuild per theme: none would leave old link colours, and more would be
        // wasted work.
        QCOMPARE(rebuilt.size(), builds + 1);
        QVERIFY(is_ticked(window, a1));
        // A reset makes a view forget its rows, so the lesson must be found and laid out again
        // afterwards.
        QVERIFY(is_shown(window, a1));
        const CourseRowDelegate::Look &look = window->checklist()->rows()->look();
        QCOMPARE(look.lesson_ground, QColor(entry.theme.text_bg));
        QCOMPARE(look.heading_ground, QColor(entry.theme.window_bg));
        QCOMPARE(look.ticked_ground, QColor(entry.theme.accent_color));
        // The middle value 128 counts as light and takes the dark green.
        const QString link =
            get_brightness(entry.theme.text_bg) >= 128 ? u"#004d00"_s : u"#90ee90"_s;
        QVERIFY2(links_of(window, a1).contains(link), qPrintable(entry.key));
    }
    // However many themes were passed through, the file still has the one element from the single
    // tick.
    QCOMPARE(fx.tracking_file().count("<bible_text"), 1);
}

void TestCourseTrackerWindow::damaged_file_prevents_opening_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("malformed") << QByteArray("<tracked_modifications><bible_text>");
    // Written back after a tick, such a file grew from 35 KB to 50 MB.
    QTest::newRow("nested 5,000 levels")
        << test::nested_xml("tracked_modifications", "bible_text", 5000);
}

void TestCourseTrackerWindow::damaged_file_prevents_opening()
{
    QFETCH(QByteArray, bytes);
    CourseFixture fx;
    QFile file(course_tracker_path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the bytes, which must be on disk before the window tries to read them.
    file.close();
    QCOMPARE(fx.open_tracker(), nullptr);
    // Just the beginning is compared, up to the parser's own reason, which differs between the
    // rows.
    QVERIFY2(fx.failure_shown().startsWith(u"Failed to open course tracker: Could not read %1: "_s
                                               .arg(course_tracker_file_name())),
             qPrintable(fx.failure_shown()));
    // The refused file keeps its bytes, so whatever progress it holds can still be rescued by
    // hand.
    QCOMPARE(fx.tracking_file(), bytes);
}

// Widgets need a full application object, unlike the tests of the tracking data alone.
QTEST_MAIN(TestCourseTrackerWindow)
#include "test_course_tracker_window.moc"
