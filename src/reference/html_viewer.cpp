/*
 * Shows commentary pages as plain text beside a list of their entries, with search, sorting and a
 * choice of commentary. A row becoming current makes its page be read, kept as HTML in shown_html
 * and put in the view as text. Searching, sorting and switching rebuild the list through one
 * helper that keeps the tree's signals quiet, so redrawing the list does not itself load a page.
 * Colours, font size, saving and speech are left to the text actions, which exist once setup_ui
 * has run.
 */
#include "reference/html_viewer.h"

#include "common/app_paths.h"
#include "common/ui/dialogs.h"
#include "platform/window/tool_window.h"
#include "reference/commentary_pages.h"
#include "reference/term_list.h"
#include "themes/theme_manager.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSplitter>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

HTMLViewer::HTMLViewer(const ToolContext &)
{
    setWindowTitle(u"Bible Commentary by Wendrath | Orvane"_s);
    setGeometry(100, 100, 1000, 700);
    // Runs before the actions exist, so the size waits in start_font_size until setup_ui hands it
    // over. The theme calls at the end use the widgets and the actions and must stay behind
    // setup_ui.
    load_preferences();
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    setup_ui();
    populate_tree();
    apply_theme(current_theme_key());
    change_color_theme(actions->color_combo()->currentText());
}

HTMLViewer::~HTMLViewer() = default;

QString HTMLViewer::get_preferences_path() const
{
    return app_file(u"preferences.json"_s);
}

void HTMLViewer::load_preferences()
{
    start_font_size = commentary_font_size_from_file(get_preferences_path());
    if (actions)
        actions->font_size = start_font_size;
}

