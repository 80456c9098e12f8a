/*
 * Drives the memorization trainer's window through its real buttons, card list and add dialog,
 * then checks what the window shows and what read_cards() returns afterwards. Each test builds its
 * own TrainerFixture, puts any cards it needs into the store or the raw file, and only then opens
 * the window. A dialog is modal, so its answer has to be queued before the click that opens it.
 * Several tests change the store while the window is open, to show that a later save from the
 * window merges with it.
 */
#include "records/card_store.h"
#include "records/widgets/memorization_trainer.h"
#include "tool_window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every lookup goes through `window`, which is null until open_trainer() has run, so a test opens
// the trainer before it clicks, selects or reads rows.
struct TrainerFixture : ToolWindowFixture
{
    QStringList opened;
    QStringList tools_opened;
    MemorizationTrainer *window = nullptr;

    MemorizationTrainer *open_trainer(const QString &version = {})
    {
        ToolContext context;
        context.version = version;
        context.open_reference = [this](const QString &reference) {
            opened.append(reference);
        };
        // Only the name is recorded. The null result tells the trainer that no window was opened.
        context.open_tool = [this](const QString &tool) -> QWidget * {
            tools_opened.append(tool);
            return nullptr;
        };
        window = open_as<MemorizationTrainer>(u"MemorizationTrainer"_s, context);
        return window;
    }
    template<typename W> W *child(const char *name) const
    {
        // findChild() gives null when the name or the widget type does not match, and the callers
        // dereference the result unchecked. Renaming an object in the trainer therefore crashes
        // these tests instead of failing a comparison.
        return window->findChild<W *>(QString::fromLatin1(name));
    }
    void click(const char *button) const
    {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    QStringList rows() const
    {
        QStringList all;
        const auto *list = child<QListWidget>("card_list");
        for (int i = 0; i < list->count(); ++i)
            all.append(list->item(i)->text());
        return all;
    }
    void select(int row) const { child<QListWidget>("card_list")->setCurrentRow(row); }
    QString shown_text() const { return child<QTextEdit>("text_view")->toPlainText(); }

    // Fills the add dialog the next action opens and presses "Add".
    void answer_dialog(const QString &reference, const QString &text)
    {
        // The dialog runs its own event loop inside the click that opens it, so the click does not
        // return until the dialog closes. A zero timer set beforehand fires in that inner loop.
        // The strings are captured by copy because answer_dialog() has returned by then. QVERIFY
        // leaves only the lambda: a missing dialog records a failure, but the test function goes
        // on.
        QTimer::singleShot(0, window, [=] {
            auto *dialog = qobject_cast<AddCardDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<QLineEdit *>(u"reference_input"_s)->setText(reference);
            dialog->findChild<QPlainTextEdit *>(u"text_input"_s)->setPlainText(text);
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"add_button"_s), Qt::LeftButton);
        });
    }
};

QString in_days(int days)
{
    // ISO text is the form in which both `next_due` and the list rows carry the date, so expected
    // values compare as plain strings.
    return QDate::currentDate().addDays(days).toString(Qt::ISODate);
}

} // namespace

class TestMemorizationTrainer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with add_card() by the _data suffix and runs add_card() once for each
    // row.
    void add_card_data();
    void add_card();
    void show_and_hide();
    void ratings_follow_the_same_card();
    void delete_removes_every_equal_card();
    void reader_and_player();
    void cards_added_by_the_reader_are_kept();
    void damaged_card_file();
    void labels_read_in_every_theme();
};

void TestMemorizationTrainer::add_card_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("chosen"); // chosen after opening, as if its file went meanwhile
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // the card's text; empty: refused
    QTest::addColumn<QString>("warning");
    QTest::newRow("auto-fill, singular book, stored as typed")
        << QString() << QString() << u" psalm 23:1 "_s << QString()
        << u"The LORD is my shepherd; I shall not want."_s << QString();
    QTest::newRow("typed text wins") << QString() << QString() << u"John 3:16"_s << u" For God so loved "_s
                                     << u"For God so loved"_s << QString();
    // Text is supplied here, so the refusal can come only from the reference.
    QTest::newRow("a chapter is no verse") << QString() << QString() << u"John 3"_s << u"text"_s << QString()
                                           << u"Please enter a valid verse reference."_s;
    // This reference has the form of a verse and gets past the first check. It fails later, when
    // the empty text makes the trainer look the verse up, hence the different warning.
    QTest::newRow("verse not in the version") << QString() << QString() << u"John 21:25"_s << QString()
                                              << QString() << u"Verse not found for auto-fill."_s;
    // The reader's version is not installed here: the trainer opens on one that is.
    QTest::newRow("opens on an installed version")
        << u"WEB"_s << QString() << u"John 3:16"_s << QString()
        << u"For God so loved the world, that he gave his only begotten Son."_s << QString();
    QTest::newRow("version without a file says it is not installed")
        << QString() << u"NET"_s << u"John 3:16"_s << QString() << QString()
        << u"NET is not installed. Add NET.json to the program's folder to read this version."_s;
}

