// Every tool window that offers versions: those whose file is not in the program's folder are
// greyed with the file to add, and the window opens on a version that is there.
#include "scripture/version_catalog.h"
#include "tool_window_fixture.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::test;

// Runs one check per table row: selectors_data() names a tool, its combo box, the version passed
// in and the versions present, and selectors() builds a new fixture for that row. The version
// files have to be copied before the tool is opened, since the choice made on opening is compared
// first. The list is then opened and closed, and its entries are compared with the same set of
// installed versions.
class TestVersionSelectors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void selectors_data();
    void selectors();
};

void TestVersionSelectors::selectors_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("reader_version"); // the version the reader hands the tool
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("opened_on");

    // NET is left out here, so rows that ask for it test the fallback; the longer list puts it
    // back.
    const QStringList two = {u"KJV"_s, u"WEB"_s};
    const QStringList three = {u"KJV"_s, u"WEB"_s, u"NET"_s};
    const auto row = [](const char *name, const char *tool, const char *selector,
                        const QString &reader_version, const QStringList &installed,
                        const QString &opened_on) {
        QTest::newRow(name) << QString::fromLatin1(tool) << QString::fromLatin1(selector)
                            << reader_version << installed << opened_on;
    };
    // Its own first choice, NET, is missing: the first installed version it lists.
    row("concordance", "BibleConcordance", "version_combo", {}, two, u"KJV"_s);
    row("concordance, its choice installed", "BibleConcordance", "version_combo", {}, three,
        u"NET"_s);
    row("subject index", "BibleSubjectIndex", "version_combo", {}, two, u"KJV"_s);
    row("topical Bible", "BibleTopical", "version_combo", {}, two, u"KJV"_s);
    row("cross references, reader's version missing", "CrossReferenceExplorer", "version_combo",
        u"NET"_s, two, u"KJV"_s);
    // WEB is present, so it is kept; the row above falls back to KJV with the same two files.
    row("cross references, reader's version", "CrossReferenceExplorer", "version_combo", u"WEB"_s,
        two, u"WEB"_s);
    row("memorization trainer", "MemorizationTrainer", "version_combo", u"NET"_s, two, u"KJV"_s);
    row("reading plan", "ReadingPlanWindow", "version_combo", u"NET"_s, two, u"KJV"_s);
    row("parallel, first column", "parallel_main", "version1_combo", {}, two, u"KJV"_s);
    // The second column takes another version than the first where there is one.
    row("parallel, second column", "parallel_main", "version2_combo", {}, two, u"WEB"_s);
    row("parallel, second column, its choice installed", "parallel_main", "version2_combo", {},
        three, u"NET"_s);
    row("PDF printer", "BiblePDFPrinter", "version_combo", {}, two, u"KJV"_s);
    row("word counter", "WordCountGUI", "version_combo", {}, two, u"KJV"_s);
    // KJV is present too, yet WEB is expected here with no version from the reader.
    row("random verses", "RandomBibleGenerator", "version_combo", {}, two, u"WEB"_s);
}

void TestVersionSelectors::selectors()
{
    QFETCH(QString, tool);
    QFETCH(QString, selector);
    QFETCH(QString, reader_version);
    QFETCH(QStringList, installed);
    QFETCH(QString, opened_on);

    ToolWindowFixture fx;
    // One KJV fixture is copied under each version's file name: the checks depend on which files
    // exist, not on their text.
    for (const QString &version : installed)
        QVERIFY(fx.dir.copy_fixture(u"reader/kjv.json"_s, version_file_name(version)));
    ToolContext context;
    context.version = reader_version;
    QWidget *window = fx.open(tool, context);
    QVERIFY(window);
    auto *combo = window->findChild<QComboBox *>(selector);
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), opened_on);

    // Opening the list marks its entries afresh.
    combo->showPopup();
    combo->hidePopup();
    // Enabled state and tooltip are read per item, which needs the standard item model; another
    // kind of model gives null here and fails the test.
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    QVERIFY(model);
    // At least one listed version has to be missing, or the loop below would check no greyed
    // entry: with two installed, the list needs three entries or more.
    QVERIFY(model->rowCount() > int(installed.size()));
    for (int row = 0; row < model->rowCount(); ++row) {
        const QStandardItem *item = model->item(row);
        const bool present = installed.contains(item->text());
        QVERIFY2(item->isEnabled() == present, qPrintable(item->text()));
        // An installed version must have an empty tooltip, so a hint left on it fails too.
        QCOMPARE(item->toolTip(), present ? QString() : missing_version_hint(item->text()));
    }
}

QTEST_MAIN(TestVersionSelectors)
#include "test_version_selectors.moc"
