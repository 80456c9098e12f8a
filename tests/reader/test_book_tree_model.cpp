/*
 * Checks the tree of books, chapters and verses built from a flat verse list. verses_of() turns a
 * short reference string into such a list, set_verses() loads it, and dump() or path_of() turns
 * the tree back into text through the generic model interface, so that expectations can be written
 * as plain strings. The tests cover the grouping order, the answers for single indexes, the text
 * search and the resets. Qt's model tester and its own match() serve as independent checks.
 */
#include "reader/core/book_tree_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// "Book 1:2, Other 3:1" as verse records (the text plays no part in the tree).
VerseList verses_of(const QString &references)
{
    VerseList verses;
    // Skipping empty parts makes an empty string give an empty list. Without it there would be one
    // empty reference, with no chapter or verse to read below.
    for (const QString &reference : references.split(u", "_s, Qt::SkipEmptyParts)) {
        // Splitting at the last space keeps names with spaces whole: "Song of Solomon -1:-2" gives
        // the name "Song of Solomon", chapter -1 and verse -2. A reference must contain a space
        // and a colon, as nothing here checks for them.
        const qsizetype space = reference.lastIndexOf(u' ');
        const QStringList numbers = reference.sliced(space + 1).split(u':');
        verses.push_back({reference.first(space), numbers[0].toInt(), numbers[1].toInt(), {}});
    }
    return verses;
}

// The tree as "Book(Chapter 1(Verse 1 Verse 2) Chapter 2(Verse 1))", walked through the generic
// model interface as a view walks it.
QString dump(const QAbstractItemModel &model, const QModelIndex &parent = {})
{
    QStringList items;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        QString item = index.data().toString();
        // Items without children get no brackets, so a verse is a bare label and the recursion
        // ends there.
        if (model.hasChildren(index))
            item += u'(' + dump(model, index) + u')';
        items.append(item);
    }
    return items.join(u' ');
}

// The path of texts from the top level to `index`.
QStringList path_of(QModelIndex index)
{
    QStringList path;
    // Climbs from the item to the top, putting each text in front. An invalid index gives an empty
    // list, which the search tests use for "nothing found".
    for (; index.isValid(); index = index.parent())
        path.prepend(index.data().toString());
    return path;
}

} // namespace

class TestBookTreeModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groups_by_first_appearance_data();
    void groups_by_first_appearance();
    void items_know_their_place();
    void find_text_is_the_first_match_at_any_level_data();
    void find_text_is_the_first_match_at_any_level();
    void new_list_resets_the_tree();
};

void TestBookTreeModel::groups_by_first_appearance_data()
{
    QTest::addColumn<QString>("verses");
    QTest::addColumn<QString>("tree");

    QTest::newRow("empty list") << QString() << QString();
    // Chapter 2 comes first because Gen 2:3 is the first verse, and its verses stay as 3, 1, 2.
    // Nothing is sorted by number.
    QTest::newRow("verses keep list order, chapters first appearance")
        << u"Gen 2:3, Gen 2:1, Gen 1:1, Gen 2:2"_s
        << u"Gen(Chapter 2(Verse 3 Verse 1 Verse 2) Chapter 1(Verse 1))"_s;
    // A returns after B has begun, yet there must be one A: its later verses join the existing
    // item, which keeps its first place.
    QTest::newRow("interleaved books are regrouped")
        << u"A 1:1, B 1:1, A 1:2, A 2:1, B 1:2, C 5:5"_s
        << u"A(Chapter 1(Verse 1 Verse 2) Chapter 2(Verse 1)) B(Chapter 1(Verse 1 Verse 2)) "
           "C(Chapter 5(Verse 5))"_s;
    QTest::newRow("chapter revisited after another")
        << u"A 1:1, A 2:1, A 1:2"_s << u"A(Chapter 1(Verse 1 Verse 2) Chapter 2(Verse 1))"_s;
    // Rows stand for list entries, so equal references are not merged.
    QTest::newRow("repeated verse number gives two rows")
        << u"John 3:16, John 3:16"_s << u"John(Chapter 3(Verse 16 Verse 16))"_s;
    QTest::newRow("book names with spaces, zero and negative numbers")
        << u"Song of Solomon 0:0, Song of Solomon -1:-2"_s
        << u"Song of Solomon(Chapter 0(Verse 0) Chapter -1(Verse -2))"_s;
}

void TestBookTreeModel::groups_by_first_appearance()
{
    QFETCH(QString, verses);
    QFETCH(QString, tree);

    BookTreeModel model;
    // Checks every index, parent and count the model hands out while the test walks it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The tester is attached while the model is still empty, so it also follows the reset that
    // this call causes.
    model.set_verses(verses_of(verses));
    QCOMPARE(dump(model), tree);
}

