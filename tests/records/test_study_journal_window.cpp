/*
 * Works the study journal window by filling its fields and pressing its buttons, then compares the
 * journal file with the list on screen. Each test has its own directory; some put a journal file
 * there before the window opens, because the window reads it on opening. What matters throughout
 * is which entry is being edited: selecting a row or saving sets it, and the next save or delete
 * applies to it. Dialogs are recorded, and the questions they ask are answered from the test.
 */
#include "records/widgets/study_journal.h"
#include "tool_window_fixture.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// open_journal() must come first: it sets `window`, which the helpers below use without checking
// it. `opened` records the references the window passes on, through a callback that points back to
// this fixture.
struct JournalFixture : ToolWindowFixture
{
    QStringList opened;
    StudyJournal *window = nullptr;

    StudyJournal *open_journal()
    {
        ToolContext context;
        context.open_reference = [this](const QString &reference) {
            opened.append(reference);
        };
        window = open_as<StudyJournal>(u"StudyJournal"_s, context);
        return window;
    }

    // Finds a widget by its object name, so these names must agree with those the window sets.
    template<typename W> W *child(const char *name) const
    {
        return window->findChild<W *>(QString::fromLatin1(name));
    }
    void click(const char *button) const
    {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    // setText replaces the whole content and emits textChanged but not textEdited, so a window
    // that listened only to the latter would not notice.
    void type(const char *field, const QString &text) const
    {
        child<QLineEdit>(field)->setText(text);
    }
    // The rows as displayed, in the form "date - title", from top to bottom.
    QStringList listed() const
    {
        QStringList rows;
        const auto *list = child<QListWidget>("entry_list");
        for (int i = 0; i < list->count(); ++i)
            rows.append(list->item(i)->text());
        return rows;
    }
};

} // namespace

class TestStudyJournalWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saving_twice_gives_one_entry();
    void editing_a_listed_entry();
    void invalid_first_reference_is_refused();
    void open_reference_data();
    void open_reference();
    void search_lists_and_clears();
    void deleting_the_only_entry();
    void entries_added_elsewhere_survive_a_save();
};

void TestStudyJournalWindow::saving_twice_gives_one_entry()
{
    JournalFixture fx;
    fx.open_journal();
    QCOMPARE(fx.window->windowTitle(), u"Study Journal and Devotionals"_s);
    QCOMPARE(fx.child<QDateEdit>("date_edit")->date(), QDate::currentDate());
    fx.click("new_button");
    fx.child<QDateEdit>("date_edit")->setDate(QDate(2024, 3, 5));
    // The title is still blank at the first save, which is accepted; only the first reference has
    // to be valid.
    fx.type("references_edit", u"John 3:16, Rom 8:28"_s);
    fx.click("save_button");
    fx.type("title_edit", u"  Love  "_s);
    // The first save made the entry the one being edited, so this one updates it. Without that
    // link the file would hold two entries, one of them without a title.
    fx.click("save_button");
    QCOMPARE(read_journal().size(), size_t(1));
    // Spaces around the title are dropped on saving.
    QCOMPARE(read_journal()[0].title, u"Love"_s);
    QCOMPARE(fx.listed(), QStringList{u"2024-03-05 - Love"_s});
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestStudyJournalWindow::editing_a_listed_entry()
{
    JournalFixture fx;
    fx.dir.write(journal_file_name(), R"([{"date": "2023-05-06", "title": "old", "body": "b"},
                                          {"title": "no date", "references": "Psalm 23"}])");
    fx.open_journal();
    // A missing date is shown as empty text in front of the separator, so the second row begins
    // with a space.
    QCOMPARE(fx.listed(), (QStringList{u"2023-05-06 - old"_s, u" - no date"_s}));
    auto *list = fx.child<QListWidget>("entry_list");
    // Selecting a row loads that entry into the fields and makes it the one that save and delete
    // work on.
    list->setCurrentRow(0);
    QCOMPARE(fx.child<QDateEdit>("date_edit")->date(), QDate(2023, 5, 6));
    QCOMPARE(fx.child<QTextEdit>("body_edit")->toPlainText(), u"b"_s);
    // An entry without a date leaves the date field as it was.
    list->setCurrentRow(1);
    QCOMPARE(fx.child<QDateEdit>("date_edit")->date(), QDate(2023, 5, 6));
    QCOMPARE(fx.child<QLineEdit>("references_edit")->text(), u"Psalm 23"_s);

    fx.type("title_edit", u"dated now"_s);
    // The date field still shows 6 May 2023 from the entry selected before, so saving gives this
    // undated entry that date.
    fx.click("save_button");
    const std::vector<JournalEntry> stored = read_journal();
    QCOMPARE(stored.size(), size_t(2));
    // The entry is replaced at its own place: there are still two, and the first is untouched.
    QCOMPARE(stored[0].title, u"old"_s);
    QCOMPARE(stored[1].title, u"dated now"_s);
    QCOMPARE(stored[1].date, u"2023-05-06"_s);
    // The rebuilt list has no selection; the entry is still the one being edited.
    QCOMPARE(list->currentRow(), -1);
    // Saving rebuilds the list, which clears the selection. The edited entry must be remembered
    // apart from the current row, or the next save would add a new one.
    QVERIFY(fx.window->current());
}

