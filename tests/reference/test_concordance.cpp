// The concordance and the subject index, opened through the registry as the reader opens them.
#include "records/bookmark_store.h"
#include "reference/bookmark_context_actions.h"
#include "reference/concordance.h"
#include "scripture/version_catalog.h"
#include "tool_window_fixture.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

namespace {

// Twenty-five verses with "mercy", three with "Aaron" and one with "Aaronites".
QByteArray fixture_version()
{
    QString verses;
    auto add = [&verses](const QString &book, int chapter, int verse, const QString &text) {
        // The comma goes in front of a verse, and only when one is already there, since JSON
        // allows no comma after the last element.
        if (!verses.isEmpty())
            verses += u",";
        // The text goes into the JSON unescaped, so a verse added here must not contain a double
        // quote or a backslash. The arguments are filled in one after another, so a book name
        // containing something like %2 would be replaced by the next call.
        verses += uR"({"book_name": "%1", "chapter": %2, "verse": %3, "text": "%4"})"_s.arg(book)
                      .arg(chapter)
                      .arg(verse)
                      .arg(text);
    };
    // The order of the verses matters to the tests: Numbers 26:58 stands second here, between the
    // two Exodus verses, so a result list that puts it elsewhere was not simply read in file
    // order.
    add(u"Exodus"_s, 4, 14, u"Is not Aaron the Levite thy brother?"_s);
    add(u"Numbers"_s, 26, 58, u"the family of the Aaronites"_s);
    add(u"Exodus"_s, 28, 1, u"take thou unto thee Aaron thy brother"_s);
    add(u"Psalms"_s, 99, 6, u"Moses and Aaron among his priests <i>and</i> Samuel"_s);
    // Five verses more than the window shows for one term, so the limit of twenty is really
    // reached.
    for (int i = 1; i <= 25; ++i)
        add(u"Psalms"_s, 136, i, u"for his mercy endureth for ever"_s);
    return (u"{\"verses\": ["_s + verses + u"]}"_s).toUtf8();
}

QStringList list_items(QWidget *window)
{
    auto *list = window->findChild<QListWidget *>(u"term_list"_s);
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

// QVERIFY returns from the function it stands in with a bare return, so this helper has to be
// void. The match is on the whole item text, as the list shows it after the XML has been read.
void select_term(QWidget *window, const QString &term)
{
    auto *list = window->findChild<QListWidget *>(u"term_list"_s);
    const auto found = list->findItems(term, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    list->setCurrentItem(found.first());
}

// Picks the verse headings out of the drawn page. A block counts as a heading if it has a colon
// and fewer than 20 characters, as "Psalms 136:20" with 13 has. This works because no verse text
// or term in these fixtures has a colon; a short verse with one would be counted as a heading.
QStringList headings(QTextEdit *view)
{
    QStringList out;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text().trimmed();
        if (text.contains(u':') && text.size() < 20)
            out.append(text);
    }
    return out;
}

} // namespace

class TestConcordance : public QObject
{
    Q_OBJECT

private:
    // Opens the tool and switches it to the KJV, the version the fixture verses are written for;
    // the concordance itself starts on the NET. A window that did not open is passed on as null
    // for the caller to check.
    TermVersesWindow *open(test::ToolWindowFixture &fx, const QString &tool)
    {
        auto *window = fx.open_as<TermVersesWindow>(tool);
        if (window)
            window->findChild<QComboBox *>(u"version_combo"_s)->setCurrentText(u"KJV"_s);
        return window;
    }
    static QTextEdit *view(QWidget *window)
    {
        return window->findChild<QTextEdit *>(u"results_view"_s);
    }

private Q_SLOTS:
    void opens_as_described_data();
    void opens_as_described();
    void missing_file_gives_built_in_terms_only_to_the_concordance();
    void malformed_file_opens_no_window_data();
    void malformed_file_opens_no_window();
    void twenty_verses_at_most();
    void alternatives_whole_words_and_markup();
    void sort_and_search_read_the_file_again();
    void bookmark_from_a_result_redraws_it();
    void subject_index_draws_rules();
    void version_without_file_or_json();
};

void TestConcordance::opens_as_described_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("versions");
    // The two tools share one window class but differ in title, first version and number of
    // versions offered, so these are the columns of the table.
    QTest::newRow("concordance") << u"BibleConcordance"_s << u"Talvo Bible Concordance"_s
                                 << u"NET"_s << 23;
    QTest::newRow("subject index")
        << u"BibleSubjectIndex"_s << u"Talvo Subject Index Bible"_s << u"KJV"_s << 50;
}

