/*
 * Shows a parsed Strong's lexicon as a list of labels beside a read-only entry view, with
 * searching, sorting, theming and a jump to the verses of a number. LexiconWindow holds the
 * widgets and the control flow, while StrongsGreek and BibleApp each own a lexicon and turn a
 * label into lines or a number into a label. Clicking a row and calling show_entry() both end in
 * show_label(), which sets the shown number and then the view. Searching and sorting only replace
 * the rows through fill_list(), so the entry on display stays. The open functions at the end read
 * the file first and build a window only when that succeeded.
 */
#include "reference/lexicon_window.h"

#include "common/app_paths.h"
#include "platform/tool_registry.h"
#include "platform/window/tool_window.h"
#include "themes/contrast.h"
#include "themes/css_rule.h"
#include "themes/theme.h"
#include "themes/theme_manager.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// The entry list's style, the same in both lexicons.
QString list_style(const Theme &c)
{
    // Each text colour is passed through legible_text_color() with the background it stands on, so
    // the selected row is judged against tree_selected, not window_bg. Qt style sheets expect a
    // scroll bar to be styled in full once one part of it is, hence a rule for every piece down to
    // arrows and pages. The minimum height keeps the handle large enough to grab when the list has
    // thousands of rows.
    return css_rule(u"QListWidget"_s, {{u"color"_s, legible_text_color(c.tree_fg, c.window_bg, c)},
                                       {u"background-color"_s, c.window_bg}}) +
           css_rule(u"QListWidget::item:selected"_s,
                    {{u"background-color"_s, c.tree_selected},
                     {u"color"_s, legible_text_color(c.button_fg, c.tree_selected, c)}}) +
           css_rule(u"QScrollBar:vertical"_s, {{u"background-color"_s, c.tree_bg},
                                               {u"width"_s, u"16px"_s},
                                               {u"border"_s, u"1px solid "_s + c.border_color},
                                               {u"border-radius"_s, u"2px"_s}}) +
           css_rule(u"QScrollBar::handle:vertical"_s, {{u"background-color"_s, c.button_bg},
                                                       {u"min-height"_s, u"30px"_s},
                                                       {u"border-radius"_s, u"6px"_s},
                                                       {u"margin"_s, u"2px"_s}}) +
           css_rule(u"QScrollBar::handle:vertical:hover"_s,
                    {{u"background-color"_s, c.button_hover}}) +
           css_rule(u"QScrollBar::handle:vertical:pressed"_s,
                    {{u"background-color"_s, c.button_pressed}}) +
           css_rule(u"QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"_s,
                    {{u"background-color"_s, c.tree_bg},
                     {u"height"_s, u"16px"_s},
                     {u"border"_s, u"none"_s},
                     {u"subcontrol-origin"_s, u"margin"_s}}) +
           css_rule(u"QScrollBar::add-line:vertical:hover, QScrollBar::sub-line:vertical:hover"_s,
                    {{u"background-color"_s, c.window_bg}}) +
           css_rule(u"QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical"_s,
                    {{u"width"_s, u"8px"_s},
                     {u"height"_s, u"8px"_s},
                     {u"background-color"_s, c.button_bg}}) +
           css_rule(u"QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"_s,
                    {{u"background-color"_s, c.tree_bg}});
}

// Maps the text of the sort combo to an order. The strings must match the items added in
// setup_ui(), because a text that matches neither test sorts ascending.
SortOrder sort_order(const QString &choice)
{
    if (choice == u"DESC")
        return SortOrder::Descending;
    if (choice == u"Random")
        return SortOrder::Random;
    return SortOrder::Ascending;
}

} // namespace

// The window has no parent, so it is a top-level one. window_kind is moved into the member, which
// is why the body reads kind and not the parameter. The list is still empty and unthemed when this
// returns; the derived constructor completes it with finish_construction().
LexiconWindow::LexiconWindow(Kind window_kind, const ToolContext &context)
    : QWidget(nullptr), kind(std::move(window_kind)), show_strongs_verses(context.show_strongs_verses)
{
    setWindowTitle(kind.title);
    setGeometry(100, 100, 800, 600);
    setFixedSize(800, 600);
    // The handler ends in apply_theme(), which dereferences actions and the widgets, so it can run
    // only once setup_ui() has created them.
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    setup_ui();
}

