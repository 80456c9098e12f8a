/*
 * Exercises the code that reads, appends to and rewrites notes.xml, by comparing exact bytes on
 * disk and the notes parsed back from them. Two writers share that file: save_notes_file rewrites
 * it indented and with typographic characters converted, while append_note adds one compact note
 * and leaves the existing ones as they were. The list called known travels from one save to the
 * next and tells notes the caller has already seen from notes appended since. Cases that touch the
 * disk work in a TempAppDir of their own, and failures must come back in a StoreResult without
 * damaging what was there.
 */
#include "common/app_paths.h"
#include "records/notes_file.h"
#include "temp_app_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

const QDateTime morning(QDate(2024, 3, 5), QTime(14, 7, 9));
// The 750 ms are deliberate: the file stores whole seconds, so this value must come back as
// 21:30:00 exactly, which tests comparing with a parsed note have to allow for.
const QDateTime evening(QDate(2024, 3, 5), QTime(21, 30, 0, 750));

// The exact bytes save_notes_file must produce for jotwell_notes(). The two spaces after the
// escaped staff are the converted pilcrow and the space that followed it, so trimming them would
// break the comparison.
const QByteArray jotwell_file = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<notes>\n"
                                "    <note>\n"
                                "        <title>Psalm 23 &amp; rest</title>\n"
                                "        <content>\"The LORD\" is my shepherd's\n"
                                "  &lt;staff&gt;  </content>\n"
                                "        <creation_date>2024-03-05 14:07:09</creation_date>\n"
                                "    </note>\n"
                                "    <note>\n"
                                "        <title/>\n"
                                "        <content/>\n"
                                "        <creation_date>2024-03-05 21:30:00</creation_date>\n"
                                "    </note>\n"
                                "</notes>\n";

// Input side of jotwell_file, before conversion. The second note has an empty title and content,
// which must be written as self-closed elements and not left out.
std::vector<Note> jotwell_notes()
{
    return {{u"Psalm 23 & rest"_s,
             u"\u201cThe LORD\u201d is my shepherd\u2019s\n  <staff>\u00b6 "_s, morning},
            {QString(), QString(), evening}};
}

// Directories are listed as well as files, so a directory standing in for notes.xml shows up
// beside any extra file a failed write might leave.
QStringList entries(const test::TempAppDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data is not a test
// itself: it fills the table whose rows are then fed, one at a time, to the slot of the same name
// without the suffix.
class TestNotesFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jotwell_layout_data();
    void jotwell_layout();
    void appended_after_jotwell_file();
    void first_append_creates_the_file();
    void note_title_data();
    void note_title();
    void reading_data();
    void reading();
    void both_layouts_read_back_alike();
    void jotwell_save_keeps_notes_appended_meanwhile();
    void malformed_file_is_kept_aside_data();
    void malformed_file_is_kept_aside();
    void unreadable_file_is_not_written();
    void write_failure_is_reported();
};

void TestNotesFile::jotwell_layout_data()
{
    QTest::addColumn<std::vector<Note>>("notes");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no notes") << std::vector<Note>()
                              << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                            "<notes/>\n");
    // Typographic quotes and the pilcrow are converted, a CR LF becomes one line feed, the
    // fraction of a second goes, "&<>" are escaped and a control character is dropped.
    std::vector<Note> notes = jotwell_notes();
    // Only the input changes here; the expected bytes stay jotwell_file, so the carriage return
    // and the control character must leave no trace.
    notes[0].content.replace(u"\n"_s, u"\r\n\u0007"_s);
    QTest::newRow("two notes") << notes << jotwell_file;
}

void TestNotesFile::jotwell_layout()
{
    QFETCH(std::vector<Note>, notes);
    QFETCH(QByteArray, bytes);
    test::TempAppDir dir;
    std::vector<Note> known;
    const StoreResult result = save_notes_file(notes, known);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.file_name, u"notes.xml"_s);
    QCOMPARE(dir.read(u"notes.xml"_s), bytes);
    // After a save, known holds the notes as a reader would get them, not as they were passed in:
    // quotes straightened and the 750 ms gone. Otherwise the next save could not match them with
    // the file's contents.
    QCOMPARE(known, parse_notes(bytes).notes);
}

