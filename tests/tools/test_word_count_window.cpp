/*
 * Drives the word count window as a user would: picks a version, types a query and presses Return,
 * then compares the result line and the last dialog recorded. Each row runs in a fresh
 * ToolWindowFixture, which supplies the app directory and the recorded dialogs.
 */
#include "tool_window_fixture.h"
#include "tools/word_count_gui.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

class TestWordCountWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void counts_data();
    void counts();
};

void TestWordCountWindow::counts_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("message"); // "kind: title: text", or empty for none

    // The query becomes "<b>love", found only in the first of the two verses; plain "love" would
    // give 2.
    QTest::newRow("Enter counts, markup shown as typed")
        << u"KJV"_s << u" <B>Love "_s << u"Word \"<b>love\" found 1 times in KJV"_s << QString();
    QTest::newRow("blank: warning, result line kept")
        << u"KJV"_s << u"   "_s << u"earlier"_s
        << u"warning: Warning: Please enter a word to search."_s;
    // The fixture's directory gets only kjv.json, so WEB fails. In the message the first "Error"
    // is the box's title and the second begins its text.
    QTest::newRow("missing file: result line and box")
        << u"WEB"_s << u"love"_s << u"Error: WEB.json not found."_s
        << u"critical: Error: Error: WEB.json not found."_s;
}

void TestWordCountWindow::counts()
{
    QFETCH(QString, version);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(QString, message);
    ToolWindowFixture fx;
    fx.dir.write(
        u"kjv.json"_s,
        R"({"verses": [{"book_name": "John", "chapter": 1, "verse": 1, "text": "my <b>love"},)"
        R"({"book_name": "John", "chapter": 1, "verse": 2, "text": "love"}]})");
    const RecordingDialogs &dialogs = fx.dialogs;
    QWidget &window = *fx.open_as<WordCountGUI>(u"WordCountGUI"_s);
    auto *label = window.findChild<QLabel *>(u"result_label"_s);
    // Set before the query is entered, so a blank query that wrongly cleared or rewrote the line
    // would show.
    label->setText(u"earlier"_s);
    window.findChild<QComboBox *>(u"version_combo"_s)->setCurrentText(version);
    auto *input = window.findChild<QLineEdit *>(u"word_input"_s);
    QTest::keyClicks(input, typed);
    QTest::keyClick(input, Qt::Key_Return);

    QCOMPARE(label->text(), result);
    // last() is read only when a message was recorded; no message gives an empty string, which
    // matches rows that expect no dialog.
    const QString said =
        dialogs.messages.isEmpty()
            ? QString()
            : dialogs.last().kind + u": "_s + dialogs.last().title + u": "_s + dialogs.last().text;
    QCOMPARE(said, message);
}

QTEST_MAIN(TestWordCountWindow)
#include "test_word_count_window.moc"