void HTMLViewer::setup_ui()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);

    QFrame *banner = make_banner(this, u"software_banner_bible_06.png"_s);
    banner->setStyleSheet(u"QFrame#banner_frame { background-color: #000e28; }"_s);
    banner->setMaximumHeight(100);
    layout->addWidget(banner);

    text_view = make_read_only_view(this, u"text_view"_s);
    name_for_screen_reader(text_view, u"Commentary"_s);

    TextActionsConfig config;
    config.keep_speech_engine = true;
    config.report_speech_errors = true;
    config.empty_title = u"No HTML Selected"_s;
    config.empty_text = u"No HTML selected. Select HTML to save."_s;
    config.dialog_title = u"Save as TXT"_s;
    config.filter = u"Text Files (*.txt);;All Files (*.*)"_s;
    config.success_text = u"The HTML has been saved as TXT to: "_s;
    config.failure_text = u"Failed to save the HTML as TXT to the specified file."_s;
    // The page's own text, not the view's.
    config.text_to_save = [this] {
        // Evaluated when saving, so it gives the page held at that moment. choose_commentary
        // empties shown_html when the entry has no page, and the former page is then not saved
        // under the new commentary.
        return parse_html(shown_html);
    };
    config.button_padding = u"5px 10px"_s;
    config.colors = TextActionsConfig::Colors::WithoutTheme;
    config.view_style_extras = u"border: 1px solid #4a5568;"_s;
    config.follow_theme_name = false;
    actions = new TextViewActions(this, text_view, config);
    actions->font_size = start_font_size;

    auto *row = new QHBoxLayout;
    // Offered only when there is a choice, so a window with Matthew Henry's pages alone looks
    // as it always has.
    choices = installed_commentaries(get_base_path());
    // With a single choice the pointer stays null, which is why connecting it and setting its
    // index are guarded by a test.
    if (choices.size() > 1) {
        commentary_combo = new QComboBox(this);
        commentary_combo->setObjectName(u"commentary_combo"_s);
        for (const CommentaryChoice &choice : std::as_const(choices))
            commentary_combo->addItem(choice.title);
        row->addWidget(commentary_combo);
    }
    row->addWidget(new QLabel(u"Search:"_s, this));
    search_input = new QLineEdit(this);
    search_input->setObjectName(u"search_input"_s);
    name_for_screen_reader(search_input, u"Search the commentary"_s);
    search_input->setPlaceholderText(u"Enter search term..."_s);
    auto *search_button = new QPushButton(u"Search"_s, this);
    search_button->setObjectName(u"search_button"_s);
    sort_combo = new QComboBox(this);
    sort_combo->setObjectName(u"sort_combo"_s);
    sort_combo->addItems({u"Sort"_s, u"ASC"_s, u"DESC"_s, u"Random"_s});
    auto *save_button = new QPushButton(u"Save as TXT"_s, this);
    save_button->setObjectName(u"save_button"_s);
    row->addWidget(search_input);
    row->addWidget(search_button);
    row->addWidget(sort_combo);
    row->addWidget(actions->color_combo());
    row->addWidget(actions->decrease_button());
    row->addWidget(actions->increase_button());
    row->addWidget(save_button);
    row->addStretch(1);
    layout->addLayout(row);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    entry_tree = new QTreeWidget(splitter);
    entry_tree->setObjectName(u"entry_tree"_s);
    name_for_screen_reader(entry_tree, u"Chapters"_s, u"Choose a chapter to show its commentary"_s);
    entry_tree->setColumnCount(1);
    entry_tree->setHeaderHidden(true);
    entry_tree->setMaximumWidth(400);
    splitter->addWidget(entry_tree);
    splitter->addWidget(text_view);
    splitter->setSizes({400, 600});
    layout->addWidget(splitter, 1);
    // The view is made first, for the actions that serve it.
    tab_in_reading_order({commentary_combo, search_input, search_button, sort_combo,
                          actions->color_combo(), actions->decrease_button(),
                          actions->increase_button(), save_button, entry_tree, text_view});

    // The combos were filled before this point, so their first items do not set off a sort or a
    // switch of commentary.
    connect(entry_tree, &QTreeWidget::currentItemChanged, this, &HTMLViewer::load_selected_html);
    connect(search_input, &QLineEdit::returnPressed, this, &HTMLViewer::search_entries);
    connect(search_button, &QPushButton::clicked, this, &HTMLViewer::search_entries);
    connect(search_input, &QLineEdit::textChanged, this, &HTMLViewer::search_entry_changed);
    connect(sort_combo, &QComboBox::currentTextChanged, this, &HTMLViewer::sort_tree);
    if (commentary_combo)
        connect(commentary_combo, &QComboBox::currentIndexChanged, this,
                &HTMLViewer::choose_commentary);
    connect(save_button, &QPushButton::clicked, this, &HTMLViewer::save_to_txt);
    connect(text_view, &QWidget::customContextMenuRequested, this, &HTMLViewer::show_context_menu);
}

// Replaces the rows and leaves none current. Without the blocker, clearing the tree could report a
// new current row and load its page. The tree owns the items and clear() deletes the old ones, so
// a pointer to a row must not be kept across a call.
void HTMLViewer::fill_tree(const QStringList &entries)
{
    const QSignalBlocker blocker(entry_tree);
    entry_tree->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(entries.size());
    for (const QString &entry : entries)
        items.append(new QTreeWidgetItem(QStringList{entry}));
    entry_tree->addTopLevelItems(items);
    entry_tree->setCurrentItem(nullptr);
}

// Reads the rows back in the order shown, so a sort works on what a search left rather than on the
// full list.
QStringList HTMLViewer::listed() const
{
    QStringList entries;
    entries.reserve(entry_tree->topLevelItemCount());
    for (int i = 0; i < entry_tree->topLevelItemCount(); ++i)
        entries.append(entry_tree->topLevelItem(i)->text(0));
    return entries;
}

QString HTMLViewer::pages_directory() const
{
    // Index 0, or one outside the list, means the base path. With three choices, 1 and 2 use their
    // own directories.
    return chosen > 0 && chosen < choices.size() ? choices[chosen].directory : get_base_path();
}

