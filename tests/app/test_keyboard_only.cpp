// The program driven by keys alone: each tool window's main job done with the keys a user without
// a pointer would press, and Escape leaving the window for the reader's search box.
#include "reader/widgets/main_window.h"
#include "platform/tool_launcher.h"
#include "reader_fixture.h"
#include "reader_widgets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::test;

namespace {

// A key written as a step of a job ("<Tab>"); anything else is typed as text.
const QHash<QString, Qt::Key> step_keys = {
    {u"<Tab>"_s, Qt::Key_Tab},     {u"<Down>"_s, Qt::Key_Down},
    {u"<Space>"_s, Qt::Key_Space}, {u"<Return>"_s, Qt::Key_Return},
};

QString shown_text(const QWidget *widget)
{
    if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        return edit->toPlainText();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *list = qobject_cast<const QListWidget *>(widget)) {
        QStringList rows;
        for (int row = 0; row < list->count(); ++row)
            rows << list->item(row)->text();
        return rows.join(u'\n');
    }
    return {};
}

} // namespace

class TestKeyboardOnly : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void main_job_by_keys_alone_data();
    void main_job_by_keys_alone();
};

void TestKeyboardOnly::main_job_by_keys_alone_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("keys"); // from the control that has the focus on opening
    QTest::addColumn<QString>("shown_in");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Concordance: a term's verses")
        << u"BibleConcordance"_s
        << QStringList{u"<Tab>"_s, u"<Tab>"_s, u"<Tab>"_s, u"love"_s, u"<Tab>"_s, u"<Space>"_s,
                       u"<Tab>"_s, u"<Tab>"_s, u"<Tab>"_s, u"<Tab>"_s, u"<Tab>"_s, u"<Down>"_s}
        << u"results_view"_s << u"love"_s;
}

void TestKeyboardOnly::main_job_by_keys_alone()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, keys);
    QFETCH(QString, shown_in);
    QFETCH(QString, expected);

    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    fx.copy_program_data();
    BibleReaderApp &reader = fx.start();
    QVERIFY(QTest::qWaitForWindowExposed(&reader));
    QWidget *window = reader.launcher().open_tool_window(tool);
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    for (const QString &step : std::as_const(keys)) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus && focus->window() == window, qPrintable(step));
        if (step_keys.contains(step))
            QTest::keyClick(focus, step_keys.value(step));
        else
            QTest::keyClicks(focus, step);
    }
    QWidget *shown = window->findChild<QWidget *>(shown_in);
    QVERIFY(shown);
    QTRY_VERIFY2(shown_text(shown).contains(expected, Qt::CaseInsensitive),
                 qPrintable(shown_text(shown).left(300)));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!window->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), ReaderWidgets(reader).search_input);
}

QTEST_MAIN(TestKeyboardOnly)
#include "test_keyboard_only.moc"
