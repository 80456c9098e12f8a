/*
 * Lists terms from a data file beside the verses that hold the selected one. Terms go from
 * fetch_terms, which reads the file at each call, to fill_terms, which replaces the list without
 * signalling a selection. Selecting a term, a font size step or a bookmark change runs
 * update_results, which takes verses from fetch_bible and joins the markup made by the functions
 * in kind. apply_theme uses the widgets directly, so setup_ui has to run before it.
 */
#include "reference/term_window.h"

#include "common/rich_text.h"
#include "platform/window/version_marks.h"
#include "platform/window/tool_window.h"
#include "records/bookmark_store.h"
#include "reference/term_list.h"
#include "reference/verse_document.h"
#include "scripture/reference_finder.h"
#include "scripture/version_cache.h"
#include "themes/stylesheet.h"
#include "themes/theme_manager.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

VersionReadOptions term_read_options()
{
    VersionReadOptions options;
    options.other_shape = OtherShape::Empty;
    return options;
}

} // namespace

TermVersesWindow::TermVersesWindow(Kind window_kind, QWidget *parent)
    : QWidget(parent), kind(std::move(window_kind))
{
    setWindowTitle(kind.title);
    setGeometry(100, 100, 800, 600);
    setFixedSize(800, 600);
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    setup_ui();
    apply_theme(current_theme_key());
    // With the flag set, setup_ui has already filled the list. The fallback to the built-in terms
    // is in load_initial_data, so it belongs to this later path.
    if (!kind.fill_while_building)
        load_initial_data();
}

TermVersesWindow::~TermVersesWindow() = default;

// A missing file passes, because fetch_terms turns it into an empty list that load_initial_data
// can replace with the built-in terms. Being static, the check can be made before a window exists.
bool TermVersesWindow::data_file_usable(const Kind &kind)
{
    const TermFile::Status status = read_term_file(kind.data_file).status;
    return status == TermFile::Status::Ok || status == TermFile::Status::Missing;
}

void TermVersesWindow::setup_ui()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(10, 10, 10, 10);

    banner = make_banner(this, kind.banner);
    layout->addWidget(banner);

    results = make_read_only_view(this, u"results_view"_s);
    name_for_screen_reader(results, u"Verses"_s);
    results->setDocument(new VerseDocument(results));

    TextActionsConfig config;
    // The size is written into the markup by update_results, so a new size needs the verses built
    // again and not just a new widget font.
    config.after_size_step = [this] {
        update_results();
    };
    actions = new TextViewActions(this, results, config);
    bookmark_menu = std::make_unique<BookmarkContextMenu>(
        this, [this] { update_results(); }, BookmarkContextMenu::Source::SelectionOrCaptured,
        results);

    bar = new QFrame(this);
    bar->setObjectName(u"top_bar"_s);
    auto *bar_layout = new QHBoxLayout(bar);
    bar_layout->setSpacing(10);
    bar_layout->setContentsMargins(10, 10, 10, 10);

    version_combo = new QComboBox(bar);
    version_combo->setObjectName(u"version_combo"_s);
    offer_versions(version_combo, kind.versions, kind.preselected_version, term_read_options());
    version_combo->setToolTip(u"Select Bible version"_s);
    sort_combo = new QComboBox(bar);
    sort_combo->setObjectName(u"sort_combo"_s);
    sort_combo->addItems({u"A-Z"_s, u"Z-A"_s, u"Random"_s});
    sort_combo->setToolTip(u"Sort terms"_s);
    search_input = new QLineEdit(bar);
    search_input->setObjectName(u"search_input"_s);
    name_for_screen_reader(search_input, u"Search terms"_s);
    search_input->setPlaceholderText(u"Search terms..."_s);
    search_input->setToolTip(u"Search terms"_s);
    search_button = new QPushButton(u"Search"_s, bar);
    search_button->setObjectName(u"search_button"_s);
    search_button->setToolTip(u"Search terms"_s);

    bar_layout->addWidget(version_combo);
    bar_layout->addWidget(sort_combo);
    bar_layout->addWidget(search_input, 1);
    bar_layout->addWidget(search_button);
    bar_layout->addWidget(actions->color_combo());
    bar_layout->addWidget(actions->decrease_button());
    bar_layout->addWidget(actions->increase_button());
    bar_layout->addWidget(actions->menu_button());
    layout->addWidget(bar);

    auto *body = new QHBoxLayout;
    body->setSpacing(10);
    term_list = new QListWidget(this);
    term_list->setObjectName(u"term_list"_s);
    name_for_screen_reader(term_list, u"Terms"_s, u"Choose a term to show its verses"_s);
    // The window is 800 wide; less 20 of margins and 10 of spacing, 770 are shared here, so the
    // verses get at least 570.
    term_list->setMaximumWidth(200);
    QFont list_font(actions->font_family, 11);
    list_font.setBold(true);
    term_list->setFont(list_font);
    body->addWidget(term_list);
    body->addWidget(results, 1);
    layout->addLayout(body, 1);
    // The view is made first, for the actions that serve it.
    tab_in_reading_order({version_combo, sort_combo, search_input, search_button,
                          actions->color_combo(), actions->decrease_button(),
                          actions->increase_button(), actions->menu_button(), term_list, results});

    if (kind.fill_while_building)
        fill_terms(fetch_terms().value_or(QStringList()));

    // Connected after the items were added, so the A-Z shown at first sorts nothing and the list
    // opens in the order it was filled.
    connect(sort_combo, &QComboBox::currentTextChanged, this, &TermVersesWindow::sort_terms);
    connect(search_button, &QPushButton::clicked, this, &TermVersesWindow::search_terms);
    connect(term_list, &QListWidget::itemSelectionChanged, this, &TermVersesWindow::update_results);
    connect(results, &QWidget::customContextMenuRequested, this,
            &TermVersesWindow::show_context_menu);
}

