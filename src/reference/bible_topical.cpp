/*
 * Finds the verses of a Bible version that fit a topic and shows them beside a tree of topics. The
 * verses are a shared list with a second list of their lowered texts, and the two are replaced as
 * a pair when another version is picked. Tree clicks, searches and redraws lead to
 * search_verses_for_topic, which builds the whole page anew from the current verses, bookmarks,
 * theme colours and font size. shown_topic holds the row last chosen, so that a new font size or a
 * changed bookmark can draw it again.
 */
#include "reference/bible_topical.h"

#include "common/console.h"
#include "platform/tool_registry.h"
#include "platform/window/version_marks.h"
#include "platform/window/tool_window.h"
#include "records/bookmark_store.h"
#include "reference/topical_topics.h"
#include "reference/verse_block_html.h"
#include "scripture/reference_finder.h"
#include "scripture/version_cache.h"
#include "scripture/version_catalog.h"
#include "themes/theme.h"
#include "themes/theme_manager.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// The lowered texts of each loaded version, made once for as long as its verse list lives.
std::shared_ptr<const std::vector<QString>> lowered_for(const SharedVerseList &verses)
{
    // Weak pointers, so these statics do not keep a whole version in memory once its users are
    // gone. No lock guards them, so calls have to stay on one thread.
    static std::weak_ptr<const VerseList> last_verses;
    static std::weak_ptr<const std::vector<QString>> last_lowered;
    // Compares pointers, not contents, and remembers only the latest version: going from A to B
    // and back to A lowers A's texts again. The inner lock can fail although this one succeeds,
    // when the verses are still held somewhere but the last holder of the lowered texts is gone.
    if (last_verses.lock() == verses) {
        if (auto kept = last_lowered.lock())
            return kept;
    }
    auto made = std::make_shared<const std::vector<QString>>(lowered_texts(*verses));
    last_verses = verses;
    last_lowered = made;
    return made;
}

// Shared by the selector, load_version and the factory, so that a version is offered, chosen and
// read under the same rules. Changing the options in just one of those places could offer a
// version that then fails to load.
VersionReadOptions topical_read_options()
{
    VersionReadOptions options;
    options.shapes = AcceptedShapes::FlatOnly;
    options.other_shape = OtherShape::Fail;
    options.skip_bom = true;
    return options;
}

} // namespace

// lowered is built from bible_data, not from the parameter, which has been moved from by then;
// this relies on bible_data being declared before lowered in the class. load_topics comes last
// because it fills the model that setup_ui makes and takes its font from actions.
BibleTopical::BibleTopical(const ToolContext &, SharedVerseList verses)
    : bible_data(std::move(verses)), lowered(lowered_for(bible_data))
{
    setWindowTitle(u"Talvo Topical Bible"_s);
    setGeometry(100, 100, 1024, 750);
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    setup_ui();
    apply_theme(current_theme_key());
    load_topics();
}

// bookmark_menu is a member, so it is destroyed before the QWidget base deletes the child widgets;
// the text view it was given is still alive at that point.
BibleTopical::~BibleTopical() = default;