// An empty `typed` asks for the text of the chosen version, while typed text is stored trimmed.
// The reference is trimmed too but keeps its letters: " psalm 23:1 " is stored as "psalm 23:1".
void TestMemorizationTrainer::add_card()
{
    QFETCH(QString, version);
    QFETCH(QString, chosen);
    QFETCH(QString, reference);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, warning);
    TrainerFixture fx;
    // The version file has to be there before the window opens, as the trainer chooses its first
    // version then. Every row expects KJV at that point, also the one that asks for WEB.
    QVERIFY(fx.dir.copy_fixture(u"reader/kjv.json"_s, u"KJV.json"_s));
    QVERIFY(fx.open_trainer(version));
    auto *versions = fx.child<QComboBox>("version_combo");
    QCOMPARE(versions->currentText(), u"KJV"_s);
    if (!chosen.isEmpty())
        versions->setCurrentText(chosen);
    fx.answer_dialog(reference, typed);
    fx.click("add_button");
    if (stored.isEmpty()) {
        QCOMPARE(fx.dialogs.last().kind, u"warning"_s);
        QCOMPARE(fx.dialogs.last().text, warning);
        // A refused card must not even create the file.
        QVERIFY(!fx.dir.exists(u"memorization_cards.json"_s));
        return;
    }
    QVERIFY(fx.dialogs.messages.isEmpty());
    const std::vector<Card> cards = read_cards();
    QCOMPARE(cards.size(), std::size_t(1));
    QCOMPARE(cards[0].reference, reference.trimmed());
    QCOMPARE(cards[0].text, stored);
    // A card just added is due at once.
    QCOMPARE(fx.rows(), QStringList{reference.trimmed() + u" (due)"_s});
}

void TestMemorizationTrainer::show_and_hide()
{
    TrainerFixture fx;
    QVERIFY(add_memorization_cards({make_card(u"John 1:1"_s, u"In the beginning was the Word"_s)})
                .ok());
    fx.open_trainer();
    fx.click("toggle_button"); // nothing selected: nothing happens
    QCOMPARE(fx.shown_text(), QString());
    // Selecting a card shows its reference but keeps the text hidden until the button is pressed.
    fx.select(0);
    QCOMPARE(fx.child<QLabel>("reference_label")->text(), u"Reference: John 1:1"_s);
    QCOMPARE(fx.shown_text(), u"Text hidden. Click Show Text."_s);
    fx.click("toggle_button");
    QCOMPARE(fx.shown_text(), u"In the beginning was the Word"_s);
    QCOMPARE(fx.child<QPushButton>("toggle_button")->text(), u"Hide Text"_s);
    QVERIFY(fx.window->revealed());
    fx.click("toggle_button");
    QCOMPARE(fx.shown_text(), u"Text hidden. Click Show Text."_s);
    QCOMPARE(fx.child<QPushButton>("toggle_button")->text(), u"Show Text"_s);
}

// Traces one card's interval through the buttons: it starts at 1 day, Good doubles it to 2 and
// then 4, Easy triples that to 12, and Again puts it back to 1. Each step reads the store again,
// so it also proves that the rating was saved.
void TestMemorizationTrainer::ratings_follow_the_same_card()
{
    TrainerFixture fx;
    QVERIFY(
        add_memorization_cards({make_card(u"John 1:1"_s, u"a"_s), make_card(u"Mark 1:1"_s, u"b"_s)})
            .ok());
    fx.open_trainer();
    fx.select(1);
    fx.click("good_button");
    // The list is rebuilt without a selection, but the card stays the one rated.
    QCOMPARE(fx.rows(),
             (QStringList{u"John 1:1 (due)"_s, u"Mark 1:1 (next "_s + in_days(2) + u")"_s}));
    QCOMPARE(fx.child<QLabel>("reference_label")->text(), u"Reference:"_s);
    fx.click("good_button");
    QCOMPARE(read_cards()[1].interval_days, 4);
    QCOMPARE(read_cards()[1].next_due, in_days(4));
    QVERIFY(!read_cards()[1].last_review.isEmpty());
    fx.click("easy_button");
    QCOMPARE(read_cards()[1].interval_days, 12);
    fx.click("again_button");
    QCOMPARE(read_cards()[1].interval_days, 1);
    QCOMPARE(fx.rows().value(1), u"Mark 1:1 (next "_s + in_days(1) + u")"_s);
    QCOMPARE(read_cards()[0].interval_days, 1); // the other card untouched
}

