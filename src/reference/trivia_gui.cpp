/*
 * Runs a window that lists the names from an entry file and shows the chosen entry as rich text.
 * open_trivia() reads the file first and builds the window only when the read succeeded, so the
 * constructor does not check it again. The constructor makes the widgets, fills the list, applies
 * the theme and shows the window, in that order, because filling and theming both use the widgets.
 * Search and sort each refill the list from the names in `articles`, and a selected row is looked
 * up there by its text.
 */
#include "reference/trivia_gui.h"

#include "common/rich_text.h"
#include "platform/tool_registry.h"
#include "platform/window/tool_window.h"
#include "reference/term_list.h"
#include "themes/contrast.h"
#include "themes/theme_manager.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

QFont condensed(int points, bool bold = false)
{
    QFont font(u"Roboto Condensed"_s, points);
    font.setBold(bold);
    return font;
}

} // namespace

TriviaGUI::TriviaGUI(const ToolContext &, const NamedEntryFile &file)
{
    setWindowTitle(u"Talvo Bible Trivia"_s);
    setGeometry(100, 100, 800, 600);
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    setup_ui();
    load_trivia(file);
    apply_theme(current_theme_key());
    show();
}

TriviaGUI::~TriviaGUI() = default;

void TriviaGUI::setup_ui()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(10, 10, 10, 10);

    banner = make_banner(this, u"software_banner_bible_11.png"_s);
    banner->setMaximumHeight(100);
    banner->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner);

    text_view = make_read_only_view(this, u"text_view"_s);
    name_for_screen_reader(text_view, u"Trivia"_s);
    text_view->setFont(condensed(12));
    text_view->setWordWrapMode(QTextOption::WordWrap);

    TextActionsConfig config;
    config.report_note_errors_as_error = true;
    config.colors = TextActionsConfig::Colors::WithoutTheme;
    config.colors_only = true;
    config.attach_plus_menu = true;
    config.size_buttons = false;
    // Must exist before the row below is laid out, since the colour box and the menu button come
    // from it.
    actions = new TextViewActions(this, text_view, config);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    sort_combo = new QComboBox(this);
    sort_combo->setObjectName(u"sort_combo"_s);
    sort_combo->addItems({u"A-Z"_s, u"Z-A"_s});
    sort_combo->setFont(condensed(12, true));
    search_input = new QLineEdit(this);
    search_input->setObjectName(u"search_input"_s);
    name_for_screen_reader(search_input, u"Search trivia"_s);
    search_input->setFixedWidth(300);
    search_input->setAlignment(Qt::AlignCenter);
    search_input->setFont(condensed(12, true));
    search_button = new QPushButton(u"Search"_s, this);
    search_button->setObjectName(u"search_button"_s);
    search_button->setFixedWidth(80);
    search_button->setFont(condensed(12, true));
    QComboBox *colors = actions->color_combo();
    colors->setFont(condensed(12, true));
    QPushButton *plus = actions->menu_button();
    plus->setFont(condensed(14));
    row->addWidget(sort_combo);
    row->addWidget(search_input);
    row->addWidget(search_button);
    row->addWidget(colors);
    row->addWidget(plus);
    row->addStretch(1);
    layout->addLayout(row);

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(u"splitter"_s);
    splitter->setHandleWidth(5);
    title_list = new QListWidget(splitter);
    title_list->setObjectName(u"title_list"_s);
    name_for_screen_reader(title_list, u"Questions"_s, u"Choose a question to show its answer"_s);
    title_list->setMinimumWidth(150);
    title_list->setFont(condensed(9, true));
    splitter->addWidget(title_list);
    // Moves the view out of the window and into the splitter as pane 1; the list added before it
    // is pane 0, and the stretch factors below count on that order.
    splitter->addWidget(text_view);
    splitter->setStretchFactor(0, 40);
    splitter->setStretchFactor(1, 60);
    layout->addWidget(splitter, 1);
    // The view is made first, for the actions that serve it.
    tab_in_reading_order({sort_combo, search_input, search_button, colors, plus, title_list,
                          text_view});

    auto *add_to_notes = new QShortcut(QKeySequence(u"Ctrl+H"_s), this);
    connect(add_to_notes, &QShortcut::activated, this, &TriviaGUI::highlight_text);
    connect(search_button, &QPushButton::clicked, this, &TriviaGUI::search_trivia);
    connect(sort_combo, &QComboBox::currentTextChanged, this, &TriviaGUI::sort_trivia);
    // The slot drops the signal's item arguments and reads the current row itself, so it must cope
    // with there being none.
    connect(title_list, &QListWidget::currentItemChanged, this, &TriviaGUI::show_trivia);
    connect(text_view, &QWidget::customContextMenuRequested, this, &TriviaGUI::show_context_menu);
}

