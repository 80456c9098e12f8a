/*
 * Shows two Bible versions side by side, steered by a tree of books, chapters and verses or by a
 * search. A valid passage or search ends in fill_columns, which loads both versions and asks a
 * maker function for each column's HTML. `shown_search` and `current` remember what is on display
 * so that a change of version or study option can build it again; a set search wins over the
 * passage. The first column's TextViewActions holds the font size and family for both. The widgets
 * must exist before the first apply_theme, which reads and styles them.
 */
#include "tools/parallel_bible.h"

#include "common/ui/dialogs.h"
#include "platform/tool_registry.h"
#include "platform/window/version_marks.h"
#include "platform/window/text_view_actions.h"
#include "platform/window/tool_window.h"
#include "records/bookmark_store.h"
#include "reference/bookmark_context_actions.h"
#include "scripture/version_catalog.h"
#include "themes/button_styles.h"
#include "themes/contrast.h"
#include "themes/theme.h"
#include "themes/theme_manager.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QSplitter>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// The starting settings of both columns: sizes move by 1, with 8 as the floor and no ceiling.
// setup_ui then adjusts each copy, giving the first a callback and taking the size buttons from
// the second.
TextActionsConfig parallel_actions_config()
{
    TextActionsConfig config;
    config.read_aloud = false;
    config.step = 1;
    config.lower = 8;
    config.upper = std::nullopt;
    config.size_tool_buttons = true;
    config.button_padding = u"5px 10px"_s;
    config.colors = TextActionsConfig::Colors::None;
    config.follow_theme_name = false;
    return config;
}

} // namespace

ParallelBibleApp::ParallelBibleApp(const ToolContext &context, const VerseList &kjv)
{
    setWindowTitle(u"Talvo Parallel Bible"_s);
    setGeometry(100, 100, 1024, 600);
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    setup_ui(kjv);
    // The window opens showing the numbers as the reader does.
    strongs_check->setChecked(context.strongs_numbers);
    {
        const QSignalBlocker blocker(study_button);
        words_of_jesus_action->setChecked(context.study.words_of_jesus);
        added_words_action->setChecked(context.study.added_words);
        divine_name_action->setChecked(context.study.divine_name);
        psalm_titles_action->setChecked(context.study.titles);
        notes_action->setChecked(context.study.notes);
    }
    apply_theme(current_theme_key());
}

ParallelBibleApp::~ParallelBibleApp() = default;

int ParallelBibleApp::font_size() const
{
    // The size lives in the first column's actions and apply_text_size copies it to the second, so
    // code here reads it through this method.
    return actions1->font_size;
}

QString ParallelBibleApp::font_family() const
{
    return actions1->font_family;
}

