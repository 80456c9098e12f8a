// The Strong's Greek and Hebrew windows, opened through the registry as the reader opens them.

#include "reference/lexicon_window.h"
#include "themes/theme_manager.h"
#include "tool_window_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// The rows carry these names through the tests. They serve both as the name the file gets in the
// test's directory and as the key from which tool_of() picks the window.
const QString greek_file = u"bible_strongsgreek.xml"_s;
const QString hebrew_file = u"bible_strongshebrew.xml"_s;

// Three Greek entries out of number order; every label has a number, so sorting works.
const QByteArray sortable_greek =
    "<d>"
    "<entry><strongs>G100</strongs><greek translit=\"hadrótēs\"/></entry>"
    "<entry><strongs>G2</strongs><greek translit=\"Aarṓn\"/></entry>"
    "<entry><strongs>G10</strongs><greek translit=\"Iakṓb\"/></entry>"
    "</d>";

// Any name other than the Greek file's selects the Hebrew window, whose registered name is
// "BibleApp".
QString tool_of(const QString &file)
{
    return file == greek_file ? u"StrongsGreek"_s : u"BibleApp"_s;
}

// The lexicon file has to be in the fixture's directory before this call, since a window without a
// readable file isn't opened. Callers check the result before they use it.
LexiconWindow *open_lexicon(test::ToolWindowFixture &fixture, const QString &file)
{
    return fixture.open_as<LexiconWindow>(tool_of(file));
}

// Choosing the row is what makes the window show the entry. Of two rows with the same label the
// first is taken.
void select_label(LexiconWindow *window, const QString &label)
{
    auto *list = window->findChild<QListWidget *>(u"entry_list"_s);
    const QList<QListWidgetItem *> found = list->findItems(label, Qt::MatchExactly);
    // A failure here is recorded and leaves only this helper, not the test that called it; the
    // calling slot goes on with its next line.
    QVERIFY2(!found.isEmpty(), qPrintable(label));
    list->setCurrentItem(found.first());
}

// Looks for the type because the object name differs: "entry_view" in the Greek window,
// "passage_box" in the Hebrew one. It relies on the entry view being the first QTextEdit found.
QTextEdit *view_of(LexiconWindow *window)
{
    return window->findChild<QTextEdit *>();
}

// Setting the text starts no search by itself, so the click has to follow it.
void search_for(LexiconWindow *window, const QString &text)
{
    window->findChild<QLineEdit *>(u"search_input"_s)->setText(text);
    window->findChild<QPushButton *>(u"search_button"_s)->click();
}

} // namespace