void BibleTopical::setup_ui()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(10, 10, 10, 10);

    auto *menu_bar = new QMenuBar(this);
    menu_bar->setObjectName(u"menu_bar"_s);
    QMenu *file_menu = menu_bar->addMenu(u"File"_s);
    file_menu->setToolTipsVisible(true);
    layout->setMenuBar(menu_bar);
    open_menus_by_f10(menu_bar);

    QFrame *banner = make_banner(this, u"software_banner_bible_10.png"_s);
    banner->setStyleSheet(u"QFrame#banner_frame { background-color: #000e28; }"_s);
    banner->setMaximumHeight(100);
    layout->addWidget(banner);

    text_view = make_read_only_view(this, u"text_view"_s);
    name_for_screen_reader(text_view, u"Verses"_s);

    TextActionsConfig config;
    config.read_aloud = false;
    config.empty_title.clear(); // an empty view is saved too
    config.filter = u"Text Files (*.txt)"_s;
    config.success_title = u"File Saved"_s;
    config.success_text = u"The text has been saved."_s;
    config.success_shows_path = false;
    config.failure_title.clear(); // "Error", "Failed to save {file}: {error}"
    config.step = 1;
    config.lower = 8;
    config.upper.reset();
    config.after_size_step = [this] {
        update_font_size();
    };
    config.size_tool_buttons = true;
    config.button_padding = u"5px 10px"_s;
    config.colors = TextActionsConfig::Colors::None;
    config.follow_theme_name = false;
    actions = new TextViewActions(this, text_view, config);
    // The callback redraws the topic after a bookmark change, because the marks are part of the
    // generated HTML and would otherwise stay as they were.
    bookmark_menu = std::make_unique<BookmarkContextMenu>(
        this, [this] { redraw_current_topic(); },
        BookmarkContextMenu::Source::SelectionOrCaptured, text_view);

    QAction *save = file_menu->addAction(u"Save to TXT"_s);
    save->setToolTip(u"Save current text to file"_s);
    connect(save, &QAction::triggered, this, &BibleTopical::save_to_txt);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    version_combo = new QComboBox(this);
    version_combo->setObjectName(u"version_combo"_s);
    // Filled before currentTextChanged is connected below, so choosing the starting version does
    // not run on_version_change. The constructor has already received the verses, and topic_model
    // does not exist yet at this point.
    offer_versions(version_combo, reader_versions(), u"KJV"_s, topical_read_options());
    version_combo->setToolTip(u"Select Bible version"_s);
    theme_combo = new QComboBox(this);
    theme_combo->setObjectName(u"theme_combo"_s);
    theme_combo->addItems(theme_display_names());
    theme_combo->setToolTip(u"Select color theme"_s);
    search_input = new QLineEdit(this);
    search_input->setObjectName(u"search_input"_s);
    name_for_screen_reader(search_input, u"Search topics"_s);
    search_input->setPlaceholderText(u"Search topics..."_s);
    search_input->setToolTip(u"Search topics"_s);
    search_button = new QPushButton(u"Search"_s, this);
    search_button->setObjectName(u"search_button"_s);
    search_button->setToolTip(u"Search topics"_s);
    row->addWidget(version_combo);
    row->addWidget(theme_combo);
    row->addWidget(search_input, 1);
    row->addWidget(search_button);
    auto *sizes = new QHBoxLayout;
    sizes->setSpacing(5);
    sizes->addWidget(actions->decrease_button());
    sizes->addWidget(actions->increase_button());
    row->addLayout(sizes);
    layout->addLayout(row);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(u"splitter"_s);
    splitter->setHandleWidth(5);
    splitter->setStyleSheet(u"QSplitter::handle { background-color: #3d4a5a; }"_s);
    topic_tree = new QTreeView(splitter);
    topic_tree->setObjectName(u"topic_tree"_s);
    name_for_screen_reader(topic_tree, u"Topics"_s, u"Choose a topic to show its verses"_s);
    topic_tree->setMinimumWidth(200);
    topic_tree->setHeaderHidden(true);
    topic_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    topic_model = new QStandardItemModel(this);
    topic_tree->setModel(topic_model);
    splitter->addWidget(topic_tree);
    splitter->addWidget(text_view);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    // The view is made first, for the actions that serve it.
    tab_in_reading_order({version_combo, theme_combo, search_input, search_button,
                          actions->decrease_button(), actions->increase_button(), topic_tree,
                          text_view});

    // A click shows a topic; moving through the tree with the keyboard does not.
    connect(topic_tree, &QTreeView::clicked, this, &BibleTopical::on_tree_select);
    connect(version_combo, &QComboBox::currentTextChanged, this, &BibleTopical::on_version_change);
    // textActivated fires only when the user picks an item, so setting the box from code does not
    // switch the theme.
    connect(theme_combo, &QComboBox::textActivated, this, &BibleTopical::change_theme_from_combo);
    connect(search_input, &QLineEdit::returnPressed, this, &BibleTopical::search_topics);
    connect(search_button, &QPushButton::clicked, this, &BibleTopical::search_topics);
    connect(text_view, &QWidget::customContextMenuRequested, this,
            &BibleTopical::show_text_context_menu);
}