void TestBookTreeModel::items_know_their_place()
{
    using Level = BookTreeModel::Level;
    BookTreeModel model;
    // Gives two books. B is row 1 and has chapter 7 with verses 3 and 9 and chapter 8 with verse
    // 1, so row numbers and verse numbers differ throughout B.
    model.set_verses(verses_of(u"A 1:1, B 7:3, B 7:9, B 8:1"_s));

    const QModelIndex book = model.index(1, 0);
    const QModelIndex chapter = model.index(0, 0, book);
    const QModelIndex verse = model.index(1, 0, chapter);
    QCOMPARE(path_of(verse), QStringList({u"B"_s, u"Chapter 7"_s, u"Verse 9"_s}));
    QCOMPARE(verse.parent(), chapter);
    QCOMPARE(chapter.parent(), book);

    QCOMPARE(model.level(book), Level::Book);
    QCOMPARE(model.level(chapter), Level::Chapter);
    QCOMPARE(model.level(verse), Level::Verse);
    // The invalid index stands for the root, which has no level and, as checked below, no book
    // name.
    QCOMPARE(model.level({}), Level::None);
    for (const QModelIndex &index : {book, chapter, verse})
        QCOMPARE(model.book_name(index), u"B"_s);
    // A book has no number of its own and reports 0, a value that a chapter may also have, so
    // level() is what tells them apart.
    QCOMPARE(model.number(book), 0);
    QCOMPARE(model.number(chapter), 7);
    QCOMPARE(model.number(verse), 9);
    QCOMPARE(model.book_name({}), QString());

    // One step past each limit: there are two books, one column and two verses in chapter 7, and a
    // verse has no children.
    QVERIFY(!model.index(2, 0).isValid());
    QVERIFY(!model.index(0, 1).isValid());
    QVERIFY(!model.index(2, 0, chapter).isValid());
    QVERIFY(!model.index(0, 0, verse).isValid());
    QVERIFY(model.flags(verse).testFlag(Qt::ItemNeverHasChildren));
    QVERIFY(model.flags(book).testFlag(Qt::ItemIsSelectable));
}

void TestBookTreeModel::find_text_is_the_first_match_at_any_level_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("path"); // empty: nothing found

    QTest::newRow("book") << u"Exodus"_s << QStringList{u"Exodus"_s};
    QTest::newRow("chapter under the first book that has it")
        << u"Chapter 2"_s << QStringList{u"Exodus"_s, u"Chapter 2"_s};
    // The search goes depth first, so Verse 2 under Genesis 1 is met before the one under Exodus
    // 2.
    QTest::newRow("verse before a later chapter's")
        << u"Verse 2"_s << QStringList{u"Genesis"_s, u"Chapter 1"_s, u"Verse 2"_s};
    QTest::newRow("verse only in a later chapter")
        << u"Verse 7"_s << QStringList{u"Exodus"_s, u"Chapter 2"_s, u"Verse 7"_s};
    // The last book is itself called "Chapter 1", but the chapter item under Genesis comes earlier
    // in the walk and wins.
    QTest::newRow("book named like a label, after the label's item")
        << u"Chapter 1"_s << QStringList{u"Genesis"_s, u"Chapter 1"_s};
    // No book in the list has a chapter 9, so the match is the top-level book of that name.
    QTest::newRow("book named like a label, before any item with it")
        << u"Chapter 9"_s << QStringList{u"Chapter 9"_s};
    QTest::newRow("case differs") << u"exodus"_s << QStringList();
    // This row and the next two hold numbers that a lenient conversion could accept. The text must
    // equal the label exactly, so reading the number and comparing values is not enough.
    QTest::newRow("leading zero") << u"Verse 02"_s << QStringList();
    QTest::newRow("plus sign") << u"Chapter +2"_s << QStringList();
    QTest::newRow("space after the number") << u"Verse 2 "_s << QStringList();
    QTest::newRow("prefix alone") << u"Verse "_s << QStringList();
    QTest::newRow("empty") << QString() << QStringList();
}

void TestBookTreeModel::find_text_is_the_first_match_at_any_level()
{
    QFETCH(QString, text);
    QFETCH(QStringList, path);

    BookTreeModel model;
    // Exodus 2 lists verse 7 before verse 2, and the last two books are named like chapter labels
    // to provoke a mix-up.
    model.set_verses(verses_of(u"Genesis 1:1, Genesis 1:2, Exodus 1:1, Exodus 2:7, Exodus 2:2, "
                               "Chapter 9 1:1, Chapter 1 3:3"_s));
    const QModelIndex found = model.find_text(text);
    QCOMPARE(path_of(found), path);

    // Qt's own search of every item, in the same depth-first order, must agree.
    const QModelIndexList generic = model.QAbstractItemModel::match(
        model.index(0, 0), Qt::DisplayRole, text, 1,
        Qt::MatchExactly | Qt::MatchCaseSensitive | Qt::MatchRecursive | Qt::MatchWrap);
    // value(0) turns an empty result into an invalid index, so the rows that find nothing are
    // compared too. The qualified call above uses the base class's search even if the model
    // overrides match().
    QCOMPARE(found, generic.value(0));
}

void TestBookTreeModel::new_list_resets_the_tree()
{
    BookTreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    model.set_verses(verses_of(u"A 1:1, A 1:2, B 1:1"_s));
    model.set_verses(verses_of(u"C 4:4"_s));
    // One reset for each list. Views drop their old indexes on a reset, so a tree replaced without
    // one would leave them with stale indexes.
    QCOMPARE(resets.count(), 2);
    QCOMPARE(dump(model), u"C(Chapter 4(Verse 4))"_s);

    // Clearing is announced as a reset as well, and a search in the empty tree must find nothing.
    model.clear();
    QCOMPARE(resets.count(), 3);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.find_text(u"C"_s).isValid());
}

QTEST_GUILESS_MAIN(TestBookTreeModel)
#include "test_book_tree_model.moc"
