/*
 * Works the reader as a user does, by tree clicks, links, keys, the wheel, buttons and menu
 * entries, and compares the text in the view with the position the model holds. The reader and its
 * fixture come from the base class. A test puts some place on screen, acts, and checks what
 * changed and what stayed; later steps often start from the state that earlier ones left, so their
 * order matters. Dialogs are answered through fixture->dialogs: answers are set before the menu
 * entry is chosen, and the messages are read back afterwards.
 */
#include "pdf_text.h"
#include "reader_view_fixture.h"
#include "reader_widgets.h"
#include "scripture/reference_finder.h"

#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Reads one level of the tree, top to bottom, without going into the children. An empty parent
// index stands for the root and gives the books.
QStringList child_texts(const QAbstractItemModel *model, const QModelIndex &parent)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(parent); ++row)
        texts.append(model->index(row, 0, parent).data().toString());
    return texts;
}

// Sends one wheel turn to the middle of the viewport. The delta goes into the vertical angle,
// where 120 is one notch of a common mouse wheel. sendEvent() delivers at once, so the caller can
// check the effect on its next line, and the event may live on the stack.
void send_wheel(QWidget *viewport, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

} // namespace

class TestReaderNavigation : public ReaderViewTest
{
    Q_OBJECT

private Q_SLOTS:
    void tree_follows_first_appearance();
    void tree_click_data();
    void tree_click();
    void keyboard_in_tree_does_not_display();
    void views_shown_before_are_freed();
    void home_page_lists_every_book();
    void book_links();
    void bookmarked_verse_is_highlighted_and_read_afresh();
    void version_change_keeps_place_data();
    void version_change_keeps_place();
    void failed_version_change_keeps_text();
    void font_size_rules_data();
    void font_size_rules();
    void font_change_shows_position_not_search();
    void ctrl_wheel_zooms();
    void backspace_in_tree();
    void save_to_txt();
    void save_to_txt_failure_is_reported();
    void print_home_page_to_pdf();
    void print_failure_is_reported();
};

void TestReaderNavigation::tree_follows_first_appearance()
{
    const QAbstractItemModel *model = widgets(*reader).tree_model;
    QCOMPARE(child_texts(model, {}), QStringList({u"Genesis"_s, u"Psalms"_s, u"Song of Solomon"_s,
                                                  u"John"_s, u"1 Corinthians"_s, u"1 John"_s}));
    // Only chapters the version has get a row, so John goes from 1 straight to 3.
    QCOMPARE(child_texts(model, fixture->tree_index({u"John"_s})),
             QStringList({u"Chapter 1"_s, u"Chapter 3"_s}));
    // Verses keep the file's order in the tree; only the view sorts them.
    QCOMPARE(child_texts(model, fixture->tree_index({u"John"_s, u"Chapter 3"_s})),
             QStringList({u"Verse 16"_s, u"Verse 18"_s, u"Verse 17"_s}));
}

void TestReaderNavigation::tree_click_data()
{
    QTest::addColumn<QStringList>("item");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse"); // 0: none

    // The item is a path from the book downwards, and its length decides what is shown: one step
    // for the whole book, two for a chapter, three for a verse.
    QTest::newRow("chapter sorted by verse")
        << QStringList{u"John"_s, u"Chapter 3"_s}
        << QStringList{u"John 3:16"_s, u"John 3:17"_s, u"John 3:18"_s} << u"John"_s << 3 << 0;
    QTest::newRow("verse") << QStringList{u"John"_s, u"Chapter 3"_s, u"Verse 18"_s}
                           << QStringList{u"John 3:18"_s} << u"John"_s << 3 << 18;
    QTest::newRow("whole book") << QStringList{u"Genesis"_s}
                                << QStringList{u"Genesis 1:1"_s, u"Genesis 1:2"_s, u"Genesis 1:3"_s,
                                               u"Genesis 2:1"_s}
                                << u"Genesis"_s << ReaderModel::WHOLE_BOOK << 0;
}