void TestConcordance::opens_as_described()
{
    QFETCH(QString, tool);
    QFETCH(QString, title);
    QFETCH(QString, version);
    QFETCH(int, versions);
    test::ToolWindowFixture fx;
    QWidget *window = fx.open(tool);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(window->size(), QSize(800, 600));
    auto *combo = window->findChild<QComboBox *>(u"version_combo"_s);
    QCOMPARE(combo->currentText(), version);
    QCOMPARE(combo->count(), versions);
    QCOMPARE(window->findChild<QComboBox *>(u"sort_combo"_s)->currentText(), u"A-Z"_s);
    QCOMPARE(window->findChild<QLineEdit *>(u"search_input"_s)->placeholderText(),
             u"Search terms..."_s);
}

void TestConcordance::missing_file_gives_built_in_terms_only_to_the_concordance()
{
    test::ToolWindowFixture fx;
    QWidget *concordance = fx.open(u"BibleConcordance"_s);
    // The temporary folder has no bible_concordance.xml, so the list falls back on ten built-in
    // terms, in this fixed order and not sorted.
    QCOMPARE(list_items(concordance),
             (QStringList{u"God"_s, u"Jesus"_s, u"Christ"_s, u"Lord"_s, u"Spirit"_s, u"Heaven"_s,
                          u"Earth"_s, u"Love"_s, u"Faith"_s, u"Hope"_s}));
    // A sort reads the missing file as empty.
    concordance->findChild<QComboBox *>(u"sort_combo"_s)->setCurrentText(u"Z-A"_s);
    QVERIFY(list_items(concordance).isEmpty());

    // The subject index has no such fallback and opens with an empty list.
    QWidget *index = fx.open(u"BibleSubjectIndex"_s);
    QVERIFY(list_items(index).isEmpty());
}

void TestConcordance::malformed_file_opens_no_window_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("file");
    QTest::newRow("concordance") << u"BibleConcordance"_s << u"bible_concordance.xml"_s;
    QTest::newRow("subject index") << u"BibleSubjectIndex"_s << u"bible_index.xml"_s;
}

void TestConcordance::malformed_file_opens_no_window()
{
    QFETCH(QString, tool);
    QFETCH(QString, file);
    test::ToolWindowFixture fx;
    // Neither element is closed, so the XML is not well formed, although a complete subject tag
    // comes before the end of the text.
    fx.dir.write(file, "<subjects><subject name=\"Aaron\">"_ba);
    // A file that cannot be parsed makes the opening itself fail, unlike an absent one, which
    // still gives a window. The next check adds that the user gets no message about it.
    QCOMPARE(fx.open(tool), nullptr);
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestConcordance::twenty_verses_at_most()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"KJV.json"_s, fixture_version());
    fx.dir.write(u"bible_concordance.xml"_s,
                 R"(<c><subject name="mercy"/><subject name="Melchizedek"/></c>)"_ba);
    TermVersesWindow *window = open(fx, u"BibleConcordance"_s);
    QVERIFY(window);
    select_term(window, u"mercy"_s);
    const QStringList shown = headings(view(window));
    // Of the 25 verses that match, the first 20 in file order are kept: 136:1 to 136:20, with
    // 136:21 to 136:25 left out.
    QCOMPARE(shown.size(), 20);
    QCOMPARE(shown.first(), u"Psalms 136:1"_s);
    QCOMPARE(shown.last(), u"Psalms 136:20"_s);
    QVERIFY(view(window)->toPlainText().startsWith(u"mercy"_s));

    // A term found in no verse still draws its title, so the page is not blank and holds no verse
    // from the term before.
    select_term(window, u"Melchizedek"_s);
    QCOMPARE(view(window)->toPlainText().trimmed(), u"Melchizedek"_s);
}