std::optional<QStringList> TermVersesWindow::fetch_terms() const
{
    TermFile file = read_term_file(kind.data_file);
    switch (file.status) {
    case TermFile::Status::Missing:
        return QStringList();
    case TermFile::Status::Ok:
        return std::move(file.terms);
    case TermFile::Status::Malformed:
    case TermFile::Status::Unreadable:
        break;
    }
    return std::nullopt;
}

// Clearing a list with a selected row signals a selection change, which would run update_results
// in the middle of the refill. The blocker holds for the whole body; the list still redraws, since
// its model is a separate object. The verses on view stay until another term is selected.
void TermVersesWindow::fill_terms(const QStringList &terms)
{
    const QSignalBlocker blocker(term_list);
    term_list->clear();
    term_list->addItems(terms);
}

void TermVersesWindow::load_initial_data()
{
    QStringList terms = fetch_terms().value_or(QStringList());
    if (terms.isEmpty())
        terms = kind.built_in_terms;
    fill_terms(terms);
}

void TermVersesWindow::sort_terms(const QString &choice)
{
    const std::optional<QStringList> terms = fetch_terms();
    if (!terms)
        return;
    // The qualified name reaches the free function; inside the class the plain name means this
    // method. The sort starts from the file's terms, so it also undoes an earlier search.
    fill_terms(orvane::sort_terms(*terms, choice));
}

void TermVersesWindow::search_terms()
{
    const std::optional<QStringList> terms = fetch_terms();
    if (!terms)
        return;
    fill_terms(orvane::search_terms(*terms, search_input->text()));
}

LoadResult<SharedVerseList> TermVersesWindow::fetch_bible(const QString &version) const
{
    LoadResult<SharedVerseList> loaded = read_version_file_cached(version, term_read_options());
    if (loaded)
        return loaded;
    // The first group goes back as an error, which makes update_results stop with an empty view.
    // The second becomes an empty verse list, so the title is shown without verses; a file removed
    // after update_results found it can end up there.
    switch (loaded.error().kind) {
    case LoadErrorKind::NotJson:
    case LoadErrorKind::Unreadable:
        return loaded;
    case LoadErrorKind::MissingFile:
    case LoadErrorKind::UnknownShape:
    case LoadErrorKind::BadRecord:
        break;
    }
    // A real but empty list, not a null pointer: update_results dereferences what it gets without
    // testing it.
    return SharedVerseList(std::make_shared<const VerseList>());
}