void TestReaderNavigation::tree_click()
{
    QFETCH(QStringList, item);
    QFETCH(QStringList, shown);
    QFETCH(QString, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);

    fixture->click_tree(item);

    // The references are read back from the text in the view, so this checks the order on screen
    // and not just that of the model's page.
    QCOMPARE(extract_references(fixture->text()), shown);
    // Only a whole book has its name as a heading on the first line; a chapter starts with its
    // first verse.
    if (chapter == ReaderModel::WHOLE_BOOK)
        QVERIFY(fixture->text().startsWith(book + u'\n'));
    QCOMPARE(reader->model().shown_book(), book);
    QCOMPARE(reader->model().shown_chapter(), chapter);
    QCOMPARE(reader->model().shown_verse(), verse ? std::optional<int>(verse) : std::nullopt);
    QVERIFY(fixture->view()->isReadOnly());
}

void TestReaderNavigation::keyboard_in_tree_does_not_display()
{
    fixture->click_tree({u"Genesis"_s});
    const QString shown = fixture->text();
    widgets(*reader).tree->setFocus();
    // Down goes to the next visible row. That is "Chapter 1" and not the next book, so Genesis is
    // open in the tree after the click. Only the current item moves; the view keeps the whole
    // book.
    QTest::keyClick(widgets(*reader).tree, Qt::Key_Down);
    QCOMPARE(widgets(*reader).tree->currentIndex().data().toString(), u"Chapter 1"_s);
    QCOMPARE(fixture->text(), shown);
}

// Each chapter, book or search builds a document of its own; the ones shown before must not
// pile up for as long as the window lives.
void TestReaderNavigation::views_shown_before_are_freed()
{
    // Objects given to deleteLater() go only when that event is delivered, and no event loop runs
    // between these calls. The lambda delivers those events itself, then counts the documents that
    // are direct children of the view.
    const auto documents = [this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return fixture->view()->findChildren<QTextDocument *>(Qt::FindDirectChildrenOnly).size();
    };
    reader->model().display_passage(u"John"_s, 3);
    // The count after one display is the measure: four more displays, ending on the same chapter,
    // must bring it back to the same number.
    const qsizetype kept = documents();
    reader->model().display_book(u"Genesis"_s);
    reader->model().display_passage(u"John"_s, 1);
    reader->model().display_book_list();
    reader->model().display_passage(u"John"_s, 3);
    QCOMPARE(documents(), kept);
    // The document now in use must not be among those freed.
    QVERIFY(fixture->text().startsWith(u"John 3:16"_s));
}

void TestReaderNavigation::home_page_lists_every_book()
{
    // Starts from a passage, so that the empty book and chapter below are the home page's doing.
    reader->model().display_passage(u"John"_s, 3);
    reader->model().display_book_list();

    QCOMPARE(reader->model().shown_book(), std::nullopt);
    QCOMPARE(reader->model().shown_chapter(), std::nullopt);
    const QStringList lines = fixture->text().split(u'\n', Qt::SkipEmptyParts);
    // One title, two testament headings and 66 books; empty lines were dropped in the split. The
    // tree of this version has six books, so the page does not depend on what is loaded.
    QCOMPARE(lines.size(), 1 + 2 + 66);
    QCOMPARE(lines.first(), u"Books of the Bible"_s);
    QCOMPARE(lines.at(1), u"Old Testament"_s);
    QCOMPARE(lines.at(2), u"Genesis"_s);
    QCOMPARE(lines.at(41), u"New Testament"_s);
    QCOMPARE(lines.last(), u"Revelation"_s);
    // The link carries the book's name as it is, spaces included, because the name after "book:"
    // has to match a book exactly.
    QVERIFY(fixture->view()->document()->toHtml().contains(u"href=\"book:Song of Solomon\""_s));
    QVERIFY(fixture->view()->isReadOnly());
}