void TestConcordance::alternatives_whole_words_and_markup()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"KJV.json"_s, fixture_version());
    fx.dir.write(
        u"bible_concordance.xml"_s,
        R"(<c><subject name="Aaron or Aaronites"/><subject name="&lt;b&gt;Aaron"/></c>)"_ba);
    TermVersesWindow *window = open(fx, u"BibleConcordance"_s);
    select_term(window, u"Aaron or Aaronites"_s);
    // The name is split at "or" and the alternatives are searched one after the other: the three
    // verses with Aaron in file order, then the one with Aaronites. Numbers 26:58 comes last
    // although it is second in the file, which also shows that "Aaron" does not match inside
    // "Aaronites"; otherwise it would follow Exodus 4:14.
    QCOMPARE(headings(view(window)), (QStringList{u"Exodus 4:14"_s, u"Exodus 28:1"_s,
                                                  u"Psalms 99:6"_s, u"Numbers 26:58"_s}));
    // Verse markup is kept as the version has it; the term's markup is shown as text.
    QVERIFY(view(window)->toHtml().contains(u"font-style:italic"_s));
    // The XML parser turns the entities into real angle brackets, so the term in the list is
    // "<b>Aaron". The page has to escape it again when drawing the title, or the tag would be
    // taken as bold and vanish from the plain text.
    select_term(window, u"<b>Aaron"_s);
    QVERIFY(view(window)->toPlainText().startsWith(u"<b>Aaron"_s));
}

void TestConcordance::sort_and_search_read_the_file_again()
{
    test::ToolWindowFixture fx;
    fx.dir.write(
        u"bible_concordance.xml"_s,
        R"(<c><subject name="angel"/><subject name="Zion"/><subject name="Solomon"/></c>)"_ba);
    TermVersesWindow *window = open(fx, u"BibleConcordance"_s);
    // On opening, the terms stand in the order of the file; sorting starts only with a call for
    // it.
    QCOMPARE(list_items(window), (QStringList{u"angel"_s, u"Zion"_s, u"Solomon"_s}));
    // Lord takes the place of Solomon while the window is open. The sorted list below can show
    // Lord only if the file is read again.
    fx.dir.write(
        u"bible_concordance.xml"_s,
        R"(<c><subject name="angel"/><subject name="Zion"/><subject name="Lord"/></c>)"_ba);
    window->sort_terms(u"A-Z"_s);
    // The comparison goes by character code, where capitals come before small letters, so "angel"
    // stands after "Zion".
    QCOMPARE(list_items(window), (QStringList{u"Lord"_s, u"Zion"_s, u"angel"_s}));
    // The search term is trimmed and its case ignored, so " LO" finds Lord. Solomon contains "lo"
    // too, so it would turn up here if the search still used the terms from the opening.
    window->findChild<QLineEdit *>(u"search_input"_s)->setText(u" LO"_s);
    window->findChild<QPushButton *>(u"search_button"_s)->click();
    QCOMPARE(list_items(window), QStringList{u"Lord"_s});

    // A file that turns bad while the window is open leaves the list as it was.
    fx.dir.write(u"bible_concordance.xml"_s, "<c"_ba);
    window->sort_terms(u"Z-A"_s);
    // The unreadable file changes neither the order nor the filter: the one row left by the search
    // stays.
    QCOMPARE(list_items(window), QStringList{u"Lord"_s});
}

void TestConcordance::bookmark_from_a_result_redraws_it()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"KJV.json"_s, fixture_version());
    fx.dir.write(u"bible_concordance.xml"_s, R"(<c><subject name="Aaron"/></c>)"_ba);
    TermVersesWindow *window = open(fx, u"BibleConcordance"_s);
    select_term(window, u"Aaron"_s);
    QTextEdit *results = view(window);
    // A right click on a verse heading finds its reference.
    QTextCursor at = results->document()->find(u"Exodus 28:1"_s);
    QVERIFY(!at.isNull());
    // The search leaves the found heading selected. Clearing that leaves a bare caret at the end
    // of the heading, so the reference has to come from the clicked point and not from selected
    // text.
    at.clearSelection();
    results->setTextCursor(at);
    // cursorRect gives viewport coordinates, and the same point serves both reference_at and the
    // context menu.
    const QPoint point = results->cursorRect(at).center();
    QCOMPARE(reference_at(results, point), std::optional<QString>(u"Exodus 28:1"_s));
    window->show_context_menu(point);
    // Three verses are listed, but only the clicked one is taken, which is why the messages below
    // speak of one bookmark.
    QCOMPARE(window->context_refs(), QStringList{u"Exodus 28:1"_s});
    window->add_selection_to_bookmarks();
    QCOMPARE(fx.dialogs.last().text, u"Added 1 bookmark(s)."_s);
    QVERIFY(get_bookmark_refs().contains(u"Exodus 28:1"_s));
    // The accent colour marks a bookmarked verse in the drawn page, so its presence in the HTML
    // shows that the page was drawn again after the change. Case is ignored because the theme may
    // write the hex digits differently from Qt.
    const QString accent = theme_manager().get_theme_colors().accent_color;
    QVERIFY(results->toHtml().contains(accent, Qt::CaseInsensitive));

    window->remove_selection_from_bookmarks();
    QCOMPARE(fx.dialogs.last().text, u"Removed 1 bookmark(s)."_s);
    // The colour goes with the bookmark, so nothing else on this page uses it.
    QVERIFY(!results->toHtml().contains(accent, Qt::CaseInsensitive));
}