LexiconWindow::~LexiconWindow() = default;

// Must be called from the derived constructor's body, not from the base constructor: the lexicon
// is a member of the derived class and does not exist until the base part is complete. A virtual
// call made from the base constructor would not reach the derived class either.
void LexiconWindow::finish_construction()
{
    // Both branches do the same two steps; the kind only picks their order, theme first for Greek
    // and rows first for Hebrew.
    if (kind.theme_before_filling) {
        apply_theme(current_theme_key());
        fill_list(loaded_labels());
    } else {
        fill_list(loaded_labels());
        apply_theme(current_theme_key());
    }
}

// Builds the widgets from the texts and object names in kind, then connects them. No label is
// loaded here.
void LexiconWindow::setup_ui()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(10, 10, 10, 10);

    banner = make_banner(this, kind.banner);
    layout->addWidget(banner);

    // Created ahead of the bar because TextViewActions needs the view, and the bar needs the
    // buttons that TextViewActions supplies.
    view = make_read_only_view(this, kind.view_name);
    name_for_screen_reader(view, u"Entry"_s);

    TextActionsConfig config;
    config.colors = TextActionsConfig::Colors::None;
    // Each size step restyles the whole window, which carries the size into the view.
    config.after_size_step = [this] {
        apply_theme(theme_manager().get_current_theme());
    };
    actions = new TextViewActions(this, view, config);

    bar = new QFrame(this);
    bar->setObjectName(u"top_bar"_s);
    auto *bar_layout = new QHBoxLayout(bar);
    bar_layout->setSpacing(10);
    bar_layout->setContentsMargins(0, 0, 0, 0);

    search_input = new QLineEdit(bar);
    search_input->setObjectName(u"search_input"_s);
    search_input->setPlaceholderText(kind.search_placeholder);
    search_input->setToolTip(kind.search_tip);
    name_for_screen_reader(search_input, kind.search_tip);
    search_button = new QPushButton(u"Search"_s, bar);
    search_button->setObjectName(u"search_button"_s);
    search_button->setToolTip(kind.search_tip);
    verses_button = new QPushButton(u"Verses with this number"_s, bar);
    verses_button->setObjectName(u"verses_button"_s);
    verses_button->setToolTip(u"Show the verses that carry the entry's number in the reader"_s);
    // Until an entry with a number is shown there is nothing to look for.
    verses_button->setEnabled(false);
    sort_combo = new QComboBox(bar);
    sort_combo->setObjectName(u"sort_combo"_s);
    sort_combo->addItems({u"ASC"_s, u"DESC"_s, u"Random"_s});
    sort_combo->setToolTip(u"Sort entries"_s);
    theme_combo = new QComboBox(bar);
    theme_combo->setObjectName(u"theme_combo"_s);
    theme_combo->addItems(theme_display_names());
    theme_combo->setToolTip(u"Select color theme"_s);
    QPushButton *plus = actions->menu_button();

    bar_layout->addWidget(search_input, 1);
    bar_layout->addWidget(search_button);
    bar_layout->addWidget(verses_button);
    bar_layout->addWidget(sort_combo);
    bar_layout->addWidget(theme_combo);
    bar_layout->addWidget(actions->decrease_button());
    bar_layout->addWidget(actions->increase_button());
    bar_layout->addWidget(plus);
    layout->addWidget(bar);

    auto *body = new QHBoxLayout;
    body->setSpacing(10);
    entry_list = new QListWidget(this);
    entry_list->setObjectName(u"entry_list"_s);
    name_for_screen_reader(entry_list, u"Entries"_s, u"Choose an entry to show it"_s);
    // Of the fixed 800 pixels, the margins leave 780; a list of at most 200 and a gap of 10 leave
    // the view at least 570.
    entry_list->setMaximumWidth(200);
    // Thousands of one-line rows: measuring each one at the first layout would cost more than
    // reading the whole file.
    entry_list->setUniformItemSizes(true);
    body->addWidget(entry_list);
    body->addWidget(view, 1);
    layout->addLayout(body, 1);
    // The view is made first, for the actions that serve it.
    tab_in_reading_order({search_input, search_button, verses_button, sort_combo, theme_combo,
                          actions->decrease_button(), actions->increase_button(), plus, entry_list,
                          view});

    // The Enter key in the search field does nothing: only the button searches.
    connect(search_button, &QPushButton::clicked, this, &LexiconWindow::search_entries);
    connect(verses_button, &QPushButton::clicked, this, &LexiconWindow::show_verses);
    connect(sort_combo, &QComboBox::currentTextChanged, this, &LexiconWindow::sort_list);
    // Connected after the combos are filled: adding items to an empty combo makes the first one
    // current and emits currentTextChanged, which would otherwise switch the theme while the
    // window is being built.
    connect(theme_combo, &QComboBox::currentTextChanged, this,
            &LexiconWindow::change_theme_from_combo);
    connect(entry_list, &QListWidget::itemSelectionChanged, this,
            &LexiconWindow::on_listbox_select);
    // Qt emits this signal only while the view's context menu policy is Qt::CustomContextMenu.
    connect(view, &QWidget::customContextMenuRequested, this, &LexiconWindow::show_context_menu);
}