void ParallelBibleApp::setup_ui(const VerseList &kjv)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);

    QFrame *banner = make_banner(this, u"software_banner_bible_04.png"_s);
    banner->setMaximumHeight(100);
    banner->setStyleSheet(u"QFrame#banner_frame { background-color: #000e28; }"_s);
    layout->addWidget(banner);

    text1 = make_read_only_view(this, u"text_display1"_s);
    name_for_screen_reader(text1, u"First version"_s);
    text2 = make_read_only_view(this, u"text_display2"_s);
    name_for_screen_reader(text2, u"Second version"_s);
    TextActionsConfig config = parallel_actions_config();
    // Carries a size step to both columns and redraws them. Only the first configuration needs it,
    // as the second column has no size buttons.
    config.after_size_step = [this] {
        apply_text_size();
    };
    actions1 = std::make_unique<TextViewActions>(this, text1, config);
    // The second column's size follows the first's buttons: it has none of its own, which would
    // otherwise be made unplaced and lie over the banner.
    TextActionsConfig second = parallel_actions_config();
    second.size_buttons = false;
    actions2 = std::make_unique<TextViewActions>(this, text2, second);
    bookmark_menu = std::make_unique<BookmarkContextMenu>(
        this, [this] { refresh_current_view(); }, BookmarkContextMenu::Source::CapturedOnly);

    auto *controls = new QHBoxLayout;
    version1_combo = new QComboBox(this);
    version1_combo->setObjectName(u"version1_combo"_s);
    offer_versions(version1_combo, reader_versions(), u"KJV"_s, parallel_read_options());
    version1_combo->setMinimumWidth(150);
    version1_combo->setToolTip(u"Select first Bible version"_s);
    version2_combo = new QComboBox(this);
    version2_combo->setObjectName(u"version2_combo"_s);
    // The second column opens on another version than the first where one is installed.
    QStringList others = reader_versions();
    // Only the opening choice leaves out the first column's version. The list itself still offers
    // all of them, so the same version can be picked for both columns by hand.
    others.removeAll(version1_combo->currentText());
    version2_combo->addItems(reader_versions());
    version2_combo->setCurrentText(
        first_installed_version(others, u"NET"_s, parallel_read_options()));
    watch_missing_versions(version2_combo, parallel_read_options());
    version2_combo->setToolTip(u"Select second Bible version"_s);
    search_input = new QLineEdit(this);
    search_input->setObjectName(u"search_input"_s);
    name_for_screen_reader(search_input, u"Search"_s);
    search_input->setPlaceholderText(u"Search..."_s);
    search_input->setMinimumWidth(200);
    search_input->setToolTip(u"Enter search term"_s);
    auto *search_button = new QPushButton(u"Search"_s, this);
    search_button->setObjectName(u"search_button"_s);
    search_button->setToolTip(u"Search Bible text"_s);
    theme_combo = new QComboBox(this);
    theme_combo->setObjectName(u"theme_combo"_s);
    theme_combo->addItems(theme_display_names());
    theme_combo->setMinimumWidth(150);
    theme_combo->setToolTip(u"Select color theme"_s);
    controls->addWidget(version1_combo);
    controls->addWidget(version2_combo);
    controls->addWidget(search_input);
    controls->addWidget(search_button);
    controls->addWidget(actions1->decrease_button());
    controls->addWidget(actions1->increase_button());
    controls->addWidget(theme_combo);
    strongs_check = new QCheckBox(u"Strong's Numbers"_s, this);
    strongs_check->setObjectName(u"strongs_check"_s);
    strongs_check->setToolTip(u"Show or hide the Strong's numbers of a tagged version"_s);
    controls->addWidget(strongs_check);
    study_button = new QToolButton(this);
    study_button->setObjectName(u"study_button"_s);
    study_button->setText(u"Study Text"_s);
    study_button->setToolTip(u"Show or hide the words of Jesus, added words, the divine name, "
                             "psalm titles and notes"_s);
    study_button->setPopupMode(QToolButton::InstantPopup);
    auto *study_menu = new QMenu(study_button);
    const auto add_kind = [&](const QString &name, const QString &text) {
        QAction *action = study_menu->addAction(text);
        action->setObjectName(name);
        action->setCheckable(true);
        connect(action, &QAction::toggled, this, &ParallelBibleApp::on_version_change);
        return action;
    };
    words_of_jesus_action = add_kind(u"words_of_jesus_action"_s, u"Words of Jesus in Red"_s);
    added_words_action = add_kind(u"added_words_action"_s, u"Added Words in Italics"_s);
    divine_name_action =
        add_kind(u"divine_name_action"_s, u"Divine Name in Small Capitals"_s);
    psalm_titles_action = add_kind(u"psalm_titles_action"_s, u"Psalm Titles"_s);
    notes_action = add_kind(u"notes_action"_s, u"Notes"_s);
    study_button->setMenu(study_menu);
    controls->addWidget(study_button);
    controls->addStretch(1);
    layout->addLayout(controls);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(u"splitter"_s);
    splitter->setHandleWidth(5);
    splitter->setStyleSheet(u"QSplitter::handle { background-color: #3d4a5a; }"_s);
    tree = new QTreeWidget(splitter);
    tree->setObjectName(u"bible_tree"_s);
    name_for_screen_reader(tree, u"Books and chapters"_s, u"Choose a chapter to show it in both versions"_s);
    tree->setHeaderHidden(true);
    tree->setMinimumWidth(200);
    splitter->addWidget(tree);
    splitter->addWidget(text1);
    splitter->addWidget(text2);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 1);
    layout->addWidget(splitter, 1);
    // The views are made first, for the actions that serve them.
    tab_in_reading_order({version1_combo, version2_combo, search_input, search_button,
                          actions1->decrease_button(), actions1->increase_button(), theme_combo,
                          strongs_check, study_button, tree, text1, text2});

    load_bible_tree(kjv);

    connect(tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { on_tree_select(item); });
    connect(version1_combo, &QComboBox::currentTextChanged, this,
            &ParallelBibleApp::on_version_change);
    connect(version2_combo, &QComboBox::currentTextChanged, this,
            &ParallelBibleApp::on_version_change);
    connect(search_button, &QPushButton::clicked, this, &ParallelBibleApp::search);
    connect(strongs_check, &QCheckBox::toggled, this, &ParallelBibleApp::on_version_change);
    connect(search_input, &QLineEdit::returnPressed, this, &ParallelBibleApp::search);
    // Must come after addItems(): filling an empty combo box selects its first entry and emits
    // this signal, which would change and save the theme as the window opens.
    connect(theme_combo, &QComboBox::currentTextChanged, this,
            &ParallelBibleApp::change_theme_from_combo);
    for (QTextEdit *column : {text1, text2}) {
        connect(
            column, &QWidget::customContextMenuRequested, this,
            [this, column](const QPoint &position) { show_text_context_menu(column, position); });
    }
    connect(new QShortcut(QKeySequence(u"Ctrl++"_s), this), &QShortcut::activated, this,
            &ParallelBibleApp::increase_font_size);
    connect(new QShortcut(QKeySequence(u"Ctrl+-"_s), this), &QShortcut::activated, this,
            &ParallelBibleApp::decrease_font_size);
}