// The first list keeps the order of the file's entries; sort_terms() is applied only later, by
// sort_trivia().
void TriviaGUI::load_trivia(const NamedEntryFile &file)
{
    articles = NamedEntryIndex(file.entries);
    QStringList titles;
    for (const NamedEntry &entry : file.entries)
        titles.append(entry.name);
    fill_list(titles);
}

void TriviaGUI::fill_list(const QStringList &titles)
{
    // Clearing the list would otherwise emit currentItemChanged and run show_trivia() in the
    // middle of the refill. Only the list widget is silenced, not its model, so the rows still
    // repaint, and the article on show stays until a new row is chosen.
    const QSignalBlocker blocker(title_list);
    title_list->clear();
    title_list->addItems(titles);
}

// Filters the names in `articles`, not the rows on show, so a second search does not narrow the
// first. An empty box leaves the list as it is; a box holding only spaces counts as a query.
void TriviaGUI::search_trivia()
{
    if (search_input->text().isEmpty())
        return;
    fill_list(filter_names(articles.names, search_input->text()));
}

// Starts from the names in `articles` rather than the rows on show, so the filter of an earlier
// search is dropped.
void TriviaGUI::sort_trivia()
{
    fill_list(sort_terms(articles.names, sort_combo->currentText()));
}

void TriviaGUI::show_trivia()
{
    const QListWidgetItem *item = title_list->currentItem();
    if (!item)
        return;
    // Looking up by the row's text rather than its number keeps this right after a sort or a
    // filter.
    const auto found = articles.by_name.constFind(item->text());
    if (found != articles.by_name.cend())
        display_trivia(found->name, found->text);
}

// Both values go in with one arg() call, which does not scan inserted text again: a "%2" inside a
// title or an article stays as written.
void TriviaGUI::display_trivia(const QString &title, const QString &text)
{
    text_view->setReadOnly(false);
    text_view->clear();
    // The article is rich text by format; the title is a name from the file.
    text_view->insertHtml(
        u"<p style=\"font-size: 18pt; font-weight: bold;\">%1</p>"
        "<div style=\"font-size: 14pt;\">%2</div>"_s.arg(escape_rich_text(title), text));
    // Inserting leaves the cursor at the end of the article; moving it to the start brings the
    // title back into view.
    text_view->moveCursor(QTextCursor::Start);
    text_view->setReadOnly(true);
}

void TriviaGUI::apply_theme(const QString &theme_key)
{
    const Theme colors = apply_tool_theme(this, theme_key);
    // The sheet is the base one at its own text size (this view has no size steps).
    style_tool_frame(colors, {.banner = banner,
                              .search_input = search_input,
                              .controls = {sort_combo, search_button, actions->color_combo(),
                                           actions->menu_button()}});
    splitter->setStyleSheet(
        u"QSplitter::handle { background-color: %1; }"_s.arg(colors.border_color));
    title_list->setStyleSheet(
        u"QListWidget { background-color: %1; color: %2; }"_s.arg(colors.tree_bg, colors.tree_fg));
    text_view->setStyleSheet(
        u"QTextEdit { background-color: %1; color: %2; }"_s.arg(colors.text_bg, colors.text_fg));
    actions->apply_theme(theme_key);
}

QWidget *open_trivia(const ToolContext &context)
{
    // Missing or malformed, or an article without its text: the window does not open.
    const NamedEntryFile file = read_named_entries(u"trivias.xml"_s, "trivia");
    if (!file.ok())
        return refuse(context);
    return new TriviaGUI(context, file);
}

} // namespace orvane
