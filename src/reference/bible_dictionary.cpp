/*
 * Lists dictionary headwords and shows, for a clicked one, its definition with the KJV verses
 * found for it. The data is read before the window exists, so a failed read means no window at
 * all. The constructor then indexes the data, builds the widgets, themes them and fills the list.
 * Typing, the search button and the sort box only rewrite the rows of the list; a click looks the
 * row's text up in a hash, which also keeps the verses found so that later clicks need no new
 * search.
 */
#include "reference/bible_dictionary.h"

#include "platform/tool_registry.h"
#include "platform/window/tool_window.h"
#include "reference/named_entries.h"
#include "reference/term_list.h"
#include "scripture/version_cache.h"
#include "themes/css_rule.h"
#include "themes/theme_manager.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

// The order matters: apply_theme and fill_list use widgets that setup_ui makes, and this first
// apply_theme gives view_colors a value before a heading can be drawn. The list opens on
// file_order, so a headword that the file holds twice has two rows until typing refills the list
// from first_order.
BibleDictionary::BibleDictionary(const ToolContext &, const Sources &sources)
{
    setWindowTitle(u"Talvo Bible Dictionary"_s);
    setGeometry(100, 100, 800, 600);
    setFixedSize(800, 600);
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    index_data(sources);
    setup_ui();
    apply_theme(current_theme_key());
    fill_list(file_order);
}

BibleDictionary::~BibleDictionary() = default;

// A failed dictionary read ends the attempt before KJV is looked at. Of the KJV errors only
// UnknownShape is tolerated: the window still opens, with verses_missing set and an empty list
// instead of a null pointer, because perform_list_click can dereference json_data even then.
std::optional<BibleDictionary::Sources> BibleDictionary::read_sources()
{
    Sources sources;
    sources.entries = read_named_entries(u"bible_dictionary.xml"_s, "word", "verse");
    if (!sources.entries.ok())
        return std::nullopt;
    VersionReadOptions options;
    options.file_name = FileNameRule::AsGiven;
    options.shapes = AcceptedShapes::FlatOnly;
    options.other_shape = OtherShape::Fail;
    LoadResult<SharedVerseList> kjv = read_version_file_cached(u"KJV"_s, options);
    if (!kjv) {
        if (kjv.error().kind != LoadErrorKind::UnknownShape)
            return std::nullopt;
        sources.verses_missing = true;
        sources.kjv = std::make_shared<const VerseList>();
    } else {
        sources.kjv = *kjv;
    }
    return sources;
}

void BibleDictionary::index_data(const Sources &sources)
{
    json_data = sources.kjv;
    verses_missing = sources.verses_missing;
    // Started now, so the first entries shown already find their verses without a scan.
    if (!verses_missing)
        word_index_for(json_data);
    for (const NamedEntry &entry : sources.entries.entries) {
        file_order.append(entry.name);
        // insert replaces the value of an existing key, so of two entries with the same name the
        // later one is kept, and both of their rows in the opening list lead to it.
        words.insert(entry.name, Entry{entry.text, entry.attribute, std::nullopt});
    }
    first_order = NamedEntryIndex(sources.entries.entries).names;
}

// The signals are connected last, so filling sort_combo here does not call sort_terms.
void BibleDictionary::setup_ui()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(10, 10, 10, 10);

    banner = make_banner(this, u"software_banner_bible_03.png"_s);
    banner->setMaximumHeight(100);
    layout->addWidget(banner);

    text_view = make_read_only_view(this, u"text_view"_s);
    name_for_screen_reader(text_view, u"Definition"_s);

    TextActionsConfig config;
    config.empty_title = u"No Text"_s;
    config.empty_text = u"No text to save."_s;
    config.dialog_title = u"Save Text File"_s;
    config.view_style_extras = u"border: none; padding: 10px;"_s;
    actions = new TextViewActions(this, text_view, config);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    search_input = new QLineEdit(this);
    search_input->setObjectName(u"search_input"_s);
    name_for_screen_reader(search_input, u"Search words"_s);
    search_input->setPlaceholderText(u"Search dictionary..."_s);
    search_button = new QPushButton(u"Search"_s, this);
    search_button->setObjectName(u"search_button"_s);
    sort_combo = new QComboBox(this);
    sort_combo->setObjectName(u"sort_combo"_s);
    sort_combo->addItems({u"A-Z"_s, u"Z-A"_s, u"Random"_s});
    save_button = new QPushButton(u"Save to TXT"_s, this);
    save_button->setObjectName(u"save_button"_s);
    row->addWidget(search_input, 1);
    row->addWidget(search_button);
    row->addWidget(sort_combo);
    row->addWidget(actions->color_combo());
    row->addWidget(actions->decrease_button());
    row->addWidget(actions->increase_button());
    row->addWidget(save_button);
    layout->addLayout(row);

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(u"splitter"_s);
    splitter->setHandleWidth(5);
    word_list = new QListWidget(splitter);
    word_list->setObjectName(u"word_list"_s);
    name_for_screen_reader(word_list, u"Words"_s, u"Choose a word to show its definition"_s);
    word_list->setMinimumWidth(200);
    splitter->addWidget(word_list);
    splitter->addWidget(text_view);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);
    // The view is made first, for the actions that serve it.
    tab_in_reading_order({search_input, search_button, sort_combo, actions->color_combo(),
                          actions->decrease_button(), actions->increase_button(), save_button,
                          word_list, text_view});

    // Only remembers the colours; the next entry shown derives its heading colour from them.
    connect(actions->color_combo(), &QComboBox::currentTextChanged, this,
            [this](const QString &name) { view_colors = color_set(name); });
    connect(search_input, &QLineEdit::textChanged, this, &BibleDictionary::search_term_changed);
    connect(search_button, &QPushButton::clicked, this, &BibleDictionary::perform_search);
    connect(sort_combo, &QComboBox::currentTextChanged, this, &BibleDictionary::sort_terms);
    connect(save_button, &QPushButton::clicked, this, &BibleDictionary::save_to_txt);
    // A click shows an entry; moving through the list with the keyboard does not.
    connect(word_list, &QListWidget::itemClicked, this, &BibleDictionary::list_click);
    connect(text_view, &QWidget::customContextMenuRequested, this,
            &BibleDictionary::show_context_menu);
}

