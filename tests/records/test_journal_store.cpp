/*
 * Checks the journal's JSON file down to its bytes, together with the searching, labelling and
 * reference parsing of its entries. Changes go through modify_journal(), which reads the file,
 * hands the list to a callback, stores the result and passes the list back through its second
 * argument. Neither it nor read_journal() is given a path, so each test that stores something
 * first creates a TempAppDir, which has to outlive those calls. Entries compare by value, and
 * edits and deletions find their target that way.
 */
#include "records/journal_store.h"
#include "temp_app_dir.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed time keeps the "updated" member predictable. Its 250 milliseconds are written as
// .250000, with six digits.
const QDateTime saved_at(QDate(2024, 3, 5), QTime(21, 15, 2, 250));

// Entries made here from the same arguments are equal, since date and save time never vary. The
// deletion test builds on this.
JournalEntry entry(const QString &title,
                   const QString &references,
                   const QString &tags = {},
                   const QString &body = {})
{
    return make_journal_entry(QDate(2024, 3, 5), title, references, tags, body, saved_at);
}

// Appends one entry to whatever the file holds. On return, entries has the stored list, not just
// the added entry.
StoreResult append(const JournalEntry &added, std::vector<JournalEntry> &entries)
{
    return modify_journal(
        [&](std::vector<JournalEntry> &list) {
            list.push_back(added);
            // The callbacks in these tests return how many entries they added, changed or removed.
            return 1;
        },
        entries);
}

} // namespace

class TestJournalStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void written_bytes();
    void read_entries_keep_their_bytes();
    void edit_keeps_place_and_unknown_members();
    void delete_removes_equal_entries();
    void search_data();
    void search();
    void list_label_of_missing_and_empty_titles();
    void first_reference_data();
    void first_reference();
    void damaged_file_is_kept_aside();
};

void TestJournalStore::written_bytes()
{
    test::TempAppDir dir;
    std::vector<JournalEntry> entries;
    QVERIFY(append(entry(u"  Gr\u00e2ce "_s, u" John 3:16, Rom 8:28 "_s, u"faith"_s,
                         u"\n Line one\nline two \n"_s),
                   entries)
                .ok());
    const QByteArray expected = "[\n"
                                "  {\n"
                                "    \"date\": \"2024-03-05\",\n"
                                "    \"title\": \"Gr\\u00e2ce\",\n"
                                "    \"references\": \"John 3:16, Rom 8:28\",\n"
                                "    \"tags\": \"faith\",\n"
                                "    \"body\": \"Line one\\nline two\",\n"
                                "    \"updated\": \"2024-03-05T21:15:02.250000\"\n"
                                "  }\n"
                                "]";
    QCOMPARE(dir.read(journal_file_name()), expected);
    QCOMPARE(entries.size(), size_t(1));

    // Deleting the only entry leaves an empty array.
    QVERIFY(modify_journal(
                [](std::vector<JournalEntry> &list) {
                    list.clear();
                    return 1;
                },
                entries)
                .ok());
    QCOMPARE(dir.read(journal_file_name()), QByteArray("[]"));
}