// Appending must not reformat notes already present. Unlike a full save, it also keeps typographic
// quotes and the paragraph separator in the content, although the control character is still
// dropped.
void TestNotesFile::appended_after_jotwell_file()
{
    test::TempAppDir dir;
    dir.write(u"notes.xml"_s, jotwell_file);
    const QString text = u"  In the beginning God created the heaven and the earth, and the "
                         "earth was\u2029without form & <void>\u0001, \u201cand\u201d\n"_s;
    const StoreResult result = append_note(text, evening);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // The count covers the notes this call added, not the three the file now holds; a full save
    // counts all notes written.
    QCOMPARE(result.count, 1);
    QVERIFY(!result.was_set_aside());
    // The file's own whitespace stays, the new note has none, and nothing follows the root.
    const QByteArray kept = jotwell_file.sliced(jotwell_file.indexOf("<notes>"))
                                .chopped(qsizetype(sizeof("</notes>\n")) - 1);
    QCOMPARE(
        dir.read(u"notes.xml"_s),
        "<?xml version='1.0' encoding='utf-8'?>\n" + kept +
            QByteArray("<note><title>In the beginning God created the heaven and the earth, "
                       "and t...</title><content>  In the beginning God created the heaven and the "
                       "earth, and the earth was\u2029without form &amp; &lt;void&gt;, "
                       "\u201cand\u201d\n</content><creation_date>2024-03-05 21:30:00"
                       "</creation_date></note></notes>"));
}

// A missing file is a normal state, reported as Missing with no notes, and the first append
// creates it. Empty text still gives a note, titled "Note".
void TestNotesFile::first_append_creates_the_file()
{
    test::TempAppDir dir;
    QVERIFY(read_notes_file().notes.empty());
    QCOMPARE(read_notes_file().status, UserFileStatus::Missing);
    QVERIFY(append_note(QString(), morning).ok());
    QCOMPARE(dir.read(u"notes.xml"_s),
             QByteArray("<?xml version='1.0' encoding='utf-8'?>\n<notes><note><title>Note</title>"
                        "<content/><creation_date>2024-03-05 14:07:09</creation_date></note>"
                        "</notes>"));
}

// The title is the first line, trimmed, and "Note" if that line is blank, even when a later line
// has text. Beyond 60 characters it is cut and "..." is added, so a title can reach 63 characters.
void TestNotesFile::note_title_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    const QString sixty = QString(59, u'a') + u"z"_s;
    QTest::newRow("empty") << QString() << u"Note"_s;
    QTest::newRow("only whitespace") << u" \t\n  \n"_s << u"Note"_s;
    QTest::newRow("blank first line") << u"\nJohn 3:16"_s << u"Note"_s;
    QTest::newRow("first line trimmed") << u"  John 3:16 \r\nFor God"_s << u"John 3:16"_s;
    QTest::newRow("paragraph separator") << u"Grace\u2029Peace"_s << u"Grace"_s;
    QTest::newRow("line separator") << u"Grace\u2028Peace"_s << u"Grace"_s;
    QTest::newRow("form feed") << u"Grace\fPeace"_s << u"Grace"_s;
    QTest::newRow("exactly 60") << sixty + u"\nmore"_s << sixty;
    QTest::newRow("61 is cut to 60") << sixty + u"b"_s << sixty + u"..."_s;
    // Each dove takes two UTF-16 units, so the text has 61 characters in 63 units. Cutting at 60
    // units would split the first dove's surrogate pair; cutting at 60 characters keeps it whole
    // and drops the second.
    QTest::newRow("cut counts characters, not halves")
        << QString(59, u'a') + u"\U0001F54A\U0001F54A"_s << QString(59, u'a') + u"\U0001F54A..."_s;
    // 62 characters come in, but the two control characters are removed before the length is
    // checked, leaving exactly 60 and no "...".
    QTest::newRow("forbidden characters do not count")
        << u"\u0001"_s + sixty + u"\u0002"_s << sixty;
}

void TestNotesFile::note_title()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    // The qualification is needed: inside the class, plain note_title names the test slot and
    // hides the function under test.
    QCOMPARE(orvane::note_title(text), title);
}