// Builds each branch detached, from the verses up to the book, and gives the tree the finished top
// level in one call, so the view is not updated for each item. A parent item owns its children,
// and the tree owns the top level. The label wording matters beyond display, because
// on_tree_select hands these texts to passage_for_item.
void ParallelBibleApp::load_bible_tree(const VerseList &kjv)
{
    const std::vector<TreeBook> books = build_bible_tree(kjv);
    QList<QTreeWidgetItem *> top_level;
    top_level.reserve(qsizetype(books.size()));
    for (const TreeBook &book : books) {
        auto *book_item = new QTreeWidgetItem(QStringList{book.name});
        QList<QTreeWidgetItem *> chapters;
        chapters.reserve(qsizetype(book.chapters.size()));
        for (const TreeChapter &chapter : book.chapters) {
            auto *chapter_item =
                new QTreeWidgetItem(QStringList{u"Chapter "_s + QString::number(chapter.number)});
            QList<QTreeWidgetItem *> verses;
            verses.reserve(qsizetype(chapter.verses.size()));
            for (int verse : chapter.verses)
                verses.append(
                    new QTreeWidgetItem(QStringList{u"Verse "_s + QString::number(verse)}));
            chapter_item->addChildren(verses);
            chapters.append(chapter_item);
        }
        book_item->addChildren(chapters);
        top_level.append(book_item);
    }
    tree->addTopLevelItems(top_level);
}

void ParallelBibleApp::on_tree_select(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Dropped before the item is resolved, so choosing an item ends the search as the thing to
    // redraw, even when the item names no passage.
    shown_search.reset();
    QStringList labels;
    // Walking up and prepending gives the path from the top: the item for John 3:16 gives "John",
    // "Chapter 3", "Verse 16".
    for (QTreeWidgetItem *at = item; at; at = at->parent())
        labels.prepend(at->text(0));
    const auto passage = passage_for_item(labels);
    if (!passage)
        return;
    switch (passage->view) {
    case ParallelPassage::View::Book:
        load_passage_for_book(passage->book);
        break;
    case ParallelPassage::View::Chapter:
        load_passage_for_chapter(passage->book, passage->chapter);
        break;
    case ParallelPassage::View::Verse:
        load_passage_for_verse(passage->book, passage->chapter, passage->verse);
        break;
    }
}

void ParallelBibleApp::load_passage_for_book(const QString &book)
{
    show_passage({ParallelPassage::View::Book, book});
}

void ParallelBibleApp::load_passage_for_chapter(const QString &book, int chapter)
{
    show_passage({ParallelPassage::View::Chapter, book, chapter});
}

void ParallelBibleApp::load_passage_for_verse(const QString &book, int chapter, int verse)
{
    show_passage({ParallelPassage::View::Verse, book, chapter, verse});
}