// A real click on a link shows the whole book and makes it the tree's current item; links the
// reader does not follow leave everything as it was, and the view never navigates by itself.
void TestReaderNavigation::book_links()
{
    reader->model().display_book_list();
    // The view's mouse events arrive at its viewport, so clicks are sent there and not to the view
    // itself.
    QTest::mouseClick(fixture->view()->viewport(), Qt::LeftButton, {},
                      fixture->point_of(u"1 Corinthians"_s));
    QCOMPARE(reader->model().shown_book(), u"1 Corinthians"_s);
    QCOMPARE(reader->model().shown_chapter(), ReaderModel::WHOLE_BOOK);
    QCOMPARE(widgets(*reader).tree->currentIndex(), fixture->tree_index({u"1 Corinthians"_s}));
    QVERIFY(fixture->text().startsWith(u"1 Corinthians\n"_s));

    reader->model().display_book_list();
    const QString home = fixture->text();
    // In turn: a book this version lacks, an empty name, a foreign scheme that ends in a known
    // book, and a name in the wrong case. Sending the signal directly tests links that the home
    // page does not contain.
    for (const QUrl &link : {QUrl(u"book:Exodus"_s), QUrl(u"book:"_s),
                             QUrl(u"https://x.org/John"_s), QUrl(u"book:john"_s)}) {
        Q_EMIT fixture->view()->anchorClicked(link);
        QCOMPARE(fixture->text(), home);
        QCOMPARE(reader->model().shown_book(), std::nullopt);
    }
    // The same refusal by a real click, which also passes through the view's own link handling;
    // that must not load anything in place of the page.
    QTest::mouseClick(fixture->view()->viewport(), Qt::LeftButton, {},
                      fixture->point_of(u"Exodus"_s));
    QCOMPARE(fixture->text(), home);

    // The mouse shows a hand over a link; a drag that selects from a link follows nothing.
    QWidget *viewport = fixture->view()->viewport();
    QTest::mouseMove(viewport, fixture->point_of(u"Genesis"_s));
    QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
    // A point near the top right corner, away from the links, brings back the text cursor.
    QTest::mouseMove(viewport, QPoint(viewport->width() - 5, 5));
    QCOMPARE(viewport->cursor().shape(), Qt::IBeamCursor);
    // The second argument is an offset in characters: 0 lies before the "G" and 5 after the "s",
    // so the drag selects "Genes" and ends still inside the link.
    const QPoint from = fixture->point_of(u"Genesis"_s, 0);
    const QPoint to = fixture->point_of(u"Genesis"_s, 5);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // A move has no button that caused it, but it must name the left one as held down; without
    // that the view does not extend the selection.
    QMouseEvent drag(QEvent::MouseMove, QPointF(to), viewport->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drag);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    QCOMPARE(fixture->view()->textCursor().selectedText(), u"Genes"_s);
    // The button was released over the link, yet the home page is still shown: a selection is not
    // a click.
    QCOMPARE(reader->model().shown_book(), std::nullopt);

    // From the keyboard: Tab goes from link to link, Shift+Tab back, Enter follows the link.
    fixture->view()->setTextCursor(QTextCursor(fixture->view()->document()));
    fixture->view()->setFocus();
    QTest::keyClick(fixture->view(), Qt::Key_Tab);
    QCOMPARE(fixture->view()->textCursor().selectedText(), u"Genesis"_s);
    // Two steps on from Genesis and one back: Exodus, the link after it, then Exodus again.
    QTest::keyClick(fixture->view(), Qt::Key_Tab);
    QTest::keyClick(fixture->view(), Qt::Key_Tab);
    QTest::keyClick(fixture->view(), Qt::Key_Backtab);
    QCOMPARE(fixture->view()->textCursor().selectedText(), u"Exodus"_s);
    QTest::keyClick(fixture->view(), Qt::Key_Return);
    QCOMPARE(reader->model().shown_book(), std::nullopt); // not in this version
    // Back on Genesis. Return was pressed above and the keypad's Enter here, so both keys are
    // covered.
    QTest::keyClick(fixture->view(), Qt::Key_Backtab);
    QTest::keyClick(fixture->view(), Qt::Key_Enter);
    QCOMPARE(reader->model().shown_book(), u"Genesis"_s);
    QVERIFY(fixture->text().startsWith(u"Genesis\n"_s));
}