void TestJournalStore::read_entries_keep_their_bytes()
{
    // A file in the program's own layout, with what a hand edit leaves: members in another
    // order, one this program does not know, missing ones, a null text and a value that is no
    // entry at all. Saving the list without touching them writes the same bytes.
    test::TempAppDir dir;
    const QByteArray stored = "[\n"
                              "  {\n"
                              "    \"title\": \"Gr\\u00e2ce\",\n"
                              "    \"mood\": \"glad\",\n"
                              "    \"date\": \"2024-01-01\"\n"
                              "  },\n"
                              "  {\n"
                              "    \"body\": null\n"
                              "  },\n"
                              "  42,\n"
                              "  {}\n"
                              "]";
    dir.write(journal_file_name(), stored);
    std::vector<JournalEntry> entries;
    QVERIFY(modify_journal([](std::vector<JournalEntry> &) { return 0; }, entries).ok());
    // The vector was empty before the call, so all four elements come from the file. The bare 42
    // and the empty object count as entries too, which keeps the positions in the list equal to
    // those in the file.
    QCOMPARE(entries.size(), size_t(4));
    QCOMPARE(dir.read(journal_file_name()), stored);

    // Saving values onto the stray value makes it an entry with all six members.
    QVERIFY(modify_journal(
                [&](std::vector<JournalEntry> &list) {
                    // Index 2 is the bare 42. It has no members to preserve, so the new entry gets
                    // the standard order, from date to updated.
                    list[2] = with_values(list[2], entry(u"new"_s, QString()));
                    return 1;
                },
                entries)
                .ok());
    const Json written = *parse_json(dir.read(journal_file_name()));
    // Comparing the dumped text also checks the order of the members, which a comparison of values
    // might let pass.
    QCOMPARE(
        QString::fromStdString(written[2].dump()),
        uR"({"date":"2024-03-05","title":"new","references":"","tags":"","body":"","updated":"2024-03-05T21:15:02.250000"})"_s);
    // The neighbour keeps its null body and gains no members, because only the replaced element
    // takes new values.
    QCOMPARE(QString::fromStdString(written[1].dump()), uR"({"body":null})"_s);
}

void TestJournalStore::edit_keeps_place_and_unknown_members()
{
    test::TempAppDir dir;
    dir.write(journal_file_name(), R"([{"title": "first", "mood": "glad", "date": "2024-01-01"},
                                       {"date": "2024-01-02", "title": "second"}])");
    std::vector<JournalEntry> entries = read_journal();
    // A copy of the entry as it was read. The callback gets a freshly read list, so the entry is
    // looked up by value and not by an iterator or index from the earlier read.
    const JournalEntry current = entries[0];
    const JournalEntry values = entry(u"first, edited"_s, u"Psalms 23"_s);
    QVERIFY(modify_journal(
                [&](std::vector<JournalEntry> &list) {
                    // The result is dereferenced unchecked, which relies on the entry still being
                    // in the file. Nothing has written to it since read_journal().
                    const auto it = std::find(list.begin(), list.end(), current);
                    *it = with_values(*it, values);
                    return 1;
                },
                entries)
                .ok());
    // The edited entry keeps its place, its own member order and the member this program does
    // not know; the untouched one is written back as it was.
    const Json written = *parse_json(dir.read(journal_file_name()));
    QCOMPARE(written.size(), size_t(2));
    // Title and date are replaced where they stand, and mood stays between them. The four members
    // the entry lacked, references, tags, body and updated, are added at the end, which makes
    // seven.
    QCOMPARE(
        QString::fromStdString(written[0].dump()),
        uR"({"title":"first, edited","mood":"glad","date":"2024-03-05","references":"Psalms 23","tags":"","body":"","updated":"2024-03-05T21:15:02.250000"})"_s);
    QCOMPARE(QString::fromStdString(written[1].dump()),
             uR"({"date":"2024-01-02","title":"second"})"_s);
}

void TestJournalStore::delete_removes_equal_entries()
{
    test::TempAppDir dir;
    std::vector<JournalEntry> entries;
    const JournalEntry twin = entry(u"twin"_s, QString());
    QVERIFY(append(twin, entries).ok());
    QVERIFY(append(entry(u"other"_s, QString()), entries).ok());
    QVERIFY(append(twin, entries).ok());
    // Both twins go in one call, one before and one after the other entry. There is no way to
    // delete just one of two equal entries by value.
    QVERIFY(
        modify_journal([&](std::vector<JournalEntry> &list) { return int(std::erase(list, twin)); },
                       entries)
            .ok());
    // Read from disk, so the check does not rest on the vector that modify_journal() filled.
    const std::vector<JournalEntry> left = read_journal();
    QCOMPARE(left.size(), size_t(1));
    QCOMPARE(left[0].title, u"other"_s);
}

void TestJournalStore::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("listed");
    QTest::newRow("empty query lists all") << QString() << true;
    QTest::newRow("word only in tags") << u"devotion"_s << true;
    QTest::newRow("case ignored") << u"shepherd"_s << true;
    // The fields are searched as one text joined by spaces: the references end in "Psalm 23" and
    // the tags follow with "devotion".
    QTest::newRow("spans two fields") << u"psalm 23 devotion"_s << true;
    // The entry's date and its save time both begin with 2024, so this row shows that neither is
    // part of the searched text.
    QTest::newRow("date is not searched") << u"2024"_s << false;
    QTest::newRow("absent word") << u"exodus"_s << false;
}