void TestConcordance::subject_index_draws_rules()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"KJV.json"_s, fixture_version());
    fx.dir.write(u"bible_index.xml"_s, R"(<i><subject name="Aaron"/></i>)"_ba);
    auto *window = open(fx, u"BibleSubjectIndex"_s);
    QCOMPARE(list_items(window), QStringList{u"Aaron"_s});
    select_term(window, u"Aaron"_s);
    QCOMPARE(headings(view(window)),
             (QStringList{u"Exodus 4:14"_s, u"Exodus 28:1"_s, u"Psalms 99:6"_s}));
    int rules = 0;
    // Qt stores a horizontal rule as a property of a text block. hasProperty gives true or false,
    // which adds 1 or 0, so the sum is the number of rules: one for each of the three verses.
    for (QTextBlock b = view(window)->document()->begin(); b.isValid(); b = b.next())
        rules += b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    QCOMPARE(rules, 3);

    // Drawn, in every theme, as full-width lines of the theme's border colour.
    for (const QString &key : {u"default"_s, u"dark"_s, u"carnation"_s}) {
        theme_manager().set_theme(key);
        // With the row dropped first, choosing Aaron again is a change and the page is drawn anew
        // in the new theme; setting the row that is already current would signal nothing.
        window->findChild<QListWidget *>(u"term_list"_s)->setCurrentRow(-1);
        select_term(window, u"Aaron"_s);
        const QImage shot =
            view(window)->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Both sides of the pixel comparison are opaque: RGB32 reads back with full alpha, and
        // rgb() drops any alpha of the theme colour.
        const QRgb border = QColor::fromString(theme_colors(key).border_color).rgb();
        int lines = 0;
        for (int y = 0; y < shot.height(); ++y) {
            int run = 0;
            for (int x = 0; x < shot.width(); ++x)
                run += shot.pixel(x, y) == border;
            // A row of pixels counts as part of a rule when more than half of it has the border
            // colour, so a few such pixels in letters do not count.
            lines += run > shot.width() / 2;
        }
        // At least three and not exactly three, since a rule more than one pixel thick counts once
        // for each of its pixel rows.
        QVERIFY2(lines >= 3, qPrintable(u"%1: %2 rules drawn"_s.arg(key).arg(lines)));
    }
}

void TestConcordance::version_without_file_or_json()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"bible_concordance.xml"_s, R"(<c><subject name="Aaron"/></c>)"_ba);
    fx.dir.write(u"WEB.json"_s, "not json"_ba);
    TermVersesWindow *window = open(fx, u"BibleConcordance"_s);
    select_term(window, u"Aaron"_s);
    // No KJV.json: the title, and why there is nothing under it.
    const QStringList shown = view(window)->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(shown, (QStringList{u"Aaron"_s, version_not_installed_text(u"KJV"_s)}));
    auto *list = window->findChild<QListWidget *>(u"term_list"_s);
    // The term stays the same for the second version, so the selection is emptied first; otherwise
    // choosing Aaron again would change nothing.
    list->clearSelection();
    window->findChild<QComboBox *>(u"version_combo"_s)->setCurrentText(u"WEB"_s);
    select_term(window, u"Aaron"_s);
    // A version file that is there but cannot be parsed leaves the page wholly empty, without the
    // term as title, whereas an absent one gives the title and an explanation.
    QVERIFY(view(window)->toPlainText().isEmpty());
}

QTEST_MAIN(TestConcordance)
#include "test_concordance.moc"