void TestReaderNavigation::bookmarked_verse_is_highlighted_and_read_afresh()
{
    // Written before the click, since the bookmarks are read when a page is displayed.
    fixture->dir.write(u"bookmarks.json"_s,
                       R"([{"reference": "John 3:17", "tags": "", "note": "", "created": ""}])");
    fixture->click_tree({u"John"_s, u"Chapter 3"_s});
    // find() returns a cursor that selects the words, so its character format is the one drawn
    // inside that verse.
    QTextCursor cursor = fixture->view()->document()->find(u"For God sent"_s);
    QCOMPARE(cursor.charFormat().background().color(), QColor(u"#fbbc04"_s));
    // The theme's green would be 2.4:1 on its accent colour: black is drawn instead.
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(u"black"_s));
    cursor = fixture->view()->document()->find(u"For God so loved"_s);
    // No brush means that no background was set at all, not that it has the colour of the page.
    QCOMPARE(cursor.charFormat().background().style(), Qt::NoBrush);

    fixture->dir.write(u"bookmarks.json"_s, R"([{"reference": "John 3:16"}])");
    // The bookmark moved from verse 17 to 16 in the file alone; this call has to read it again.
    // The cursors are looked up anew afterwards, because those found before belong to the earlier
    // display.
    reader->refresh_current_view();
    cursor = fixture->view()->document()->find(u"For God so loved"_s);
    QCOMPARE(cursor.charFormat().background().color(), QColor(u"#fbbc04"_s));
    cursor = fixture->view()->document()->find(u"For God sent"_s);
    QCOMPARE(cursor.charFormat().background().style(), Qt::NoBrush);
}

void TestReaderNavigation::version_change_keeps_place_data()
{
    QTest::addColumn<QString>("place"); // what is shown before the change
    QTest::addColumn<QString>("expected_start");

    // The expected texts use the wording of WEB, such as "didn't send", so text left over from KJV
    // would not pass.
    QTest::newRow("whole book") << u"book"_s
                                << u"John\n\nJohn 1:1\nIn the beginning was the Word, and"_s;
    QTest::newRow("chapter") << u"chapter"_s
                             << u"John 3:16\nFor God so loved the world, that he gave his one"_s;
    QTest::newRow("verse") << u"verse"_s << u"John 3:17\nFor God didn't send"_s;
    QTest::newRow("home page") << u"home"_s << u"Books of the Bible"_s;
}

void TestReaderNavigation::version_change_keeps_place()
{
    QFETCH(QString, place);
    QFETCH(QString, expected_start);

    // "home" matches no branch and nothing is clicked: that row relies on the reader opening on
    // the home page.
    if (place == u"book")
        fixture->click_tree({u"John"_s});
    else if (place == u"chapter")
        fixture->click_tree({u"John"_s, u"Chapter 3"_s});
    else if (place == u"verse")
        fixture->click_tree({u"John"_s, u"Chapter 3"_s, u"Verse 17"_s});
    // Kept as optionals, so the home page row compares "none" with "none" after the change.
    const auto book = reader->model().shown_book();
    const auto chapter = reader->model().shown_chapter();
    const auto verse = reader->model().shown_verse();

    // The selector is changed as a user would change it; the reader has to load the version and
    // show the place again by itself.
    widgets(*reader).version_combo->setCurrentText(u"WEB"_s);

    QVERIFY2(fixture->text().startsWith(expected_start), qPrintable(fixture->text()));
    QCOMPARE(reader->model().shown_book(), book);
    QCOMPARE(reader->model().shown_chapter(), chapter);
    QCOMPARE(reader->model().shown_verse(), verse);
}

void TestReaderNavigation::failed_version_change_keeps_text()
{
    fixture->click_tree({u"Psalms"_s, u"Chapter 23"_s});
    // Text and number of verses are noted before the attempt, to compare with afterwards.
    const QString shown = fixture->text();
    const int records = int(reader->model().verses().size());

    widgets(*reader).version_combo->setCurrentText(u"NET"_s); // no such file

    // The selector names the version still shown, not the one that failed.
    QCOMPARE(widgets(*reader).version_combo->currentText(), u"KJV"_s);
    QCOMPARE(int(reader->model().verses().size()), records);
    // The tree is kept as well: a book of the old version can still be found in it.
    QVERIFY(fixture->tree_index({u"Psalms"_s}).isValid());
    QCOMPARE(fixture->text(), shown);
    // The failure opens no dialog.
    QVERIFY(fixture->dialogs.messages.isEmpty());
}

void TestReaderNavigation::font_size_rules_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("increase");
    QTest::addColumn<int>("expected");

    // The starts lie on the edges, and one click is one pixel: 8 stays 8, 9 becomes 8, and 48
    // becomes 49 because the upper limit holds for the preferences and not for the button.
    QTest::newRow("A- at the floor does nothing") << 8 << false << 8;
    QTest::newRow("A- above the floor") << 9 << false << 8;
    QTest::newRow("A+ beyond the preferences limit") << 48 << true << 49;
}