// Both members change only after a successful read. They have to change together, since
// find_topic_verses is given the verses and their lowered texts side by side.
bool BibleTopical::load_version(const QString &version)
{
    LoadResult<SharedVerseList> loaded = read_version_file_cached(version, topical_read_options());
    if (!loaded)
        return false;
    bible_data = *loaded;
    lowered = lowered_for(bible_data);
    return true;
}

void BibleTopical::on_version_change(const QString &version)
{
    if (!load_version(version))
        return;
    load_topics();
}

// Rows from the topic file stand at the top level, without categories. A malformed or unreadable
// file is reported on the console, and topics that were still returned are used. The built-in tree
// steps in whenever no row results, whatever the reason. Clearing the model invalidates the
// indexes taken from it, so none may be kept across this call.
void BibleTopical::load_topics()
{
    topic_model->clear();
    const TopicFile file = read_topic_file();
    if (file.status == TopicFile::Status::Malformed ||
        file.status == TopicFile::Status::Unreadable) {
        console_line(QStringLiteral("Error loading topics: ") + file.error);
    }
    QFont font(actions->font_family, 10);
    for (const QString &topic : file.topics) {
        auto *item = new QStandardItem(topic);
        item->setFont(font);
        topic_model->appendRow(item);
    }
    if (topic_model->rowCount() == 0)
        create_default_topics();
}

void BibleTopical::create_default_topics()
{
    QFont category_font(actions->font_family, 12);
    category_font.setBold(true);
    const QFont topic_font(actions->font_family, 10);
    for (const TopicCategory &category : built_in_topics()) {
        auto *row = new QStandardItem(category.name);
        row->setFont(category_font);
        for (const QString &topic : category.topics) {
            auto *child = new QStandardItem(topic);
            child->setFont(topic_font);
            row->appendRow(child);
        }
        topic_model->appendRow(row);
    }
}

// Category rows are handled like topics: a click on one searches for the category's own name. The
// topic is kept as text, not as an index, so it outlives a rebuild of the tree.
void BibleTopical::on_tree_select(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    shown_topic = index.data().toString();
    text_view->clear();
    search_verses_for_topic(*shown_topic);
}

QStringList BibleTopical::get_topic_keywords(const QString &lower_topic) const
{
    // Without the qualifier the name would find this member, and the call would recurse without
    // end.
    return orvane::get_topic_keywords(lower_topic);
}

QSet<QString> BibleTopical::get_bookmark_refs() const
{
    // Qualified for the same reason as in get_topic_keywords.
    return orvane::get_bookmark_refs();
}

// A verse counts as bookmarked only when its reference is in the set with exactly the same
// spelling. The body size comes from the caller, while the font family and the highlight colours
// are the current ones.
QString BibleTopical::format_verse_html(const QString &reference,
                                        const QString &text,
                                        int body_size,
                                        const QSet<QString> &bookmarks) const
{
    return topical_verse_block(reference, text, body_size, bookmarks.contains(reference),
                               highlight_colors(theme_manager().get_theme_colors()),
                               actions->font_family);
}

// Bookmarks and theme colours are fetched at each call, so calling it again with the same topic is
// enough to bring the page up to date. A std::exception thrown on the way becomes an error page in
// the view and does not escape into Qt's event handling.
void BibleTopical::search_verses_for_topic(const QString &topic)
{
    QString html;
    try {
        const TopicMatches matches = find_topic_verses(*bible_data, *lowered, topic);
        html = topic_html(topic, matches, get_bookmark_refs(),
                          highlight_colors(theme_manager().get_theme_colors()),
                          actions->font_family, actions->font_size);
    } catch (const std::exception &failure) {
        html = topic_error_html(QString::fromLocal8Bit(failure.what()), actions->font_family,
                                actions->font_size);
    }
    text_view->setHtml(html);
    // Puts the cursor at the top, so a new page is read from its first verse.
    text_view->moveCursor(QTextCursor::Start);
}