void TestJournalStore::search()
{
    QFETCH(QString, query);
    QFETCH(bool, listed);
    const JournalEntry e = entry(u"The Shepherd"_s, u"Psalm 23"_s, u"devotion"_s, u"Rest."_s);
    QCOMPARE(e.matches(query), listed);
}

void TestJournalStore::list_label_of_missing_and_empty_titles()
{
    // A title that is present but empty stays empty, leaving the label with a trailing space. Only
    // a missing title member, as below, becomes "Untitled".
    QCOMPARE(entry(QString(), QString()).list_label(), u"2024-03-05 - "_s);
    const JournalEntry no_title = JournalEntry::from_json(*parse_json(R"({"date": "2024-01-01"})"));
    QCOMPARE(no_title.list_label(), u"2024-01-01 - Untitled"_s);
    QVERIFY(no_title.has_date());
    QVERIFY(!JournalEntry::from_json(*parse_json(R"({"title": "t"})")).has_date());
}

void TestJournalStore::first_reference_data()
{
    QTest::addColumn<QString>("references");
    QTest::addColumn<QString>("first"); // empty: no reference at all
    QTest::addColumn<bool>("valid");
    QTest::newRow("list") << u"John 3:16, Rom 8:28"_s << u"John 3:16"_s << true;
    // The text is split at commas, and pieces that are blank after trimming are passed over. Here
    // the first two are blank and the third is returned.
    QTest::newRow("empty pieces skipped") << u" , ,John 3"_s << u"John 3"_s << true;
    // A piece that fails the check is still returned, marked invalid, so a caller can tell a bad
    // reference from none at all.
    QTest::newRow("book alone refused") << u"Genesis"_s << u"Genesis"_s << false;
    QTest::newRow("only the first is tested") << u"John 3:16, nonsense"_s << u"John 3:16"_s << true;
    QTest::newRow("nothing") << u" , "_s << QString() << false;
}

void TestJournalStore::first_reference()
{
    QFETCH(QString, references);
    QFETCH(QString, first);
    QFETCH(bool, valid);
    // Qualified because the test method has the same name and would hide the function inside this
    // class.
    const auto found = orvane::first_reference(references);
    // An empty expected text stands for no result. The valid column is then not looked at.
    QCOMPARE(found.has_value(), !first.isEmpty());
    if (found) {
        QCOMPARE(found->text, first);
        QCOMPARE(found->valid, valid);
    }
}

void TestJournalStore::damaged_file_is_kept_aside()
{
    test::TempAppDir dir;
    dir.write(journal_file_name(), "[{\"title\": \"lost?\"");
    // A file that cannot be parsed reads as an empty journal. Reading alone does not alter it,
    // since the bytes kept later are still the original ones.
    QVERIFY(read_journal().empty());
    std::vector<JournalEntry> entries;
    const StoreResult saved = append(entry(u"new"_s, QString()), entries);
    QVERIFY(saved.ok());
    // Saving succeeds and still reports that a file was moved away, so ok() alone does not tell a
    // caller that old data was set aside.
    QVERIFY(saved.was_set_aside());
    QFile kept(saved.set_aside_path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("[{\"title\": \"lost?\""));
    // The new file starts from an empty list and holds only the added entry. Nothing is salvaged
    // from the damaged text.
    QCOMPARE(read_journal().size(), size_t(1));

    // An object instead of an array is not the journal either, and is kept too.
    dir.write(journal_file_name(), R"({"title": "x"})");
    // The entries vector still holds an entry from the previous save, yet the object on disk is
    // noticed, because each call reads the file again.
    QVERIFY(append(entry(u"again"_s, QString()), entries).was_set_aside());
}

// The journal needs no widgets, so a core application object is enough here.
QTEST_GUILESS_MAIN(TestJournalStore)
#include "test_journal_store.moc"