// Reads the rows as they stand now, after any search or sort, so a label that fills two rows is
// returned twice.
QStringList LexiconWindow::shown_labels() const
{
    QStringList labels;
    labels.reserve(entry_list->count());
    for (int row = 0; row < entry_list->count(); ++row)
        labels.append(entry_list->item(row)->text());
    return labels;
}

void LexiconWindow::fill_list(const QStringList &labels)
{
    // Clearing the list drops the selection, and the blocker keeps that from reaching
    // on_listbox_select(). Only signals sent by the widget itself are held back; its item model is
    // a separate object, so the new rows still appear.
    const QSignalBlocker blocker(entry_list);
    entry_list->clear();
    entry_list->addItems(labels);
}

void LexiconWindow::on_listbox_select()
{
    // Nothing selected leaves the last entry on display instead of emptying the view.
    const QList<QListWidgetItem *> selected = entry_list->selectedItems();
    if (selected.isEmpty())
        return;
    show_label(selected.front()->text());
}

void LexiconWindow::show_label(const QString &label)
{
    // Takes the part before the first blank, so "G25 - agapáō" gives "G25". Without a blank
    // indexOf() returns -1, and left() then yields the whole label. A label that does not parse
    // clears the number of the previous entry, so the verses button cannot act on a stale one.
    shown_number = parse_strongs_number(QStringView(label).left(label.indexOf(u' ')));
    verses_button->setEnabled(shown_number && show_strongs_verses);
    show_lines(entry_lines(label));
}

// Selects and shows the entry of a number, and returns false when the number does not parse or the
// lexicon has no entry for it. The label comes back as the file pads it: "H430" can find the row
// "H0430 - ...". In both failing cases the list and the view are left untouched.
bool LexiconWindow::show_entry(const QString &number)
{
    const std::optional<StrongsNumber> parsed = parse_strongs_number(number);
    const QString label = parsed ? label_of(*parsed) : QString();
    if (label.isEmpty())
        return false;
    // The row may be absent because a search has narrowed the list. Only then are all labels put
    // back, which gives up the search result and any sort order; otherwise the rows stay as they
    // are. Where a label is repeated, the first row is taken.
    QList<QListWidgetItem *> found = entry_list->findItems(label, Qt::MatchExactly);
    if (found.isEmpty()) {
        fill_list(loaded_labels());
        found = entry_list->findItems(label, Qt::MatchExactly);
    }
    if (found.isEmpty())
        return false;
    {
        // The entry is shown once, below, also when its row was selected already.
        const QSignalBlocker blocker(entry_list);
        entry_list->setCurrentItem(found.front());
    }
    entry_list->scrollToItem(found.front(), QAbstractItemView::PositionAtCenter);
    show_label(label);
    return true;
}