// Looks for a matching row in the tree first and behaves as if it had been clicked; only without a
// match is the query itself searched for as a topic.
void BibleTopical::search_topics()
{
    // Trimmed and lowered before the test, so "  Faith " is searched as "faith" and a box holding
    // only spaces counts as empty.
    const QString query = search_input->text().trimmed().toLower();
    if (query.isEmpty()) {
        topic_tree->collapseAll();
        text_view->clear();
        return;
    }
    topic_tree->clearSelection();
    topic_tree->expandAll();
    std::vector<TopicTreeRow> rows;
    rows.reserve(size_t(topic_model->rowCount()));
    // Copies the tree into plain rows, in model order, because the result of topic_search_row is
    // used as row numbers of the model. Only two levels are read, as deep as load_topics and
    // create_default_topics build.
    for (int top = 0; top < topic_model->rowCount(); ++top) {
        const QStandardItem *item = topic_model->item(top);
        TopicTreeRow row{item->text(), {}};
        for (int child = 0; child < item->rowCount(); ++child)
            row.children.append(item->child(child)->text());
        rows.push_back(std::move(row));
    }
    const std::optional<TreeRow> found = topic_search_row(rows, query);
    if (!found) {
        search_verses_for_topic(query);
        return;
    }
    // A negative child means that the top row itself matched. For example, top 2 with child 1
    // selects the second topic of the third category, and top 2 with child -1 selects the third
    // category.
    QModelIndex index = topic_model->index(found->top, 0);
    if (found->child >= 0)
        index = topic_model->index(found->child, 0, index);
    topic_tree->setCurrentIndex(index);
    // Called directly because setCurrentIndex does not emit clicked, the signal that otherwise
    // leads here.
    on_tree_select(index);
}

// The box holds display names while the theme manager takes keys, so the table is searched for the
// entry with that name. A name that is not in the table changes nothing.
void BibleTopical::change_theme_from_combo(const QString &display_name)
{
    for (const ThemeEntry &entry : theme_table()) {
        if (entry.theme.name == display_name) {
            theme_manager().set_theme(entry.key);
            return;
        }
    }
}

void BibleTopical::apply_theme(const QString &theme_key)
{
    // Only actions is handed over; the banner and the splitter are not passed as pieces and have
    // the fixed colours given in setup_ui.
    apply_tool_theme(this, theme_key, {.actions = actions});
    text_view->setFont(QFont(actions->font_family, actions->font_size));
    actions->apply_theme(theme_key);
}

// Changing the view's font is not enough, because topic_html writes the size into the page: after
// a step from 12 to 13 the HTML has to be built again with 13.
void BibleTopical::update_font_size()
{
    text_view->setFont(QFont(actions->font_family, actions->font_size));
    redraw_current_topic();
}

// Does nothing until a row has been chosen, so a size step in a fresh window leaves the view
// empty.
void BibleTopical::redraw_current_topic()
{
    if (shown_topic)
        search_verses_for_topic(*shown_topic);
}

// QWidget::show is not virtual, so this version runs only when called through a BibleTopical; a
// call through a QWidget pointer gets the plain show without raising or activating.
void BibleTopical::show()
{
    QWidget::show();
    raise();
    activateWindow();
}

void BibleTopical::show_text_context_menu(const QPoint &position)
{
    // The position is captured by value, so the callback does not depend on the caller's QPoint
    // staying alive.
    actions->show_context_menu(position, [this, position](QMenu *menu) {
        bookmark_menu->add_entries(menu, text_view, position);
    });
}

// Picks the version with the same list, preference and options that setup_ui passes to
// offer_versions, so the verses handed to the constructor belong to the version the selector
// starts on. The window has no parent, so whoever receives the pointer has to see to its deletion.
QWidget *open_topical_bible(const ToolContext &context)
{
    // The version the selector starts on must be readable, or the window does not open.
    const QString version =
        first_installed_version(reader_versions(), u"KJV"_s, topical_read_options());
    LoadResult<SharedVerseList> loaded = read_version_file_cached(version, topical_read_options());
    if (!loaded)
        return refuse(context);
    return new BibleTopical(context, *loaded);
}

} // namespace orvane