void TestReaderNavigation::font_size_rules()
{
    QFETCH(int, start);
    QFETCH(bool, increase);
    QFETCH(int, expected);

    // The preferences allow 8 to 48, which is where these rules begin.
    reader->apply_preferences(Json{{"font_size", start}});
    // The window's style sheet gives the view its size in pixels.
    QCOMPARE(fixture->view()->font().pixelSize(), start);
    QTest::mouseClick(increase ? widgets(*reader).increase_font_btn
                               : widgets(*reader).decrease_font_btn,
                      Qt::LeftButton);
    QCOMPARE(fixture->view()->font().pixelSize(), expected);
}

void TestReaderNavigation::font_change_shows_position_not_search()
{
    fixture->click_tree({u"John"_s, u"Chapter 3"_s});
    // A search changes the page but not the position, which is still John 3.
    fixture->search(u"love"_s);
    QCOMPARE(fixture->block_headings(), QStringList({u"John 3:16"_s, u"1 John 4:8"_s}));

    // The new size redraws the position, so the two verses found give way to the three of the
    // chapter.
    widgets(*reader).increase_font_btn->click();
    QCOMPARE(fixture->block_headings(),
             QStringList({u"John 3:16"_s, u"John 3:17"_s, u"John 3:18"_s}));

    // Without a position the view keeps what it shows.
    reader->model().display_book_list();
    fixture->search(u"love"_s);
    widgets(*reader).decrease_font_btn->click();
    QCOMPARE(fixture->block_headings(), QStringList({u"John 3:16"_s, u"1 John 4:8"_s}));
}

void TestReaderNavigation::ctrl_wheel_zooms()
{
    QWidget *viewport = fixture->view()->viewport();
    const auto size = [this] { return fixture->view()->font().pixelSize(); };
    const int start = size();
    // One notch is one pixel: up once gives start + 1, then down twice gives start - 1. The last
    // turn, without Ctrl, must leave the size there.
    send_wheel(viewport, 120, Qt::ControlModifier);
    QCOMPARE(size(), start + 1);
    send_wheel(viewport, -120, Qt::ControlModifier);
    send_wheel(viewport, -120, Qt::ControlModifier);
    QCOMPARE(size(), start - 1);
    send_wheel(viewport, 120, Qt::NoModifier);
    QCOMPARE(size(), start - 1);
}