// `passage` may refer to the value inside `current` itself, as when on_version_change redraws; the
// assignment then changes nothing.
void ParallelBibleApp::show_passage(const ParallelPassage &passage)
{
    // Recorded first: a version that cannot be read now is tried again at the next display.
    current = passage;
    // The lambda captures `passage` by reference, which holds because fill_columns calls it before
    // returning. A single verse moves the column to its start even when the version lacks that
    // verse; a book or chapter does so only when verses were found.
    fill_columns(
        [&](const VerseList &verses, const QString &version, const QSet<QString> &bookmarks,
            const HighlightColors &colors) {
            return parallel_column(verses, passage, version, bookmarks, colors, font_family(),
                                   strongs_check->isChecked(), study_text());
        },
        passage.view == ParallelPassage::View::Verse);
}

// Clears both columns, then fills each from its version, calling `make` for a version that was
// read. A missing file costs only its own column, which gets a notice; any other load error in
// either version leaves both columns empty. The result tells show_search whether something was
// read and whether verses turned up.
ParallelBibleApp::ColumnsShown ParallelBibleApp::fill_columns(const ColumnMaker &make,
                                                              bool scroll_always)
{
    text1->clear();
    text2->clear();
    const QString version1 = version1_combo->currentText();
    const QString version2 = version2_combo->currentText();
    const auto first = load_json(version1);
    const auto second = load_json(version2);
    const auto unreadable = [](const LoadResult<SharedVerseList> &loaded) {
        return !loaded && loaded.error().kind != LoadErrorKind::MissingFile;
    };
    if (unreadable(first) || unreadable(second))
        return {};
    // Read once for the whole fill, so both columns mark the same bookmarks and use the same
    // colours.
    const QSet<QString> bookmarks = get_bookmark_refs();
    const HighlightColors colors = highlight_colors(theme_manager().get_theme_colors());
    ColumnsShown shown;
    const auto fill = [&](QTextEdit *column, const LoadResult<SharedVerseList> &verses,
                          const QString &version) {
        if (!verses) {
            column->setHtml(parallel_not_installed_html(version));
            return;
        }
        shown.read_any = true;
        const ParallelColumn content = make(**verses, version, bookmarks, colors);
        // Verses in one column are enough: a first version without a match and a second with one
        // give true.
        shown.any_verses = shown.any_verses || content.has_verses;
        column->setHtml(content.html);
        if (content.has_verses || scroll_always)
            column->moveCursor(QTextCursor::Start);
    };
    fill(text1, first, version1);
    fill(text2, second, version2);
    return shown;
}

// Collected afresh at each call, so a redraw picks up the toggles, the theme's red and the text
// size in force at that moment. The display values are set by position, so their order must match
// the fields of that type.
ParallelStudyText ParallelBibleApp::study_text() const
{
    ParallelStudyText study;
    study.display = {words_of_jesus_action->isChecked(), added_words_action->isChecked(),
                     divine_name_action->isChecked(), psalm_titles_action->isChecked(),
                     notes_action->isChecked()};
    study.words_of_jesus = words_of_jesus_color(theme_colors(current_theme_key()));
    study.pixel_size = font_size();
    return study;
}

// Serves the version boxes, the Strong's box and the study options. A search is repeated with
// `report` false so that a toggle brings up no dialog. With neither value set, as while the
// constructor checks its boxes, nothing happens.
void ParallelBibleApp::on_version_change()
{
    if (shown_search)
        show_search(*shown_search, false);
    else if (current)
        show_passage(*current);
}

// Redraws a passage from the tree's current item, where on_version_change uses `current`. With no
// current item, on_tree_select returns at once and the columns stay as they are.
void ParallelBibleApp::refresh_current_view()
{
    if (shown_search)
        show_search(*shown_search, false);
    else
        on_tree_select(tree->currentItem());
}

void ParallelBibleApp::search()
{
    // Trimming serves this test alone; the text goes on as typed.
    if (search_input->text().trimmed().isEmpty()) {
        dialogs().warning(this, u"Error"_s, u"Please enter a search query"_s);
        return;
    }
    show_search(search_input->text(), true);
}