void LexiconWindow::show_verses()
{
    // Passes the parsed key instead of the label's text, so "H0430" and "H430" ask for the same
    // verses.
    if (shown_number && show_strongs_verses)
        show_strongs_verses(shown_number->key());
}

// Rebuilds the document one paragraph per line. An empty vector, which entry_lines() gives for an
// unknown label, simply leaves the view blank.
void LexiconWindow::show_lines(const std::vector<EntryLine> &lines)
{
    view->clear();
    QTextCursor cursor(view->document());
    // Taken before any heading is inserted, so it is free of heading fonts.
    const QTextCharFormat plain = cursor.charFormat();
    const auto heading = [](int points) {
        QTextCharFormat format;
        format.setFontFamilies({u"Verdana"_s});
        format.setFontPointSize(points);
        format.setFontWeight(QFont::Bold);
        return format;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const EntryLine &line = lines[i];
        switch (line.font) {
        case EntryLine::Font::Heading:
            cursor.insertText(line.text, heading(20));
            break;
        case EntryLine::Font::Subheading:
            cursor.insertText(line.text, heading(18));
            break;
        case EntryLine::Font::View:
            cursor.insertText(line.text, plain);
            break;
        }
        // Starts the next paragraph in the plain format; otherwise it would inherit the heading
        // font from the cursor.
        cursor.insertBlock(QTextBlockFormat(), plain);
    }
    // Brings a long entry back to its top, whatever the scroll position of the one before.
    view->moveCursor(QTextCursor::Start);
}

void LexiconWindow::search_entries()
{
    fill_list(search(search_input->text()));
}

// Runs only when the combo's text changes, so picking "Random" twice in a row does not shuffle
// again. Ordering is by number, not by text: G10, G2, G25 become G2, G10, G25.
void LexiconWindow::sort_list(const QString &choice)
{
    // A label without a number leaves the list as it is.
    if (const std::optional<QStringList> sorted =
            sort_labels(labels_to_sort(), sort_order(choice), random))
        fill_list(*sorted);
}

// Changes the theme in the shared manager and does not restyle here; the window is restyled
// through the handler registered in the constructor. A name without a key is ignored.
void LexiconWindow::change_theme_from_combo(const QString &display_name)
{
    const QString key = theme_key_for_display_name(display_name);
    if (!key.isEmpty())
        theme_manager().set_theme(key);
}

// Restyles everything from the theme and the current font settings. It also runs after each text
// size step, so it has to stay repeatable with an unchanged key.
void LexiconWindow::apply_theme(const QString &theme_key)
{
    QPushButton *plus = actions->menu_button();
    const Theme colors = apply_tool_theme(this, theme_key,
                                          {.actions = actions,
                                           .pieces = {.banner = banner,
                                                      .bar = bar,
                                                      .search_input = search_input,
                                                      .controls = {search_button, plus}}});
    const QString family = actions->font_family;

    const QString shown_name = theme_display_name(theme_key);
    if (!shown_name.isEmpty() && theme_combo->currentText() != shown_name) {
        // The theme may have been changed elsewhere, and the combo only follows it. Unblocked,
        // setCurrentText() would call change_theme_from_combo() and set the theme a second time.
        const QSignalBlocker blocker(theme_combo);
        theme_combo->setCurrentText(shown_name);
    }

    // The style sheet below takes precedence over this font, so a font_size of 12 is drawn as 12
    // pixels, not 12 points.
    view->setFont(QFont(family, actions->font_size));
    view->setStyleSheet(
        css_rule(u"QTextEdit"_s, {{u"background-color"_s, colors.text_bg},
                                  {u"color"_s, colors.text_fg},
                                  {u"font-size"_s, u"%1px"_s.arg(actions->font_size)},
                                  {u"font-family"_s, u"'%1'"_s.arg(family)}}));

    // Hebrew gives no list font and falls back to the view's family. The list stays at 11 points,
    // so the size buttons do not affect it.
    const QString list_family = kind.list_font_family.isEmpty() ? family : kind.list_font_family;
    QFont list_font(list_family, 11);
    list_font.setBold(true);
    entry_list->setFont(list_font);
    plus->setFont(QFont(list_family, 14));
    entry_list->setStyleSheet(list_style(colors));

    actions->apply_theme(theme_key);
}