// Only note elements directly under the root count, and content is optional, while title and a
// date in the exact written form are required.
void TestNotesFile::reading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::vector<Note>>("notes");
    QTest::addColumn<bool>("note_error");
    const QByteArray date = "<creation_date>2024-03-05 14:07:09</creation_date>";
    QTest::newRow("content absent, other children ignored")
        << "<notes><note><title>T</title>" + date +
               "<extra>x</extra></note><other/>"
               "<group><note><title>nested</title>" +
               date + "</note></group></notes>"
        << std::vector<Note>{{u"T"_s, QString(), morning}} << false;
    // Reading applies the conversions too, so compactly appended notes come out the same way. The
    // pilcrow becomes a space, giving two before "it's", and the right single quote is
    // straightened while the left one stays.
    QTest::newRow("whitespace inside values kept, converted")
        << u"<notes>\n  <note>\n    <title>  \u201cA\u201d </title>\n    <content>\n\u00b6 "
           "it\u2019s \u2018so\u2019\n</content>\n    "_s.toUtf8() +
               date + "\n  </note>\n</notes>"
        << std::vector<Note>{{u"  \"A\" "_s, u"\n  it's \u2018so'\n"_s, morning}} << false;
    // The two bytes C3 A9 are one letter in UTF-8 but would be two characters in the declared
    // encoding.
    QTest::newRow("UTF-8 whatever the declaration says")
        << "<?xml version='1.0' encoding='iso-8859-1'?><notes><note><title>G\xc3\xa9n</title>" +
               date + "</note></notes>"
        << std::vector<Note>{{u"G\u00e9n"_s, QString(), morning}} << false;
    QTest::newRow("no title") << "<notes><note>" + date + "</note></notes>" << std::vector<Note>()
                              << true;
    QTest::newRow("no date") << QByteArray("<notes><note><title>T</title></note></notes>")
                             << std::vector<Note>() << true;
    QTest::newRow("date of another form")
        << QByteArray("<notes><note><title>T</title><creation_date>2024-03-05T14:07:09"
                      "</creation_date></note></notes>")
        << std::vector<Note>() << true;
}

void TestNotesFile::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(std::vector<Note>, notes);
    QFETCH(bool, note_error);
    const NotesFile file = parse_notes(bytes);
    QCOMPARE(file.status, UserFileStatus::Ok);
    // A bad note leaves the status at Ok, because the XML itself is well formed. Callers have to
    // look at note_error as well to learn that something could not be read.
    QCOMPARE(file.note_error, note_error);
    QCOMPARE(file.error.isEmpty(), !note_error);
    QCOMPARE(file.notes, notes);
}

void TestNotesFile::both_layouts_read_back_alike()
{
    test::TempAppDir dir;
    const QString text = u"\u201cFear not\u201d & <be> \u00b6 glad\u2019\nLine two\r\nthree"_s;
    QVERIFY(append_note(text, evening).ok());
    const NotesFile appended = read_notes_file();
    QCOMPARE(appended.status, UserFileStatus::Ok);
    // The space, pilcrow and space before "glad" become three spaces, in the title as in the
    // content, and CR LF becomes one line feed. Subtracting 750 ms matches the whole seconds
    // stored.
    const std::vector<Note> expected{{u"\"Fear not\" & <be>   glad'"_s,
                                      u"\"Fear not\" & <be>   glad'\nLine two\nthree"_s,
                                      evening.addMSecs(-750)}};
    QCOMPARE(appended.notes, expected);

    std::vector<Note> notes = appended.notes;
    // known equals the file's contents, so the save finds nothing foreign to add and must write
    // the single note once, now in the other layout.
    std::vector<Note> known = appended.notes;
    QVERIFY(save_notes_file(notes, known).ok());
    QVERIFY(dir.read(u"notes.xml"_s).startsWith("<?xml version=\"1.0\""));
    QCOMPARE(read_notes_file().notes, expected);
}

// Notes found in the file but absent from known were added by someone else, so a save keeps them,
// placed after the caller's own.
void TestNotesFile::jotwell_save_keeps_notes_appended_meanwhile()
{
    test::TempAppDir dir;
    std::vector<Note> notes{{u"Mine"_s, u"first"_s, evening}};
    std::vector<Note> known;
    QVERIFY(save_notes_file(notes, known).ok());

    QVERIFY(append_note(u"From the concordance"_s, morning).ok());
    // Title and date equal those of the caller's first note; only the content differs, "Mine"
    // against "first". Matching on title and date alone would lose this note.
    QVERIFY(append_note(u"Mine"_s, evening).ok()); // same title, but a note of its own
    notes.push_back({u"Also mine"_s, QString(), morning});
    const StoreResult result = save_notes_file(notes, known);
    QVERIFY(result.ok());
    QCOMPARE(result.count, 4);

    QStringList titles;
    for (const Note &note : read_notes_file().notes)
        titles << note.title;
    QCOMPARE(titles,
             (QStringList{u"Mine"_s, u"Also mine"_s, u"From the concordance"_s, u"Mine"_s}));
    QCOMPARE(known, read_notes_file().notes);
    // Nothing new in the file since: the next save adds nothing twice.
    QCOMPARE(save_notes_file(notes, known).count, 4);
}