void BibleDictionary::fill_list(const QStringList &headwords)
{
    word_list->clear();
    word_list->addItems(headwords);
}

// The list widget is the only record of which rows are displayed and in what order, so
// perform_search and sort_terms start from here.
QStringList BibleDictionary::listed() const
{
    QStringList rows;
    rows.reserve(word_list->count());
    for (int i = 0; i < word_list->count(); ++i)
        rows.append(word_list->item(i)->text());
    return rows;
}

// Filters the full set of headwords at each change of the text, so deleting a letter can bring
// rows back. An order chosen in sort_combo is not carried over.
void BibleDictionary::search_term_changed(const QString &text)
{
    fill_list(filter_names(first_order, text));
}

// Filters the rows listed now, not first_order, so it builds on an earlier sort or search. An
// empty box leaves the list as it is.
void BibleDictionary::perform_search()
{
    const QString text = search_input->text();
    if (text.isEmpty())
        return;
    fill_list(filter_names(listed(), text));
}

void BibleDictionary::sort_terms(const QString &choice)
{
    // The qualifier is needed: inside the class the plain name finds this one-argument member, and
    // the call with two arguments would not compile.
    fill_list(orvane::sort_terms(listed(), choice));
}

void BibleDictionary::list_click(QListWidgetItem *item)
{
    // Cleared before the test, so a null item leaves an empty view.
    text_view->clear();
    if (item)
        perform_list_click(item->text());
}

// Searches for verses at a headword's first showing and stores them in its Entry. The view is
// writable during the update, so each way out has to turn read-only back on. A headword that is
// not in the hash leaves the view empty.
void BibleDictionary::perform_list_click(const QString &headword)
{
    text_view->setReadOnly(false);
    text_view->clear();
    const auto found = words.find(headword);
    if (found == words.end()) {
        text_view->setReadOnly(true);
        return;
    }
    // A reference, not a copy, so the verses and their new order are written into the hash.
    // Nothing may be inserted into words while it is in use: a rehash would leave it dangling.
    Entry &entry = *found;
    // An empty vector counts as a result too, so a headword without matching verses is not
    // searched again.
    if (!entry.lines) {
        // An entry without terms needs no verses, so it is still shown when KJV.json has none.
        const QStringList terms = split_verse_terms(entry.verse);
        if (verses_missing && !terms.isEmpty()) {
            // A KJV.json without verses: the search fails and the view stays empty.
            text_view->setReadOnly(true);
            return;
        }
        const std::shared_ptr<const WordIndex> index = word_index_for(json_data);
        entry.lines = find_verse_lines(*json_data, terms, index.get());
    }
    // A new random order at every showing, which is also kept.
    std::shuffle(entry.lines->begin(), entry.lines->end(), *QRandomGenerator::global());
    // Takes at most twenty from the front of the shuffled lines: of 50 found, 20 are shown and the
    // next click may bring others; of 7 found, all 7 are shown. Taking the smaller number keeps
    // the end iterator inside the vector.
    const std::vector<VerseLine> shown(entry.lines->begin(),
                                       entry.lines->begin() +
                                           std::min<std::ptrdiff_t>(20, entry.lines->size()));
    text_view->setHtml(
        dictionary_entry_html(headword, entry.definition, shown, actions->font_family,
                              dictionary_heading_color(view_colors.background, view_colors.text)));
    text_view->setReadOnly(true);
}

void BibleDictionary::apply_theme(const QString &theme_key)
{
    const Theme colors = apply_tool_theme(
        this, theme_key,
        {.actions = actions,
         .pieces = {.banner = banner,
                    .search_input = search_input,
                    .controls = {search_button, save_button, sort_combo, actions->color_combo()}}});
    const QString family = actions->font_family;
    const QString border = solid_border(colors.border_color);
    word_list->setStyleSheet(
        u"QListWidget { background-color: %1; color: %2; border: %3; font-size: 10px; "
        "font-weight: bold; font-family: '%4'; }"_s.arg(colors.tree_bg, colors.tree_fg, border,
                                                        family));
    // The three strings fill %1 to %3 in one call; the integer size then takes %4 and the family
    // %5, as each further arg fills the lowest place left.
    text_view->setStyleSheet(
        u"QTextEdit { background-color: %1; color: %2; border: %3; font-size: %4px; "
        "font-family: '%5'; padding: 10px; }"_s.arg(colors.text_bg, colors.text_fg, border)
            .arg(actions->font_size)
            .arg(family));
    splitter->setStyleSheet(
        u"QSplitter::handle { background-color: %1; }"_s.arg(colors.border_color));
    // Replaces the set last picked in the colour box, so headings are matched to the theme's own
    // background and text.
    view_colors = {QString(), colors.text_bg, colors.text_fg};
    actions->apply_theme(theme_key);
}

// The window is made without a parent, so no Qt parent will delete it; that is left to whoever
// receives the pointer.
QWidget *open_bible_dictionary(const ToolContext &context)
{
    const std::optional<BibleDictionary::Sources> sources = BibleDictionary::read_sources();
    if (!sources)
        return refuse(context);
    return new BibleDictionary(context, *sources);
}

} // namespace orvane
