#include "records/course_content.h"
#include "records/widgets/course_tracker.h"
#include "nested_xml.h"
#include "tool_window_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString a1 = u"A.1. First Sin creates a need for redemption of man. - Genesis 3"_s;

struct CourseFixture : ToolWindowFixture
{
    QStringList opened;

    CourseTrackerApp *open_tracker()
    {
        ToolContext context;
        context.open_reference = [this](const QString &reference) {
            opened.append(reference);
        };
        return open_as<CourseTrackerApp>(u"CourseTrackerApp"_s, context);
    }

    QByteArray tracking_file() const
    {
        QFile file(course_tracker_path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

QCheckBox *lesson_box(QWidget *window, const QString &lesson)
{
    for (QCheckBox *box : window->findChildren<QCheckBox *>(u"lesson_check"_s)) {
        if (box->property("lesson").toString() == lesson)
            return box;
    }
    return nullptr;
}

QLabel *links_of(QCheckBox *box)
{
    return box->parentWidget()->findChild<QLabel *>(u"lesson_links"_s);
}

} // namespace

class TestCourseTrackerWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checklist_has_every_lesson();
    void tick_survives_reopening();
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
    QCOMPARE(fx.tracking_file(), QByteArray("<tracked_modifications />"));
    QCOMPARE(window->findChildren<QLabel *>(u"track_title"_s).size(), 16);
    QCOMPARE(window->findChildren<QCheckBox *>(u"lesson_check"_s).size(), 206);
    QVERIFY(lesson_box(window, a1)->isVisible());
    // "M.7" has no " - ": no links under it.
    QVERIFY(
        !links_of(lesson_box(window, u"M.7. Heavens declare the glory of God. Psalms 19:1-6"_s)));
    QVERIFY(links_of(lesson_box(window, a1)));
}

void TestCourseTrackerWindow::tick_survives_reopening()
{
    CourseFixture fx;
    CourseTrackerApp *window = fx.open_tracker();
    QCheckBox *box = lesson_box(window, a1);
    box->click();
    QVERIFY(box->isChecked());
    QVERIFY(fx.tracking_file().contains("<bible_text tracked=\"true\">" + a1.toUtf8() +
                                        "</bible_text>"));
    window->close();

    CourseTrackerApp *again = fx.open_tracker();
    QCheckBox *reopened = lesson_box(again, a1);
    QVERIFY(reopened->isChecked());
    reopened->click();
    QVERIFY(!again->is_tracked(a1));
    reopened->click();
    const QByteArray file = fx.tracking_file();
    QCOMPARE(file.count("<bible_text"), 1);
    QVERIFY(file.contains("tracked=\"true\""));
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestCourseTrackerWindow::links_open_in_the_reader()
{
    CourseFixture fx;
    CourseTrackerApp *window = fx.open_tracker();
    QLabel *links = links_of(
        lesson_box(window, u"F.7. Joseph's dreams, rise and redemption. - Genesis 37, 41, 45"_s));
    QVERIFY(links->text().contains(u">41</a>"_s));
    QVERIFY(!links->openExternalLinks());
    Q_EMIT links->linkActivated(u"Genesis 41"_s);
    QCOMPARE(fx.opened, QStringList{u"Genesis 41"_s});
}

void TestCourseTrackerWindow::theme_change_keeps_ticks_and_recolours()
{
    CourseFixture fx;
    CourseTrackerApp *window = fx.open_tracker();
    lesson_box(window, a1)->click();
    // A mark rather than the address: a rebuilt checklist may be given the freed one's memory.
    window->findChild<QScrollArea *>(u"checklist_area"_s)->widget()->setProperty("first_built", true);

    // A dark lesson background takes light green links; a light one dark green.
    for (const ThemeEntry &entry : theme_table()) {
        QVERIFY(theme_manager().set_theme(entry.key));
        QWidget *checklist = window->findChild<QScrollArea *>(u"checklist_area"_s)->widget();
        QVERIFY(!checklist->property("first_built").isValid());
        QVERIFY(lesson_box(window, a1)->isChecked());
        QVERIFY(lesson_box(window, a1)->isVisible());
        QVERIFY(checklist->styleSheet().contains(entry.theme.text_bg));
        const QString link =
            get_brightness(entry.theme.text_bg) >= 128 ? u"#004d00"_s : u"#90ee90"_s;
        QVERIFY2(links_of(lesson_box(window, a1))->text().contains(link), qPrintable(entry.key));
    }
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
    file.close();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, fx.open_tracker());
    QCOMPARE(fx.tracking_file(), bytes);
}

QTEST_MAIN(TestCourseTrackerWindow)
#include "test_course_tracker_window.moc"