void HTMLViewer::choose_commentary(int index)
{
    if (index < 0 || index >= choices.size() || index == chosen)
        return;
    chosen = index;
    if (commentary_combo && commentary_combo->currentIndex() != index) {
        // Keeps the combo from calling this method again when the index was set by code rather
        // than by the user.
        const QSignalBlocker blocker(commentary_combo);
        commentary_combo->setCurrentIndex(index);
    }
    const QString entry = shown_entry;
    // Emptying a filled box calls search_entry_changed, which rebuilds the tree and drops the
    // current row. It therefore comes before the new list is loaded and the entry selected again.
    search_input->clear();
    populate_tree();
    if (entry.isEmpty())
        return;
    const QList<QTreeWidgetItem *> found = entry_tree->findItems(entry, Qt::MatchExactly);
    if (!found.isEmpty()) {
        // Making the row current is enough to show the page, as the tree's signal leads to
        // load_selected_html.
        entry_tree->setCurrentItem(found.first());
        return;
    }
    // shown_entry keeps its value, so a further switch to a commentary that has the entry still
    // finds its page.
    shown_html.clear();
    text_view->setPlainText(no_commentary_page_text(choices[index], entry));
}

void HTMLViewer::populate_tree()
{
    // Kept as the list to return to when the search box is emptied.
    entries_at_start = list_commentary_entries(pages_directory());
    fill_tree(entries_at_start);
    if (!entries_at_start.isEmpty())
        load_selected_html();
}

void HTMLViewer::load_selected_html()
{
    const QTreeWidgetItem *item = entry_tree->currentItem();
    if (!item || item->text(0).isEmpty())
        return;
    const CommentaryPage page = read_commentary_page(pages_directory(), item->text(0));
    // On either failure the former page stays in the view, and its HTML and entry name stay with
    // it, since the fields are set further down.
    if (page.status == CommentaryPage::Status::Missing) {
        show_error(u"File not found."_s);
        return;
    }
    if (page.status == CommentaryPage::Status::Unreadable) {
        show_error(page.error);
        return;
    }
    shown_html = page.html;
    shown_entry = item->text(0);
    text_view->clear();
    text_view->setPlainText(parse_html(shown_html));
}

QString HTMLViewer::parse_html(const QString &html) const
{
    // The qualifier picks the free function; without it the method would call itself without end.
    return orvane::parse_html(html);
}

void HTMLViewer::search_entries()
{
    const QString query = search_input->text().trimmed().toLower();
    if (query.isEmpty())
        return;
    QStringList kept;
    // Searches the entry names, not the text of the pages. The directory is listed anew instead of
    // reading the tree, so a second search is not limited to what the first one left.
    for (const QString &entry : list_commentary_entries(pages_directory())) {
        if (entry.toLower().contains(query))
            kept.append(entry);
    }
    fill_tree(kept);
    load_selected_html();
}

void HTMLViewer::search_entry_changed(const QString &text)
{
    // Acts just when the box is blank: the list from the start comes back in its first order,
    // which undoes both a search and a sort.
    if (!text.trimmed().isEmpty())
        return;
    fill_tree(entries_at_start);
    load_selected_html();
}

// The item "Sort" changes nothing. The combo reports a change of text, so picking the same order
// twice does not sort again, and a search made after a sort shows its finds in the directory
// list's order.
void HTMLViewer::sort_tree(const QString &choice)
{
    QStringList entries = listed();
    if (choice == u"ASC")
        std::stable_sort(entries.begin(), entries.end(), code_point_less);
    else if (choice == u"DESC")
        std::stable_sort(entries.begin(), entries.end(),
                         [](const QString &a, const QString &b) { return code_point_less(b, a); });
    else if (choice == u"Random")
        std::shuffle(entries.begin(), entries.end(), *QRandomGenerator::global());
    else
        return;
    fill_tree(entries);
}

void HTMLViewer::show_error(const QString &message)
{
    dialogs().critical(this, u"Error"_s, message);
}

void HTMLViewer::apply_theme(const QString &theme_key)
{
    // An empty key, the default argument, means the theme in use now.
    const QString key = theme_key.isEmpty() ? current_theme_key() : theme_key;
    apply_tool_theme(this, key, {.actions = actions});
    actions->apply_theme(key);
}

QWidget *open_html_viewer(const ToolContext &context)
{
    // The window is made without a parent, so it is the caller's to keep or delete.
    return new HTMLViewer(context);
}

} // namespace orvane