// --- Greek ---

StrongsGreek::StrongsGreek(const ToolContext &context, GreekLexicon greek)
    : LexiconWindow({u"Strong's Greek | Orvane"_s, u"software_banner_bible_08.png"_s,
                     u"Search entries..."_s, u"Search entries"_s, u"entry_view"_s,
                     u"Roboto Condensed"_s, true},
                    context)
    , lexicon(std::move(greek))
{
    finish_construction();
}

// Refills the list from the lexicon already in memory, without reading the file again. This
// restores file order and undoes a search or a sort.
void StrongsGreek::parse_xml()
{
    fill_list(lexicon.loaded_labels());
}

std::vector<EntryLine> StrongsGreek::entry_lines(const QString &label) const
{
    // Lookup is by the full label, so the rows of a repeated label all show the record that came
    // last in the file.
    const GreekLexiconEntry *entry = lexicon.find(label);
    return entry ? GreekLexicon::entry_lines(*entry) : std::vector<EntryLine>{};
}

QString StrongsGreek::label_of(const StrongsNumber &number) const
{
    // Lookup by number ignores padding, and the empty string for an unknown number is what
    // show_entry() tests for.
    const GreekLexiconEntry *entry = lexicon.find(number);
    return entry ? entry->strongs : QString();
}

// --- Hebrew ---

BibleApp::BibleApp(const ToolContext &context, HebrewLexicon hebrew)
    : LexiconWindow({u"Strong's Hebrew | Orvane"_s, u"software_banner_bible_09.png"_s,
                     u"Search keywords..."_s, u"Search keywords"_s, u"passage_box"_s, QString(),
                     false},
                    context)
    , lexicon(std::move(hebrew))
{
    // Comes last because filling the list needs the lexicon member, which is initialised after the
    // base class.
    finish_construction();
}

void BibleApp::load_data()
{
    fill_list(lexicon.loaded_labels());
}

std::vector<EntryLine> BibleApp::entry_lines(const QString &label) const
{
    const HebrewLexiconEntry *entry = lexicon.find(label);
    return entry ? HebrewLexicon::entry_lines(*entry) : std::vector<EntryLine>{};
}

// Returns the "{ID} - {xlit}" label exactly as listed, since show_entry() matches rows against the
// whole text.
QString BibleApp::label_of(const StrongsNumber &number) const
{
    const HebrewLexiconEntry *entry = lexicon.find(number);
    return entry ? entry->label : QString();
}

QWidget *open_strongs_greek(const ToolContext &context)
{
    // The file is parsed in full before any window exists, so a failed read ends in refuse() with
    // nothing to tear down.
    LexiconFile<GreekLexicon> file = GreekLexicon::read(app_file(u"bible_strongsgreek.xml"_s));
    if (!file.lexicon)
        return refuse(context);
    return new StrongsGreek(context, std::move(*file.lexicon));
}

QWidget *open_strongs_hebrew(const ToolContext &context)
{
    LexiconFile<HebrewLexicon> file = HebrewLexicon::read(app_file(u"bible_strongshebrew.xml"_s));
    if (!file.lexicon)
        return refuse(context);
    // Moves the lexicon out of the optional, sparing a copy of all entries; file must not be used
    // for its entries afterwards.
    return new BibleApp(context, std::move(*file.lexicon));
}

} // namespace orvane