void TestMemorizationTrainer::delete_removes_every_equal_card()
{
    TrainerFixture fx;
    // Written raw to get two records equal in every field, and one without interval or dates,
    // which must still load and count as due.
    fx.dir.write(
        u"memorization_cards.json"_s,
        R"([{"reference": "John 1:1", "text": "a", "interval_days": 1, "next_due": "2024-01-01", "last_review": ""},
                     {"reference": "Mark 1:1", "text": "b"},
                     {"reference": "John 1:1", "text": "a", "interval_days": 1, "next_due": "2024-01-01", "last_review": ""}])");
    fx.open_trainer();
    QCOMPARE(fx.rows(),
             (QStringList{u"John 1:1 (due)"_s, u"Mark 1:1 (due)"_s, u"John 1:1 (due)"_s}));
    fx.click("delete_button"); // no current row: nothing asked
    QVERIFY(fx.dialogs.messages.isEmpty());
    // The last row is deleted, yet the first must go as well, because cards are matched by their
    // content and not by their position.
    fx.select(2);
    fx.dialogs.question_answers = {true};
    fx.click("delete_button");
    QCOMPARE(fx.dialogs.last().title, u"Delete"_s);
    QCOMPARE(fx.dialogs.last().text, u"Delete this card?"_s);
    QCOMPARE(fx.rows(), QStringList{u"Mark 1:1 (due)"_s});
}

void TestMemorizationTrainer::reader_and_player()
{
    TrainerFixture fx;
    QVERIFY(add_memorization_cards({make_card(u"John 1:1"_s, u"a"_s)}).ok());
    fx.open_trainer();
    fx.click("open_reader_button");
    // Without a selected card there is no reference to pass on, so the callback must not be
    // called.
    QVERIFY(fx.opened.isEmpty());
    fx.select(0);
    fx.click("open_reader_button");
    QCOMPARE(fx.opened, QStringList{u"John 1:1"_s});
    fx.click("open_mp3_button");
    QCOMPARE(fx.tools_opened, QStringList{u"BibleMediaPlayer"_s});
}

void TestMemorizationTrainer::cards_added_by_the_reader_are_kept()
{
    TrainerFixture fx;
    QVERIFY(add_memorization_cards({make_card(u"John 1:1"_s, u"a"_s)}).ok());
    QVERIFY(fx.dir.copy_fixture(u"reader/kjv.json"_s, u"KJV.json"_s));
    fx.open_trainer();
    // The window has already loaded its cards and does not know this one. A save that wrote only
    // the window's own list would drop it.
    QVERIFY(add_memorization_cards({make_card(u"Genesis 1:1"_s, u"b"_s)}).ok()); // the reader
    fx.select(0);
    fx.click("easy_button");
    fx.answer_dialog(u"John 3:16"_s, QString());
    fx.click("add_button");
    QStringList references;
    for (const Card &card : read_cards())
        references << card.reference;
    // The card from outside keeps its place before the one added later, and the rating of the
    // first card (1 day tripled to 3) survives the second save.
    QCOMPARE(references, (QStringList{u"John 1:1"_s, u"Genesis 1:1"_s, u"John 3:16"_s}));
    QCOMPARE(read_cards()[0].interval_days, 3);
    QCOMPARE(fx.rows().size(), 3);
}

void TestMemorizationTrainer::damaged_card_file()
{
    TrainerFixture fx;
    // JSON cut off in the middle of a record. Opening shows an empty list without a message; the
    // damaged file is moved aside, and the user told, only when the first save needs its place.
    fx.dir.write(u"memorization_cards.json"_s, "[{\"reference\": ");
    fx.open_trainer();
    QVERIFY(fx.rows().isEmpty());
    QVERIFY(fx.dialogs.messages.isEmpty());
    fx.answer_dialog(u"John 1:1"_s, u"In the beginning"_s);
    fx.click("add_button");
    QCOMPARE(fx.dialogs.messages.size(), 1);
    QCOMPARE(fx.dialogs.last().title, u"File Kept Aside"_s);
    QCOMPARE(QDir(fx.dir.path()).entryList({u"memorization_cards.json.corrupt-*"_s}).size(), 1);
    QCOMPARE(fx.rows(), QStringList{u"John 1:1 (due)"_s});
}

void TestMemorizationTrainer::labels_read_in_every_theme()
{
    TrainerFixture fx;
    QVERIFY(fx.open_trainer());
    // The helper returns the labels it finds faint, so an empty list passes and a failure names
    // them.
    const QStringList faint = faint_labels_in_every_theme(fx.window);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(u", "_s)));
}

// Widgets need a QApplication, which QTEST_MAIN creates in a program built with Qt Widgets.
QTEST_MAIN(TestMemorizationTrainer)
#include "test_memorization_trainer.moc"
