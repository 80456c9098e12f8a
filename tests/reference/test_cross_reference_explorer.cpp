// The Cross Reference Explorer, opened through the registry with a recording reader callback.

#include "reference/cross_reference_explorer.h"
#include "tool_window_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextEdit>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// Ruth 1 and 2; "famine" and "land" are the named verse's keywords.
const QByteArray ruth = R"({"verses": [
 {"book_name": "Ruth", "chapter": 1, "verse": 1, "text": "there was a famine in the land"},
 {"book_name": "Ruth", "chapter": 1, "verse": 2, "text": "the land of Moab"},
 {"book_name": "Ruth", "chapter": 2, "verse": 1, "text": "famine  and\nland alike"},
 {"book_name": "Ruth", "chapter": 2, "verse": 2, "text": "and so it was"}
]})";

// One opened explorer with its temporary folder and a record of what it asked the reader to open.
// The callback keeps a pointer to this object, so an Explorer has to stay where it was
// constructed; the tests hold it as a local variable.
struct Explorer
{
    test::ToolWindowFixture fixture;
    QStringList opened;
    CrossReferenceExplorer *window = nullptr;

    explicit Explorer(const QString &version = u"KJV"_s)
    {
        // The verses are written before the window is opened, so they are in place whenever the
        // explorer reads its version.
        fixture.dir.write(u"KJV.json"_s, ruth);
        fixture.dir.write(u"polugdanska.json"_s, ruth);
        ToolContext context;
        context.open_reference = [this](const QString &reference) {
            opened.append(reference);
        };
        context.version = version;
        window = fixture.open_as<CrossReferenceExplorer>(u"CrossReferenceExplorer"_s, context);
    }

    QListWidget *results() const { return window->findChild<QListWidget *>(u"results"_s); }
    QString preview() const { return window->findChild<QTextEdit *>(u"preview"_s)->toPlainText(); }
    QStringList rows() const
    {
        QStringList texts;
        for (int i = 0; i < results()->count(); ++i)
            texts.append(results()->item(i)->text());
        return texts;
    }
    // Works the window as a user does, by typing into the field and pressing Return, so the
    // connection from the key to the search is tested too.
    void search(const QString &reference)
    {
        auto *input = window->findChild<QLineEdit *>(u"reference_input"_s);
        input->setText(reference);
        QTest::keyClick(input, Qt::Key_Return);
    }
};

} // namespace

