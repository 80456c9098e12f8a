/*
 * Checks the boxes that make_message_box builds: title and text arrive unchanged, the text is
 * treated as plain text, and the width makes room for the title but stays within the screen. The
 * boxes are opened with show(), which returns at once, so the test can wait until the window is
 * exposed and then measure it.
 */
#include "common/ui/dialogs.h"

#include <QScreen>
#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

// The message boxes of the real dialog seam, shown without their modal loop.
class TestDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void title_shows_whole_data();
    void title_shows_whole();
    void overlong_title_stays_on_the_screen();
};

void TestDialogs::title_shows_whole_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("short text") << u"Bookmarks Added"_s << u"Added 1 bookmark(s)."_s;
    QTest::newRow("one word") << u"Memorization Cards Updated"_s << u"Done."_s;
    QTest::newRow("markup stays text") << u"Not Found"_s << u"<b>Verse not found: x 1:1</b>"_s;
}

void TestDialogs::title_shows_whole()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    const auto box =
        make_message_box(QMessageBox::Information, nullptr, title, text, QMessageBox::Ok);
    QCOMPARE(box->windowTitle(), title);
    QCOMPARE(box->text(), text);
    // With automatic detection, the row holding <b> tags would be rendered as bold text and lose
    // its tags.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // Wider than a box sized to its text alone, which cut "Bookmarks Added" to "Book… ded".
    QVERIFY2(box->width() >= message_box_title_width(title),
             qPrintable(u"%1 < %2"_s.arg(box->width()).arg(message_box_title_width(title))));
    // The title bar holds more than the title, so the width must exceed the measured text by over
    // 100 pixels.
    QVERIFY(message_box_title_width(title) > box->fontMetrics().horizontalAdvance(title) + 100);
}

void TestDialogs::overlong_title_stays_on_the_screen()
{
    // 39 characters repeated 20 times make 780, so the width wanted for the title has to give way
    // to the screen.
    const QString title = u"A title far too long for any title bar "_s.repeated(20);
    const auto box =
        make_message_box(QMessageBox::Warning, nullptr, title, u"Text."_s, QMessageBox::Ok);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QVERIFY(box->width() <= box->screen()->availableGeometry().width());
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