// Remembers the text, even one that cannot be parsed, so that a redraw runs the same search again.
// `report` is true for a search the user starts and false for redraws, where the same message
// would come up again. `text` may be the string inside `shown_search` itself; the assignment then
// changes nothing.
void ParallelBibleApp::show_search(const QString &text, bool report)
{
    shown_search = text;
    const PassageQuery query = parse_passage_query(text);
    if (query.form == PassageQuery::Form::Invalid) {
        text1->clear();
        text2->clear();
        if (report)
            dialogs().warning(this, query.warning_title, query.warning_text);
        return;
    }
    const ColumnsShown shown = fill_columns(
        [&](const VerseList &verses, const QString &version, const QSet<QString> &bookmarks,
            const HighlightColors &colors) {
            return parallel_search_column(verses, query, version, bookmarks, colors,
                                          font_family(), strongs_check->isChecked(),
                                          study_text());
        },
        true);
    // The user is told only when at least one column was read and none has a verse. With one
    // version read without a match and the other not installed, the message can appear; with both
    // missing it does not, as each column already carries its own notice.
    if (!report || !shown.read_any || shown.any_verses)
        return;
    // As in the reader: a verse number that is nowhere says nothing.
    const SearchMessage message = not_found_message(query);
    if (!message.title.isEmpty())
        dialogs().information(this, message.title, message.text);
}

void ParallelBibleApp::increase_font_size()
{
    actions1->increase_font_size();
}

void ParallelBibleApp::decrease_font_size()
{
    actions1->decrease_font_size();
}

void ParallelBibleApp::apply_text_size()
{
    actions2->font_size = actions1->font_size;
    QFont font(font_family());
    font.setPixelSize(font_size());
    const Theme colors = readable_theme(theme_manager().get_theme_colors());
    // The three texts fill %1 to %3 in one arg() call and the number then takes %4. With size 14
    // the sheet says 14px, the same as the pixel size of the font above.
    const QString style = u"QTextEdit { background-color: %1; color: %2; padding: 10px; border: "
                          "none; font-family: '%3'; font-size: %4px; }"_s
                              .arg(colors.text_bg, colors.text_fg, font_family())
                              .arg(font_size());
    for (QTextEdit *column : {text1, text2}) {
        column->setFont(font);
        column->setStyleSheet(style);
    }
    // The HTML of the columns is built with the family and size, so a new font takes full effect
    // only once it is built again.
    refresh_current_view();
}

// Does not restyle the window itself: set_theme emits theme_changed, and apply_theme is reached
// through the connection made in the constructor. A name whose key is not in the theme table
// changes nothing.
void ParallelBibleApp::change_theme_from_combo(const QString &display_name)
{
    theme_manager().set_theme(theme_key_for_display_name(display_name));
}

// actions1 must come first, since font_family() and font_size() read from it in the later calls.
// apply_text_size follows the window's own styling, gives the columns their style sheet and
// redraws them.
void ParallelBibleApp::apply_theme(const QString &theme_key)
{
    // The shared part first: the family read again, the size buttons restyled.
    actions1->apply_theme(theme_key);
    actions2->apply_theme(theme_key);
    apply_tool_theme(this, theme_key, {.font_size = font_size(), .font_family = font_family()});
    apply_text_size();
    // The red of the words of Jesus is the new theme's.
    if (words_of_jesus_action->isChecked())
        on_version_change();
}

// One bookmark menu serves both columns, so the callback passes on which column was clicked and
// where. It holds its own copy of the position.
void ParallelBibleApp::show_text_context_menu(QTextEdit *column, const QPoint &position)
{
    TextViewActions *actions = column == text1 ? actions1.get() : actions2.get();
    actions->show_context_menu(position, [this, column, position](QMenu *menu) {
        bookmark_menu->add_entries(menu, column, position);
    });
}

void ParallelBibleApp::add_bookmarks()
{
    bookmark_menu->add_selection_to_bookmarks();
}

void ParallelBibleApp::remove_bookmarks()
{
    bookmark_menu->remove_selection_from_bookmarks();
}

QWidget *parallel_main(const ToolContext &context)
{
    // The KJV supplies the books, chapters and verses of the tree whichever versions are chosen,
    // so without it the window is refused. The constructor reads the list while filling the tree
    // and keeps no reference to it, so `kjv` may go out of scope here.
    const auto kjv = load_json(u"KJV"_s);
    if (!kjv)
        return refuse(context);
    return new ParallelBibleApp(context, **kjv);
}

} // namespace orvane