// Each test builds its own ToolWindowFixture, puts a lexicon file into its directory and only then
// opens the window. Child widgets are found by object name, so renaming one in the window breaks
// these tests at run time and not when they are compiled.
class TestLexiconWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opens_with_its_entries_in_file_order_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("view_name");
        QTest::addColumn<QStringList>("labels");
        // Both G10 rows are listed: an opened window shows the labels as loaded, repeats included,
        // whereas a search lists each label once.
        QTest::newRow("Greek") << greek_file << u"Strong's Greek | Orvane"_s << u"entry_view"_s
                               << QStringList{u"G25 - agapáō"_s, u"not used"_s, u"G2"_s,
                                              u"G10 - agenealógētos"_s, u"G10 - agenealógētos"_s};
        QTest::newRow("Hebrew") << hebrew_file << u"Strong's Hebrew | Orvane"_s << u"passage_box"_s
                                << QStringList{u"H1 - 'âb"_s, u"H3 - 'êb"_s, u"H6 - "_s};
    }

    void opens_with_its_entries_in_file_order()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(QString, view_name);
        QFETCH(QStringList, labels);
        test::ToolWindowFixture fixture;
        // The fixture is stored under the name the window looks for, not under its own.
        QVERIFY(fixture.dir.copy_fixture(
            u"lexicon/"_s + (file == greek_file ? u"greek.xml"_s : u"hebrew.xml"_s), file));
        LexiconWindow *window = open_lexicon(fixture, file);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(window->size(), QSize(800, 600));
        QVERIFY(window->findChild<QTextEdit *>(view_name));
        QCOMPARE(window->shown_labels(), labels);
        // Opening a good file brings up no message.
        QVERIFY(fixture.dialogs.messages.isEmpty());
    }

    void declines_to_open_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes"); // empty: no file
        // Three rows for each of the two files, so both windows are held to the same behaviour.
        for (const QString &file : {greek_file, hebrew_file}) {
            QTest::addRow("%s missing", qPrintable(file)) << file << QByteArray();
            // Neither element is closed, so the document ends too early.
            QTest::addRow("%s not well-formed", qPrintable(file))
                << file << QByteArray("<d><entry>");
            QTest::addRow("%s invalid UTF-8", qPrintable(file))
                << file << QByteArray("<d>\xff</d>");
        }
    }

    void declines_to_open()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        test::ToolWindowFixture fixture;
        // Empty bytes stand for a missing file: nothing is written, which is a different case from
        // a file of length zero.
        if (!bytes.isEmpty())
            fixture.dir.write(file, bytes);
        // The refusal is silent. No window comes back, and the next line checks that no message
        // was shown either.
        QVERIFY(!fixture.open(tool_of(file)));
        QVERIFY(fixture.dialogs.messages.isEmpty());
    }

    void greek_entry_shown_with_its_heading()
    {
        test::ToolWindowFixture fixture;
        QVERIFY(fixture.dir.copy_fixture(u"lexicon/greek.xml"_s, greek_file));
        LexiconWindow *window = open_lexicon(fixture, greek_file);
        QVERIFY(window);
        select_label(window, u"G25 - agapáō"_s);
        QTextEdit *view = view_of(window);
        // Each line of the entry is a block of its own in the document, and toPlainText() puts a
        // line break between blocks.
        const QStringList lines = view->toPlainText().split(u'\n');
        QCOMPARE(lines.mid(0, 4), (QStringList{u"agapao"_s, QString(), u"Strongs: G25 - agapáō"_s,
                                               u"Greek: ἀγαπάω (agapáō)"_s}));
        // The first begin() gives the first block and the second its first fragment, whose format
        // is that of the heading text.
        const QTextCharFormat heading = view->document()->begin().begin().fragment().charFormat();
        QCOMPARE(heading.fontPointSize(), 20.0);
        QCOMPARE(heading.fontWeight(), int(QFont::Bold));
        // Block 1 is the blank line and has no fragment to ask, so the body format is read from
        // block 2, the "Strongs:" line.
        const QTextCharFormat body =
            view->document()->findBlockByNumber(2).begin().fragment().charFormat();
        QVERIFY(body.fontWeight() != int(QFont::Bold));
    }

    void search_runs_from_the_button_only()
    {
        test::ToolWindowFixture fixture;
        QVERIFY(fixture.dir.copy_fixture(u"lexicon/greek.xml"_s, greek_file));
        LexiconWindow *window = open_lexicon(fixture, greek_file);
        QVERIFY(window);
        auto *input = window->findChild<QLineEdit *>(u"search_input"_s);
        input->setText(u"agapao"_s);
        // The Return key must leave the list alone: all five rows, with the repeated G10, are
        // still there. Only the click narrows it to one.
        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(window->shown_labels().size(), 5);
        window->findChild<QPushButton *>(u"search_button"_s)->click();
        QCOMPARE(window->shown_labels(), QStringList{u"G25 - agapáō"_s});
    }

    void sorting_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QStringList>("labels");
        // The search for "aaron" leaves only G2 on show. Sorting goes back to the whole lexicon,
        // so all three entries return, in the order 100, 10, 2.
        QTest::newRow("Greek: all entries, whatever was searched")
            << greek_file << u"aaron"_s << QStringList{u"DESC"_s}
            << QStringList{u"G100 - hadrótēs"_s, u"G10 - Iakṓb"_s, u"G2 - Aarṓn"_s};
        // The box already stands on "ASC" when the window opens. Setting the same text changes
        // nothing, no sort runs and the file order 100, 2, 10 stays.
        QTest::newRow("Greek: the entry already chosen changes nothing")
            << greek_file << QString() << QStringList{u"ASC"_s}
            << QStringList{u"G100 - hadrótēs"_s, u"G2 - Aarṓn"_s, u"G10 - Iakṓb"_s};
        // "Random" comes first so that "ASC" is a real change and sorts. As text, G10 and G100
        // would come before G2.
        QTest::newRow("Greek: ascending by number, not by text")
            << greek_file << QString() << QStringList{u"Random"_s, u"ASC"_s}
            << QStringList{u"G2 - Aarṓn"_s, u"G10 - Iakṓb"_s, u"G100 - hadrótēs"_s};
        // The search drops H6, and sorting doesn't bring it back; the Greek window differs here,
        // as the first row shows.
        QTest::newRow("Hebrew: only the rows shown")
            << hebrew_file << u"e"_s << QStringList{u"DESC"_s}
            << QStringList{u"H3 - 'êb"_s, u"H1 - 'âb"_s};
    }

    void sorting()
    {
        QFETCH(QString, file);
        QFETCH(QString, search);
        QFETCH(QStringList, choices);
        QFETCH(QStringList, labels);
        test::ToolWindowFixture fixture;
        // greek.xml has the label "not used", which refuses every sort by number, so the Greek
        // rows need a file of their own.
        if (file == greek_file)
            fixture.dir.write(file, sortable_greek);
        else
            QVERIFY(fixture.dir.copy_fixture(u"lexicon/hebrew.xml"_s, file));
        LexiconWindow *window = open_lexicon(fixture, file);
        QVERIFY(window);
        if (!search.isEmpty())
            search_for(window, search);
        // The choices are made one after another in the same window, and only the list after the
        // last one is compared.
        for (const QString &choice : choices)
            window->findChild<QComboBox *>(u"sort_combo"_s)->setCurrentText(choice);
        QCOMPARE(window->shown_labels(), labels);
    }

    void a_label_without_number_leaves_the_list_unsorted()
    {
        test::ToolWindowFixture fixture;
        QVERIFY(fixture.dir.copy_fixture(u"lexicon/greek.xml"_s, greek_file));
        LexiconWindow *window = open_lexicon(fixture, greek_file);
        QVERIFY(window);
        // The label "not used" has no number. The list must then stay as it was, neither emptied
        // nor partly sorted.
        const QStringList before = window->shown_labels();
        window->findChild<QComboBox *>(u"sort_combo"_s)->setCurrentText(u"DESC"_s);
        QCOMPARE(window->shown_labels(), before);
    }

    void text_size_stops_at_its_limits()
    {
        test::ToolWindowFixture fixture;
        QVERIFY(fixture.dir.copy_fixture(u"lexicon/hebrew.xml"_s, hebrew_file));
        LexiconWindow *window = open_lexicon(fixture, hebrew_file);
        QVERIFY(window);
        auto *larger = window->findChild<QAbstractButton *>(u"increase_font_btn"_s);
        auto *smaller = window->findChild<QAbstractButton *>(u"decrease_font_btn"_s);
        // More clicks than are needed to reach the upper limit; those beyond it must have no
        // effect.
        for (int i = 0; i < 8; ++i)
            larger->click();
        QCOMPARE(window->text_actions().font_size, 24);
        // The size is checked in two places: the stored number and the style sheet that applies it
        // to the view.
        QVERIFY(view_of(window)->styleSheet().contains(u"font-size: 24px"_s));
        // Ten clicks have to cover the 14 pixels from 24 down to 10, so each step is more than one
        // pixel.
        for (int i = 0; i < 10; ++i)
            smaller->click();
        QCOMPARE(window->text_actions().font_size, 10);
        QVERIFY(view_of(window)->styleSheet().contains(u"font-size: 10px"_s));
    }

    void theme_drop_down_sets_and_follows_the_theme()
    {
        test::ToolWindowFixture fixture;
        QVERIFY(fixture.dir.copy_fixture(u"lexicon/greek.xml"_s, greek_file));
        LexiconWindow *window = open_lexicon(fixture, greek_file);
        QVERIFY(window);
        auto *themes = window->findChild<QComboBox *>(u"theme_combo"_s);
        // The box lists display names while the manager works with keys such as "dark", so the
        // name is looked up from the key.
        themes->setCurrentText(theme_display_name(u"dark"_s));
        QCOMPARE(theme_manager().get_current_theme(), u"dark"_s);
        // Now the other direction: the theme is changed outside the window and the box has to
        // follow.
        theme_manager().set_theme(u"royal_blue"_s);
        QCOMPARE(themes->currentText(), theme_display_name(u"royal_blue"_s));
        // The box changing its own text must not set another theme in turn.
        QCOMPARE(theme_manager().get_current_theme(), u"royal_blue"_s);
    }

    void text_actions_work_on_the_entry_view()
    {
        test::ToolWindowFixture fixture;
        QVERIFY(fixture.dir.copy_fixture(u"lexicon/hebrew.xml"_s, hebrew_file));
        LexiconWindow *window = open_lexicon(fixture, hebrew_file);
        QVERIFY(window);
        // The menu belongs to the caller, who deletes it below. The action texts are copied first
        // because the actions go with the menu.
        QMenu *menu = window->text_actions().build_context_menu();
        QStringList entries;
        for (const QAction *action : menu->actions())
            entries.append(action->text());
        delete menu;
        QCOMPARE(entries, (QStringList{u"Copy Text"_s, u"Read Aloud"_s, u"Add to Notes"_s}));

        // No entry has been chosen yet, so there is nothing to save, and a message says so.
        window->save_to_txt();
        QCOMPARE(fixture.dialogs.last().title, u"No Text Selected"_s);
        select_label(window, u"H1 - 'âb"_s);
        // The path is queued before the call, because the fixture's dialogs take their answer from
        // this list when the window asks for a file name.
        fixture.dialogs.file_answers << fixture.dir.file(u"entry.txt"_s);
        window->save_to_txt();
        QCOMPARE(fixture.dialogs.last().title, u"Save Successful"_s);
        // The saved text keeps the line breaks of the view, with the first item directly below
        // "Items:".
        QVERIFY(
            QString::fromUtf8(fixture.dir.read(u"entry.txt"_s)).contains(u"Items:\n1) chief"_s));
    }

    void real_entries_as_the_user_sees_them_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("G25") << greek_file << u"G25 - agapáō"_s
                             << u"agapao\n\nStrongs: G25 - agapáō\nGreek: ἀγαπάω (agapáō)\n"
                                "Pronunciation: ag-ap-ah'-o\nStrongs Definition: perhaps from ἄγαν "
                                "ágan (much) [or compare H5689]; to love (in a social or moral "
                                "sense)\nKJV Definition: (be-)love(-ed). Compare G5368.\n"_s;
        // "Morph:" has no value and still has its line. The line break and the blanks after "H433"
        // are expected in the exegesis, so white space from the file isn't tidied. The five items
        // are the parts of the translation between its commas, without the final full stop.
        QTest::newRow("H430")
            << hebrew_file << u"H430 - 'ĕlôhîym"_s
            << u"\n'ĕlôhîym\n\nH430 - 'ĕlôhîym\nPronunciation: el-o-heem'\nTransliteration: "
               "'ĕlôhîym\nLemma: אלהים\nMorph: \nExegesis: Plural of H433\n        \nExplanation: "
               "gods in the ordinary sense; but specifically used (in the plural thus, especially "
               "with the article) of the supreme God; occasionally applied by way of deference to "
               "magistrates; and sometimes as a superlative\nTranslation: angels, X exceeding, God "
               "(gods) (-dess, -ly) X (very) great, judges, X mighty.\nItems:\n1) angels\n2) X "
               "exceeding\n3) God (gods) (-dess, -ly) X (very) great\n4) judges\n5) X mighty\n\n"_s;
    }

    void real_entries_as_the_user_sees_them()
    {
        QFETCH(QString, file);
        QFETCH(QString, label);
        QFETCH(QString, text);
        test::ToolWindowFixture fixture;
        // The environment variable has to name a directory holding both full lexicon files. If it
        // is unset or a file is missing, the copy fails and the test with it.
        QVERIFY(QFile::copy(QDir(qEnvironmentVariable("ORVANE_TEST_DATA_DIR")).filePath(file),
                            fixture.dir.file(file)));
        LexiconWindow *window = open_lexicon(fixture, file);
        QVERIFY(window);
        // The counts belong to these particular files and have to be updated when the data is
        // replaced.
        QCOMPARE(window->shown_labels().size(), file == greek_file ? 5523 : 8675);
        select_label(window, label);
        QCOMPARE(view_of(window)->toPlainText(), text);
    }
};

// The windows are widgets, so this program needs a full application object, unlike the tests of
// the lexicon data.
QTEST_MAIN(TestLexiconWindows)
#include "test_lexicon_windows.moc"