void TestStudyJournalWindow::invalid_first_reference_is_refused()
{
    JournalFixture fx;
    fx.open_journal();
    // A book without a chapter is not a valid reference. An empty field is fine, as other tests
    // save without any reference.
    fx.type("references_edit", u"Genesis"_s);
    fx.click("save_button");
    QCOMPARE(fx.dialogs.last().kind, u"warning"_s);
    QCOMPARE(fx.dialogs.last().title, u"Invalid Reference"_s);
    QCOMPARE(fx.dialogs.last().text, u"Please enter a valid reference."_s);
    // The check comes before writing, so not even an empty journal file is created.
    QVERIFY(!fx.dir.exists(journal_file_name()));
}

void TestStudyJournalWindow::open_reference_data()
{
    QTest::addColumn<QString>("references");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<bool>("warned");
    QTest::newRow("first of a list")
        << u"John 3:16, Rom 8:28"_s << QStringList{u"John 3:16"_s} << false;
    // Split at the commas this gives an empty piece, a blank one and "John 3". The first piece
    // with content counts.
    QTest::newRow("empty pieces first") << u", ,John 3"_s << QStringList{u"John 3"_s} << false;
    QTest::newRow("a book alone") << u"Genesis"_s << QStringList() << true;
    // With nothing to open the button stays silent; a warning is given only for text that is no
    // reference.
    QTest::newRow("nothing") << QString() << QStringList() << false;
}

void TestStudyJournalWindow::open_reference()
{
    QFETCH(QString, references);
    QFETCH(QStringList, opened);
    QFETCH(bool, warned);
    JournalFixture fx;
    fx.open_journal();
    // What the field holds now counts, saved or not.
    fx.type("references_edit", references);
    fx.click("open_button");
    QCOMPARE(fx.opened, opened);
    // Exactly one warning where one is due, and none beside a reference that was opened.
    QCOMPARE(fx.dialogs.messages.size(), warned ? 1 : 0);
}

void TestStudyJournalWindow::search_lists_and_clears()
{
    JournalFixture fx;
    fx.dir.write(journal_file_name(), R"([
        {"date": "2024-01-01", "title": "Shepherd", "references": "Psalm 23", "tags": "", "body": ""},
        {"date": "2024-01-02", "title": "Grace", "references": "", "tags": "devotion", "body": ""}])");
    fx.open_journal();
    // Matches the tag "devotion" of the second entry: spaces around the search text and the case
    // of letters are ignored. The list follows the field as it changes, without a button.
    fx.child<QLineEdit>("search_edit")->setText(u"  DEVOTION "_s);
    QCOMPARE(fx.listed(), QStringList{u"2024-01-02 - Grace"_s});
    // An empty search shows all entries again, so filtering only affects the view.
    fx.child<QLineEdit>("search_edit")->clear();
    QCOMPARE(fx.listed().size(), 2);
}

void TestStudyJournalWindow::deleting_the_only_entry()
{
    JournalFixture fx;
    fx.dir.write(
        journal_file_name(),
        R"([{"date": "2024-01-01", "title": "t", "references": "", "tags": "", "body": "x"}])");
    fx.open_journal();
    fx.child<QListWidget>("entry_list")->setCurrentRow(0);
    // The answer given to the next question: "no" must leave the entry in the file.
    fx.dialogs.question_answers = {false};
    fx.click("delete_button");
    QCOMPARE(read_journal().size(), size_t(1));
    fx.dialogs.question_answers = {true};
    fx.click("delete_button");
    QCOMPARE(fx.dialogs.last().title, u"Delete"_s);
    QCOMPARE(fx.dialogs.last().text, u"Delete this entry?"_s);
    // Deleting the last entry leaves an empty array, not an absent file.
    QCOMPARE(fx.dir.read(journal_file_name()), QByteArray("[]"));
    QVERIFY(fx.listed().isEmpty());
    // The fields go back to the state of a new entry, dated today, so nothing of the deleted text
    // can be saved again by accident.
    QVERIFY(fx.child<QLineEdit>("title_edit")->text().isEmpty());
    QCOMPARE(fx.child<QDateEdit>("date_edit")->date(), QDate::currentDate());
    // With no entry being edited, delete does nothing.
    fx.dialogs.clear();
    // Not even the question is asked, since the deletion also ended the editing.
    fx.click("delete_button");
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestStudyJournalWindow::entries_added_elsewhere_survive_a_save()
{
    JournalFixture fx;
    fx.open_journal();
    // Another journal window saved an entry after this one read the file.
    std::vector<JournalEntry> scratch;
    QVERIFY(modify_journal(
                [](std::vector<JournalEntry> &list) {
                    list.push_back(
                        make_journal_entry(QDate(2024, 1, 1), u"elsewhere"_s, {}, {}, {}));
                    return 1;
                },
                scratch)
                .ok());
    fx.type("title_edit", u"here"_s);
    // The save has to work on the file as it is now. Writing back the list read on opening, which
    // was empty, would wipe out the entry added since.
    fx.click("save_button");
    const std::vector<JournalEntry> stored = read_journal();
    QCOMPARE(stored.size(), size_t(2));
    QCOMPARE(stored[0].title, u"elsewhere"_s);
    QCOMPARE(stored[1].title, u"here"_s);
    // After the save the window lists the other window's entry too, not just its own.
    QCOMPARE(fx.listed().size(), 2);
}

// The journal consists of widgets, so the tests run under a full GUI application.
QTEST_MAIN(TestStudyJournalWindow)
#include "test_study_journal_window.moc"