void TestNotesFile::malformed_file_is_kept_aside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("jotwell");
    // Dropping 12 bytes removes the root's closing tag and ends inside the second note's closing
    // tag. The first note is still complete, yet reading must return none rather than a partial
    // list.
    const QByteArray cut = jotwell_file.left(jotwell_file.size() - 12);
    QTest::newRow("cut short, appended") << cut << false;
    QTest::newRow("cut short, Jotwell") << cut << true;
    QTest::newRow("two roots, appended") << QByteArray("<notes/><notes/>") << false;
    QTest::newRow("empty file, Jotwell") << QByteArray() << true;
    QTest::newRow("bad note, Jotwell")
        << QByteArray("<notes><note><title>T</title></note></notes>") << true;
}

// A file that cannot be parsed does not block writing: its bytes are moved unchanged to a
// notes.xml.corrupt- file in the same folder, and a new notes.xml takes its place. The result is
// still ok, so was_set_aside() is what tells the caller.
void TestNotesFile::malformed_file_is_kept_aside()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, jotwell);
    test::TempAppDir dir;
    dir.write(u"notes.xml"_s, content);
    const NotesFile before = read_notes_file();
    QVERIFY(before.notes.empty());

    std::vector<Note> notes{{u"New"_s, QString(), morning}};
    std::vector<Note> known;
    const StoreResult result =
        jotwell ? save_notes_file(notes, known) : append_note(u"New"_s, morning);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(result.was_set_aside());
    QCOMPARE(QFileInfo(result.set_aside_path).dir(), QDir(dir.path()));
    QVERIFY(QFileInfo(result.set_aside_path).fileName().startsWith(u"notes.xml.corrupt-"_s));
    QFile kept(result.set_aside_path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), content);

    const NotesFile after = read_notes_file();
    QCOMPARE(after.notes.size(), std::size_t(1));
    QCOMPARE(after.notes[0].title, u"New"_s);
    // The replacement is well formed, so a further append must not set it aside again.
    QVERIFY(!append_note(u"Next"_s, morning).was_set_aside());
}

void TestNotesFile::unreadable_file_is_not_written()
{
    test::TempAppDir dir;
    // A directory under the file's name makes opening it fail without relying on permissions,
    // which a privileged user would bypass.
    QVERIFY(QDir(dir.path()).mkdir(u"notes.xml"_s));
    QCOMPARE(read_notes_file().status, UserFileStatus::IoError);
    QVERIFY(!read_notes_file().usable());

    std::vector<Note> notes{{u"New"_s, QString(), morning}};
    std::vector<Note> known;
    // Both calls finish, append first, before the loop body checks either result.
    for (const StoreResult &result :
         {append_note(u"New"_s, morning), save_notes_file(notes, known)}) {
        QVERIFY(!result.ok());
        QCOMPARE(result.count, 0);
        QVERIFY(!result.was_set_aside());
    }
    // An unreadable file may still hold good notes, so unlike a malformed one it is neither
    // replaced nor renamed.
    QCOMPARE(entries(dir), QStringList{u"notes.xml"_s});
    QVERIFY(QFileInfo(dir.file(u"notes.xml"_s)).isDir());
}

void TestNotesFile::write_failure_is_reported()
{
    test::TempAppDir dir;
    // The folder is never created, so there is nothing to read and no place to write: the failure
    // comes from the write itself.
    set_base_path(dir.file(u"no such folder"_s));
    std::vector<Note> notes{{u"New"_s, QString(), morning}};
    std::vector<Note> known;
    for (const StoreResult &result :
         {append_note(u"New"_s, morning), save_notes_file(notes, known)}) {
        QVERIFY(!result.ok());
        QVERIFY(!result.error.isEmpty());
        QCOMPARE(result.count, 0);
    }
    // A failed save must not record the new note in known, since the file never received it.
    QVERIFY(known.empty());
}

// Runs the tests under QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestNotesFile)
#include "test_notes_file.moc"