QSet<QString> TermVersesWindow::get_bookmark_refs() const
{
    // Without the qualifier this would call itself without end.
    return orvane::get_bookmark_refs();
}

QString TermVersesWindow::format_verse_html(const QString &reference,
                                            const QString &text,
                                            int heading_size,
                                            int body_size,
                                            const QSet<QString> &bookmarks) const
{
    // Kind must set this function and title_html: neither is tested, and calling an empty
    // std::function throws.
    return kind.verse_block_html(reference, text, heading_size, body_size, bookmarks,
                                 actions->font_family);
}

void TermVersesWindow::update_results()
{
    // With nothing selected the method returns before clearing, so a size step or a bookmark
    // change leaves the view as it is.
    const QList<QListWidgetItem *> selected = term_list->selectedItems();
    if (selected.isEmpty())
        return;
    const QString term = selected.first()->text();
    const QString version = version_combo->currentText();
    // Cleared before the verses are read, so leaving early on a load error does not keep the
    // previous term's verses under the new selection.
    results->clear();
    const int size = actions->font_size;
    if (find_version_file(version, term_read_options()).isEmpty()) {
        // Under the title, so a click on a term never shows a title alone without a reason.
        results->setHtml(kind.title_html(term, actions->font_family, size) + u"<p>"_s +
                         escape_rich_text(version_not_installed_text(version)) + u"</p>"_s);
        return;
    }
    const LoadResult<SharedVerseList> verses = fetch_bible(version);
    if (!verses)
        return;

    QString html = kind.title_html(term, actions->font_family, size);
    const QSet<QString> bookmarks = get_bookmark_refs();
    // Null while the index is still being built; find_term_verses then scans and finds the same
    // verses. The shared pointer is held here because only its raw pointer is passed on.
    const std::shared_ptr<const WordIndex> index = word_index_for(*verses);
    QString reference;
    // The twenty places are filled alternative by alternative: for "sheep or goat", 15 verses with
    // sheep leave five for goat. The pointers lead into the list held by verses, which therefore
    // has to stay in scope through the loop.
    for (const Verse *verse :
         find_term_verses(**verses, split_term_alternatives(term), 20, index.get())) {
        reference.clear();
        append_verse_reference(reference, *verse);
        // Each verse's markup is read on its own, so it cannot reach the next block.
        html += format_verse_html(reference, confined_verse_html(verse->text), size + 4, size,
                                  bookmarks);
    }
    results->setHtml(html);
    results->moveCursor(QTextCursor::Start);
}

void TermVersesWindow::apply_theme(const QString &theme_key)
{
    QPushButton *plus = actions->menu_button();
    const Theme colors =
        apply_tool_theme(this, theme_key,
                         {.actions = actions,
                          .pieces = {.banner = banner,
                                     .bar = bar,
                                     .search_input = kind.style_search_field ? search_input : nullptr,
                                     .controls = {search_button, plus}}});
    const QString family = actions->font_family;
    plus->setFont(QFont(family, 14));
    QFont list_font(family, 11);
    list_font.setBold(true);
    term_list->setFont(list_font);
    term_list->setStyleSheet(
        u"QListWidget { background-color: %1; color: %2; }"_s.arg(colors.tree_bg, colors.tree_fg));
    results->setFont(QFont(family, actions->font_size));
    // Each arg call fills the lowest numbers left, so their order is fixed: the colours take %1
    // and %2, the size %3, then the family and the border %4 and %5. The focus rule is added
    // afterwards, so no arg call touches it.
    results->setStyleSheet(
        u"QTextEdit { background-color: %1; color: %2; font-size: %3px; font-family: '%4'; "
        "border: 1px solid %5; }"_s.arg(colors.text_bg, colors.text_fg)
            .arg(actions->font_size)
            .arg(family, colors.border_color) +
        focus_ring_rule(colors, u"QTextEdit"_s));
    actions->apply_theme(theme_key);
}

void TermVersesWindow::show_context_menu(const QPoint &position)
{
    actions->show_context_menu(position, [this, position](QMenu *menu) {
        bookmark_menu->add_entries(menu, results, position);
    });
}

} // namespace orvane