class TestCrossReferenceExplorer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lists_previews_and_opens_related_verses()
    {
        Explorer explorer;
        QVERIFY(explorer.window);
        QCOMPARE(explorer.window->windowTitle(), u"Cross Reference Explorer"_s);
        // Spaces around the reference and the case of the book do not matter, and of the range
        // only the first verse is looked up. Ruth 1:2 lies inside the range and is still listed as
        // a result.
        explorer.search(u"  ruth 1:1-3 "_s);
        // Ruth 2:1 shares "famine" and "land" and comes before 1:2, which shares only "land"; 2:2
        // shares neither and is absent. The row shows the text with its white space made single.
        QCOMPARE(explorer.rows(), (QStringList{u"Ruth 2:1 - famine and land alike"_s,
                                               u"Ruth 1:2 - the land of Moab"_s}));
        explorer.results()->setCurrentRow(0);
        // The preview, unlike the row, keeps the double space and the line break of the verse.
        QCOMPARE(explorer.preview(), u"Ruth 2:1\n\nfamine  and\nland alike"_s);
        // Only the reference goes to the reader, without the snippet that follows it in the row.
        explorer.window->open_selected_reference();
        QCOMPARE(explorer.opened, QStringList{u"Ruth 2:1"_s});
    }

    void notes_references_stand_above_the_ranking()
    {
        Explorer explorer;
        // The notes are written after the window has opened, and the search below still finds
        // them, so they are not fixed at the opening.
        explorer.fixture.dir.write(
            u"KJV_marks.json"_s,
            R"({"marks": [{"book_name": "Ruth", "chapter": 1, "verse": 1, "notes": [
                {"at": 3, "text": "Ruth 2:1", "references": ["Ruth 2:1"]},
                {"at": 9, "text": "Or, bread"}]}]})");
        QVERIFY(QDir(explorer.fixture.dir.path()).mkpath(u"commentaries/Scofield"_s));
        // Of these references "Ruth 2:1" repeats the one in the KJV notes and is dropped, "Ruth 1"
        // stays as a whole chapter, and "Ruth 9:1" and "Ruth 2:7" are not among the four verses.
        // "Ruth 2:2" belongs to the notes on verse 2 and so has no part in a search for verse 1.
        explorer.fixture.dir.write(
            u"commentaries/Scofield/marks.json"_s,
            R"({"marks": [{"book_name": "Ruth", "chapter": 1, "verse": 1, "notes": [
                {"at": 0, "text": "Ruth 2:1", "references": ["Ruth 2:1"]},
                {"at": 0, "text": "see the chapter", "references": ["Ruth 1"]},
                {"at": 0, "text": "a misprint", "references": ["Ruth 9:1", "Ruth 2:7"]}]},
                {"book_name": "Ruth", "chapter": 1, "verse": 2, "notes": [
                {"at": 0, "text": "x", "references": ["Ruth 2:2"]}]}]})");
        explorer.search(u"Ruth 1:1"_s);
        // Each reference once, the version's note first; a chapter has no verse text to show; a
        // place the version has not is not offered.
        QCOMPARE(
            explorer.rows(),
            (QStringList{u"From the notes: Ruth 2:1 (KJV) - famine and land alike"_s,
                         u"From the notes: Ruth 1 (Scofield Reference Notes)"_s,
                         u"Ruth 2:1 - famine and land alike"_s, u"Ruth 1:2 - the land of Moab"_s}));
        // The row of a whole chapter can be opened like any other, even though it has no verse
        // text beside it.
        explorer.results()->setCurrentRow(1);
        explorer.window->open_selected_reference();
        QCOMPARE(explorer.opened, QStringList{u"Ruth 1"_s});
    }

    void no_related_verse_row_carries_nothing()
    {
        Explorer explorer;
        explorer.search(u"Ruth 1:1"_s);
        // Choosing a row fills the preview, so that the check after the next search has something
        // to find.
        explorer.results()->setCurrentRow(0);
        explorer.search(u"Ruth 2:2"_s); // only short and stop words
        // The message takes the place of a result in the list, so it can be selected like one. It
        // carries no reference, which is why choosing it empties the preview and opening it does
        // not reach the reader.
        QCOMPARE(explorer.rows(), QStringList{u"No related verses found."_s});
        QVERIFY(!explorer.preview().isEmpty()); // a new search keeps the preview
        explorer.results()->setCurrentRow(0);
        QCOMPARE(explorer.preview(), QString());
        explorer.window->open_selected_reference();
        QVERIFY(explorer.opened.isEmpty());
    }

    void rejected_references_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("not a reference")
            << u"love"_s << u"Invalid Reference"_s << u"Please enter a valid reference."_s;
        // A chapter alone is a valid reference but names no verse to take keywords from, so it has
        // a message of its own under the same title.
        QTest::newRow("a whole chapter")
            << u"Ruth 1"_s << u"Invalid Reference"_s << u"Please include a verse number."_s;
        // This one has the right form and fails only when the verse is looked up in the version,
        // hence the other title.
        QTest::newRow("no such verse")
            << u"Ruth 9:9"_s << u"Not Found"_s << u"Verse not found in this version."_s;
    }

    void rejected_references()
    {
        QFETCH(QString, reference);
        QFETCH(QString, title);
        QFETCH(QString, text);
        Explorer explorer;
        explorer.search(u"Ruth 1:1"_s);
        // The rows of a good search are noted first, to show that a rejected one leaves them
        // standing.
        const QStringList before = explorer.rows();
        explorer.search(reference);
        QCOMPARE(explorer.fixture.dialogs.last().kind, u"warning"_s);
        QCOMPARE(explorer.fixture.dialogs.last().title, title);
        QCOMPARE(explorer.fixture.dialogs.last().text, text);
        QCOMPARE(explorer.rows(), before);
    }

    void an_unreadable_version_keeps_the_rows_quietly()
    {
        Explorer explorer;
        explorer.fixture.dir.write(u"WEB.json"_s, "not json");
        explorer.search(u"Ruth 1:1"_s);
        const QStringList before = explorer.rows();
        auto *versions = explorer.window->findChild<QComboBox *>(u"version_combo"_s);
        // The same reference is searched again under the broken version, so only the version can
        // make a difference. The old rows stay and no dialog appears.
        versions->setCurrentText(u"WEB"_s);
        explorer.search(u"Ruth 1:1"_s);
        QCOMPARE(explorer.rows(), before);
        QVERIFY(explorer.fixture.dialogs.messages.isEmpty());

        // One that is not installed says so, and the rows stay.
        versions->setCurrentText(u"NET"_s);
        explorer.search(u"Ruth 1:1"_s);
        QCOMPARE(explorer.rows(), before);
        QCOMPARE(explorer.fixture.dialogs.last().title, u"Version Not Installed"_s);
        QCOMPARE(explorer.fixture.dialogs.last().text,
                 u"NET is not installed. Add NET.json to the program's folder to read this "
                 "version."_s);
    }

    void version_list_data()
    {
        QTest::addColumn<QString>("reader_version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("offered") << u"Polish"_s << u"Polish"_s;
        // The reader may be on a version that this window does not offer; the explorer then starts
        // on the KJV.
        QTest::newRow("not offered here") << u"BSB"_s << u"KJV"_s;
    }

    void version_list()
    {
        QFETCH(QString, reader_version);
        QFETCH(QString, shown);
        Explorer explorer(reader_version);
        auto *versions = explorer.window->findChild<QComboBox *>(u"version_combo"_s);
        // The number of versions is the same in both rows: a version that is not offered is not
        // added to the list for the reader's sake.
        QCOMPARE(versions->count(), 34);
        QCOMPARE(versions->currentText(), shown);
    }
};

QTEST_MAIN(TestCrossReferenceExplorer)
#include "test_cross_reference_explorer.moc"