void TestReaderNavigation::backspace_in_tree()
{
    QTreeView *tree = widgets(*reader).tree;
    // Takes away the current item while a chapter is on screen, displayed through the model and
    // not by a click.
    tree->setCurrentIndex({});
    reader->model().display_passage(u"Genesis"_s, 1);
    const QString chapter_text = fixture->text();
    QTest::keyClick(tree, Qt::Key_Backspace); // no current item: nothing happens
    QCOMPARE(fixture->text(), chapter_text);

    // From a verse, Backspace climbs one level at a time, to the chapter and then to the book.
    // Only the current item moves; the verse stays in the view.
    fixture->click_tree({u"John"_s, u"Chapter 3"_s, u"Verse 16"_s});
    const QString verse_text = fixture->text();
    QTest::keyClick(tree, Qt::Key_Backspace);
    QCOMPARE(tree->currentIndex(), fixture->tree_index({u"John"_s, u"Chapter 3"_s}));
    QCOMPARE(fixture->text(), verse_text);
    QTest::keyClick(tree, Qt::Key_Backspace);
    QCOMPARE(tree->currentIndex(), fixture->tree_index({u"John"_s}));
    QCOMPARE(fixture->text(), verse_text);

    // A book has no parent item, so here the key shows the home page. The current item and the
    // selection are both cleared, so that the tree does not point to a book no longer shown.
    QTest::keyClick(tree, Qt::Key_Backspace);
    QVERIFY(fixture->text().startsWith(u"Books of the Bible"_s));
    QVERIFY(!tree->currentIndex().isValid());
    QVERIFY(tree->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(reader->model().shown_book(), std::nullopt);
}

void TestReaderNavigation::save_to_txt()
{
    fixture->search(u"1 John 1:9"_s);
    const QString path = fixture->dir.file(u"out.txt"_s);
    // The old file is longer than the new text, so a save that did not cut it off would leave a
    // tail and fail the comparison below.
    fixture->dir.write(u"out.txt"_s, "old content that is longer than the new one ...........");

    fixture->dialogs.file_answers = {path};
    QVERIFY(choose(*reader, u"File"_s, u"Save to TXT"_s));
    QCOMPARE(fixture->last_message(), u"information: File Saved: The text has been saved."_s);
    QCOMPARE(QString::fromUtf8(fixture->dir.read(u"out.txt"_s)), fixture->text());
    QVERIFY(fixture->text().startsWith(u"1 John 1:9\nIf we confess"_s));

    // Clears the earlier message and leaves no answer for the file dialog, which counts as
    // cancelling.
    fixture->dialogs.clear();
    QVERIFY(choose(*reader, u"File"_s, u"Save to TXT"_s)); // cancelled
    QVERIFY(fixture->dialogs.messages.isEmpty());

    // A name typed without an extension gets ".txt"; one with an extension keeps it.
    fixture->dialogs.file_answers = {fixture->dir.file(u"verses"_s), fixture->dir.file(u"v.md"_s)};
    QVERIFY(choose(*reader, u"File"_s, u"Save to TXT"_s));
    QVERIFY(choose(*reader, u"File"_s, u"Save to TXT"_s));
    QCOMPARE(QString::fromUtf8(fixture->dir.read(u"verses.txt"_s)), fixture->text());
    // The extension is part of the name written; no second file without it is left behind.
    QVERIFY(!fixture->dir.exists(u"verses"_s));
    QVERIFY(fixture->dir.exists(u"v.md"_s));
}

void TestReaderNavigation::save_to_txt_failure_is_reported()
{
    // The directory "missing" does not exist, so the file cannot be opened for writing.
    fixture->dialogs.file_answers = {fixture->dir.file(u"missing/out.txt"_s)};
    QVERIFY(choose(*reader, u"File"_s, u"Save to TXT"_s));
    QCOMPARE(fixture->dialogs.messages.size(), 1);
    QCOMPARE(fixture->dialogs.last().kind, u"critical"_s);
    QCOMPARE(fixture->dialogs.last().title, u"Error"_s);
    // The message names the file without its directory. Only its start is compared, as the reason
    // after the colon depends on the system.
    QVERIFY(fixture->dialogs.last().text.startsWith(u"Failed to save out.txt: "_s));
}

void TestReaderNavigation::print_home_page_to_pdf()
{
    reader->model().display_book_list();
    // The accepted print dialog sends its output to this file, from which the text is read back.
    fixture->dialogs.pdf_path = fixture->dir.file(u"home.pdf"_s);
    QVERIFY(choose(*reader, u"File"_s, u"Print..."_s));
    QCOMPARE(fixture->dialogs.print_dialogs, 1);
    QCOMPARE(fixture->dialogs.print_dialog_title, u"Print Bible Chapter"_s);
    const QString text = pdf_text(fixture->dialogs.pdf_path);
    QVERIFY2(text.contains(u"Books of the Bible"_s), qPrintable(text));
    QVERIFY(text.contains(u"Old Testament"_s));
    QVERIFY(text.contains(u"Song of Solomon"_s));
    QVERIFY(text.contains(u"Revelation"_s));

    // Declining the dialog prints nothing.
    QFile::remove(fixture->dialogs.pdf_path);
    fixture->dialogs.accept_print = false;
    QVERIFY(choose(*reader, u"File"_s, u"Print..."_s));
    QVERIFY(!QFile::exists(fixture->dialogs.pdf_path));
    QVERIFY(fixture->dialogs.messages.isEmpty());
}

void TestReaderNavigation::print_failure_is_reported()
{
    fixture->search(u"John 3:16"_s);
    // As with saving, a directory that does not exist makes the output fail after the dialog was
    // accepted. The user must get one error message, not silence.
    fixture->dialogs.pdf_path = fixture->dir.file(u"missing/out.pdf"_s);
    QVERIFY(choose(*reader, u"File"_s, u"Print..."_s));
    QCOMPARE(fixture->dialogs.messages.size(), 1);
    QCOMPARE(fixture->dialogs.last().kind, u"critical"_s);
    QCOMPARE(fixture->dialogs.last().title, u"Print Error"_s);
    QVERIFY(fixture->dialogs.last().text.startsWith(u"Failed to print: "_s));
}

// Real widgets need a full application object, unlike the tests of the model alone.
QTEST_MAIN(TestReaderNavigation)
#include "test_reader_navigation.moc"
