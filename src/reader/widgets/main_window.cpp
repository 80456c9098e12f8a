/*
 * Builds the reader's main window and ties its controls to the ReaderModel, whose page_changed
 * signal leads to show_page. The order of construction matters: the tools register first, because
 * the menus, the module bar and the assistant's table are made from their launch rows, and
 * setup_ui then creates the widgets before connecting them. The text comes later, when the timer
 * of schedule_initialization runs delayed_initialization, which loads the default version, then
 * the preferences, then the home page. Tools get a ToolContext holding the reader's present
 * settings and callbacks that lead back into this window.
 */
#include "reader/widgets/main_window.h"

#include "reader/core/book_tree_model.h"
#include "reader/widgets/reader_accessibility.h"
#include "reader/widgets/reader_view.h"
#include "platform/window/version_marks.h"
#include "common/app_paths.h"
#include "common/rich_text.h"
#include "common/ui/combo_list.h"
#include "common/ui/dialogs.h"
#include "common/ui/document_window.h"
#include "platform/window/text_view_actions.h"
#include "platform/window/tool_window.h"
#include "reference/bookmark_context_actions.h"
#include "reference/strongs_hover.h"
#include "records/record_notifier.h"
#include "scripture/version_catalog.h"
#include "themes/theme.h"
#include "themes/theme_manager.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <future>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

constexpr int module_columns = 4;

} // namespace

// The launcher is given a function rather than a finished context, because tool_context reads
// version_combo, which does not exist until setup_ui has run.
BibleReaderApp::BibleReaderApp(const ToolRegistration &register_tools, QWidget *parent)
    : QMainWindow(parent)
    , reader_model(new ReaderModel(this))
    , tool_launcher(std::make_unique<ToolLauncher>(this, [this] { return tool_context(); }))
{
    // Before the menus and the module bar, which are built from the tools' launch rows.
    if (register_tools)
        register_tools(tool_launcher->registry());
    for (const LaunchPlace place : {LaunchPlace::ModuleBar, LaunchPlace::FileMenu,
                                    LaunchPlace::ToolsMenu, LaunchPlace::HelpMenu}) {
        for (const LaunchRow *row : tools().launches(place)) {
            // A row without phrases cannot be asked for by name, so it gets no place in the
            // assistant's table. The row's key is stored as the launch key, which open_launch
            // receives later.
            if (!row->assistant_phrases.isEmpty())
                assistant_table.push_back({row->assistant_phrases, row->assistant_label, row->key});
        }
    }
    // The reader's own entries follow those of the tools.
    for (AssistantModule &own : reader_assistant_modules())
        assistant_table.push_back(std::move(own));

    // This title stays until delayed_initialization has succeeded.
    setWindowTitle(u"Orvane Lite - Loading..."_s);
    setGeometry(100, 100, 1024, 750);
    // The size just set may be larger than a small screen.
    keep_inside_screen(this);
    setWindowIcon(QIcon(app_file(u"orvane.ico"_s)));

    setup_ui();
}

// Defined here, where the types held by the unique_ptr members are complete.
BibleReaderApp::~BibleReaderApp() = default;

// Creates the widgets in the order they depend on each other: the text view, then text_actions,
// which works on it, then the top row, which takes its size buttons from text_actions. The model's
// signals are connected near the end, when the tree and the view that answer them exist.
void BibleReaderApp::setup_ui()
{
    // With the sheet in place before any child exists, every child takes the styled look as it
    // is made and is polished once, when the window is shown. Set afterwards, it would restyle
    // each child at once and again at the show.
    setStyleSheet(reader_style_sheet(theme_manager().get_current_theme()));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setSpacing(10);
    layout->setContentsMargins(10, 10, 10, 10);
    setCentralWidget(central);

    banner_container = new QFrame(central);
    banner_container->setObjectName(u"banner_container"_s);
    // A widget's own sheet wins over that of its window, so the theme's sheet set above does not
    // replace this background.
    banner_container->setStyleSheet(u"background-color: #000e28;"_s);
    auto *banner_layout = new QVBoxLayout(banner_container);
    banner_layout->setContentsMargins(0, 0, 0, 0);
    auto *banner = new QLabel(banner_container);
    banner->setAlignment(Qt::AlignCenter);
    // Decoded on a worker while the rest of the window is built; the label takes the picture
    // before the window is first shown.
    std::future<QImage> banner_image =
        std::async(std::launch::async, [path = app_file(u"software_banner_bible.png"_s)] {
            // Read as a QImage because a QPixmap belongs to the GUI thread. The path was captured
            // by value, so the worker touches nothing of the window. An unreadable file gives a
            // null image, which is tested where the result is collected.
            return QImageReader(path).read();
        });
    banner_layout->addWidget(banner);
    layout->addWidget(banner_container);

    // Made before the row of its size buttons; the tab order is set once everything exists.
    text_widget = new ReaderView(central);
    text_widget->setObjectName(u"text_widget"_s);
    // With this policy the view emits customContextMenuRequested instead of opening a menu itself,
    // and show_reader_context_menu answers it.
    text_widget->setContextMenuPolicy(Qt::CustomContextMenu);
    text_widget->setFont(QFont(font_family, font_size));
    // A page may still be filling when the user acts on it, so the fill is completed first and the
    // action meets the whole text.
    text_widget->before_user_action = [this] {
        finish_view_fill();
    };
    // A word's numbers in the order the text gives them: the first is the word's own.
    text_widget->strongs_hover().clicked = [this](const std::vector<StrongsNumber> &numbers) {
        // Taking the first number needs a list that is not empty, so a click must be reported with
        // at least one number.
        open_strongs_entry(numbers.front());
    };
    speak_verse_by_verse(text_widget);
    // A reference inside a note takes the same way as one typed into the search box.
    text_widget->open_note_reference = [this](const QString &reference) {
        open_reference_in_reader(reference);
    };
    bookmark_menu =
        std::make_unique<BookmarkContextMenu>(this, [this] { refresh_current_view(); },
                                              BookmarkContextMenu::Source::SelectionOrCaptured,
                                              text_widget);
    TextActionsConfig actions;
    actions.read_aloud = false;  // the reader's context menu is its own
    actions.empty_title.clear(); // an empty view is saved as it is
    actions.filter = u"Text Files (*.txt)"_s;
    actions.success_title = u"File Saved"_s;
    actions.success_text = u"The text has been saved."_s;
    actions.success_shows_path = false;
    actions.failure_title.clear(); // "Error", "Failed to save {file}: {error}"
    actions.default_suffix = u"txt"_s;
    actions.text_to_save = [this] { return text_widget->all_words(); };
    actions.step = 1;
    actions.lower = 8;
    actions.upper.reset(); // only preferences.json limits the size
    // The step changes the size held by text_actions. It is copied into the window's font_size
    // before update_font_size runs, so the two stay equal. The lambda reads text_actions when a
    // step is made, by which time the assignment below has been done.
    actions.after_size_step = [this] {
        font_size = text_actions->font_size;
        update_font_size();
    };
    actions.size_tool_buttons = true;
    actions.button_padding = u"5px 10px"_s;
    actions.colors = TextActionsConfig::Colors::None;
    actions.follow_theme_name = false;
    text_actions = new TextViewActions(this, text_widget, std::move(actions));
    // The first copy goes the other way, from the window to the actions; without it the first step
    // would not start from the size the view was given.
    text_actions->font_size = font_size;

    // The top row. Both selectors are filled before their notifications are connected, so
    // filling them loads nothing.
    auto *top_row = new QHBoxLayout;
    top_row->setSpacing(10);
    version_combo = new QComboBox(central);
    version_combo->setObjectName(u"version_combo"_s);
    version_combo->addItems(reader_versions());
    version_combo->setToolTip(u"Select Bible version"_s);
    use_styled_list(version_combo);
    watch_missing_versions(version_combo);
    theme_combo = new QComboBox(central);
    theme_combo->setObjectName(u"theme_combo"_s);
    theme_combo->addItems(theme_display_names());
    theme_combo->setToolTip(u"Select color theme"_s);
    use_styled_list(theme_combo);
    // Show the remembered theme rather than the first entry, or choosing "Default" would do
    // nothing while another theme is in use.
    const QString current_name = theme_display_name(theme_manager().get_current_theme());
    // A key without a display name leaves the first entry selected.
    if (!current_name.isEmpty())
        theme_combo->setCurrentText(current_name);
    search_input = new QLineEdit(central);
    search_input->setObjectName(u"search_input"_s);
    tool_launcher->set_focus_home(search_input);
    search_input->setPlaceholderText(u"Enter keyword or reference"_s);
    search_input->setToolTip(u"Search Bible text"_s);
    auto *search_button = new QPushButton(u"Search"_s, central);
    search_button->setObjectName(u"search_button"_s);
    search_button->setToolTip(u"Search Bible text"_s);
    top_row->addWidget(version_combo);
    top_row->addWidget(theme_combo);
    top_row->addWidget(search_input, 1);
    top_row->addWidget(search_button);

    auto *font_row = new QHBoxLayout;
    font_row->setSpacing(5);
    const auto make_tool_button = [central, font_row](const QString &name, const QString &text,
                                                      const QString &tip) {
        auto *button = new QToolButton(central);
        button->setObjectName(name);
        button->setText(text);
        button->setToolTip(tip);
        font_row->addWidget(button);
        return button;
    };
    // text_actions supplies both size buttons, so it has to exist before this row is built. Here
    // they are only placed.
    decrease_font_btn = text_actions->decrease_button();
    font_row->addWidget(decrease_font_btn);
    increase_font_btn = text_actions->increase_button();
    font_row->addWidget(increase_font_btn);
    assistant_btn = make_tool_button(u"assistant_btn"_s, u"BA"_s, u"Open Bible Assistant"_s);
    top_row->addLayout(font_row);
    layout->addLayout(top_row);

    module_bar = new QFrame(central);
    module_bar->setObjectName(u"module_bar"_s);
    auto *grid = new QGridLayout(module_bar);
    grid->setSpacing(5);
    grid->setContentsMargins(5, 0, 5, 0);
    // The rows serve only to build the buttons. Each button keeps its launch key, not a pointer to
    // its row.
    const std::vector<const LaunchRow *> kinds = tools().launches(LaunchPlace::ModuleBar);
    for (int i = 0; i < int(kinds.size()); ++i) {
        const LaunchRow &kind = *kinds[std::size_t(i)];
        auto *button = new QPushButton(kind.label, module_bar);
        button->setObjectName(u"module_"_s + kind.key);
        button->setFont(QFont(u"Arial"_s, 11));
        button->setFixedHeight(40);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setToolTip(u"Open "_s + kind.label);
        // Looked up at the click: the tools may be registered again meanwhile.
        const QString key = kind.key;
        connect(button, &QPushButton::clicked, this, [this, key] { tool_launcher->open(key); });
        // The index runs along the rows, four buttons to each: index 5 goes to row 1, column 1,
        // both counted from zero.
        grid->addWidget(button, i / module_columns, i % module_columns);
    }
    layout->addWidget(module_bar);

    auto *content_row = new QHBoxLayout;
    content_row->setSpacing(10);
    tree = new QTreeView(central);
    tree->setObjectName(u"tree"_s);
    tree_model = new BookTreeModel(tree);
    tree->setModel(tree_model);
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setMinimumWidth(200);
    // The stretch factors 1 and 3 share out the width between the tree and the text, while the
    // minimum set above keeps the tree at 200 pixels or more.
    content_row->addWidget(tree, 1);
    content_row->addWidget(text_widget, 3);
    layout->addLayout(content_row, 1);

    tree->installEventFilter(this);
    // The filter goes on the viewport, because a scrolling view receives its mouse and wheel
    // events there and not on the outer widget.
    text_widget->viewport()->installEventFilter(this);

    // Names a screen reader speaks where a control shows no text of its own.
    version_combo->setAccessibleName(u"Bible version"_s);
    theme_combo->setAccessibleName(u"Color theme"_s);
    search_input->setAccessibleName(u"Search Bible text"_s);
    decrease_font_btn->setAccessibleName(u"Decrease font size"_s);
    increase_font_btn->setAccessibleName(u"Increase font size"_s);
    assistant_btn->setAccessibleName(u"Open Bible Assistant"_s);
    tree->setAccessibleName(u"Books, chapters and verses"_s);
    text_widget->setAccessibleName(u"Bible text"_s);

    // Tab follows the layout: the top row left to right, the module bar, the tree, the text.
    QList<QWidget *> order = {version_combo,     theme_combo,       search_input, search_button,
                              decrease_font_btn, increase_font_btn, assistant_btn};
    // The grid returns its buttons in the order they were added, so the tab order follows the
    // module bar however many tools there are.
    for (int i = 0; i < grid->count(); ++i)
        order.append(grid->itemAt(i)->widget());
    order << tree << text_widget;
    // setTabOrder links two widgets at a time, so the chain is made of neighbouring pairs.
    // Starting at 1 gives each step a predecessor.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(version_combo, &QComboBox::currentTextChanged, this, [this] { on_version_change(); });
    connect(theme_combo, &QComboBox::currentTextChanged, this,
            &BibleReaderApp::change_theme_from_combo);
    connect(search_input, &QLineEdit::returnPressed, this, &BibleReaderApp::search_bible);
    connect(search_button, &QPushButton::clicked, this, &BibleReaderApp::search_bible);
    connect(assistant_btn, &QToolButton::clicked, this,
            [this] { tool_launcher->open(u"open_chatbot"); });
    connect(tree, &QTreeView::clicked, this, &BibleReaderApp::on_tree_select);
    connect(text_widget, &ReaderView::customContextMenuRequested, this,
            &BibleReaderApp::show_reader_context_menu);
    // The reader follows every link itself.
    connect(text_widget, &ReaderView::anchorClicked, this, &BibleReaderApp::on_book_anchor_clicked);

    setup_menus();

    // The fill points into the verses a load replaces; the view keeps the whole result it shows.
    connect(reader_model, &ReaderModel::verses_replacing, this, [this] { finish_view_fill(); });
    // The model and the window live in one thread, so the slot runs during the emit and the tree
    // has the new verses before load_version returns.
    connect(reader_model, &ReaderModel::verses_replaced, this,
            [this] { tree_model->set_verses(reader_model->verses()); });
    // Connected before the first load, since delayed_initialization relies on this signal to show
    // either the home page or the reason for a failure.
    connect(reader_model, &ReaderModel::page_changed, this, &BibleReaderApp::show_page);

    connect(&theme_manager(), &ThemeManager::theme_changed, this, &BibleReaderApp::apply_theme);
    // The Bookmark Manager changed bookmarks.json: the highlights follow.
    connect(&record_notifier(), &RecordNotifier::bookmarks_changed, this,
            [this] { refresh_current_view(); });
    // The signal connected above tells of later changes only, so the theme in use now is applied
    // once by hand.
    apply_theme(theme_manager().get_current_theme());

    // Waits for the worker if it has not finished, then converts the picture on the GUI thread.
    const QPixmap picture = QPixmap::fromImage(banner_image.get());
    // Without a picture the label stays empty. Otherwise it is fitted into 800 by 100 with its
    // proportions kept: 1600 by 400 becomes 400 by 100.
    if (!picture.isNull())
        banner->setPixmap(picture.scaled(800, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Builds the menu bar with three helpers: add_entry for the window's own commands, add_launches
// for what the tools registered, and add_toggle for entries with a check mark. The tools must be
// registered by now, or their entries would be absent.
void BibleReaderApp::setup_menus()
{
    QMenuBar *bar = menuBar();
    const auto add_menu = [bar](const QString &title) {
        QMenu *menu = bar->addMenu(title);
        menu->setToolTipsVisible(true);
        return menu;
    };
    // The slot's type is left open so that member functions and lambdas both fit. The triggered
    // signal carries the new check state, which a slot may take, as the study toggles do, or leave
    // out.
    const auto add_entry = [this](QMenu *menu, const QString &text, const QString &tip, auto slot,
                                  const QKeySequence &shortcut = {}) {
        QAction *action = menu->addAction(text);
        action->setToolTip(tip);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // The tools' entries of a menu, in their order, a separator between their sections. An entry
    // opens its launch by key, so a tool registered again later is the one it opens.
    const auto add_launches = [this](QMenu *menu, LaunchPlace place) {
        int section = -1;
        for (const LaunchRow *launch : tools().launches(place)) {
            // The hundreds of a row's order number give its section: 110 and 190 both fall in
            // section 1, while 200 opens section 2 and gets a separator before it. The starting
            // value of -1 prevents a separator ahead of the first entry.
            if (section >= 0 && launch->order / 100 != section)
                menu->addSeparator();
            section = launch->order / 100;
            QAction *action = menu->addAction(launch->label);
            action->setToolTip(launch->tip);
            action->setShortcut(launch->shortcut);
            const QString key = launch->key;
            connect(action, &QAction::triggered, this, [this, key] { tool_launcher->open(key); });
        }
    };
    const auto add_toggle = [&add_entry](QMenu *menu, const QString &name, const QString &text,
                                         const QString &tip, auto slot,
                                         const QKeySequence &shortcut, bool checked) {
        QAction *action = add_entry(menu, text, tip, slot, shortcut);
        action->setObjectName(name);
        action->setCheckable(true);
        // Setting the mark emits toggled but not triggered, so the slot connected above does not
        // run while the menu is being built.
        action->setChecked(checked);
        return action;
    };

    QMenu *file = add_menu(u"File"_s);
    add_entry(file, u"Save to TXT"_s, u"Save current text to file"_s, &BibleReaderApp::save_to_txt);
    file->addSeparator();
    add_entry(file, u"Print..."_s, u"Print current chapter"_s,
              &BibleReaderApp::print_current_chapter, QKeySequence::Print);
    add_launches(file, LaunchPlace::FileMenu);
    file->addSeparator();
    add_entry(file, u"Exit"_s, u"Exit the application"_s, &QWidget::close);

    QMenu *tools_menu = add_menu(u"Tools"_s);
    add_launches(tools_menu, LaunchPlace::ToolsMenu);

    QMenu *view = add_menu(u"View"_s);
    add_entry(view, u"Home Page"_s, u"Go back to the table of contents"_s,
              &BibleReaderApp::display_book_list, QKeySequence(Qt::CTRL | Qt::Key_H));
    view->addSeparator();
    fullscreen_action = add_toggle(view, u"fullscreen_action"_s, u"Toggle Fullscreen"_s,
                                   u"Toggle fullscreen mode"_s, &BibleReaderApp::toggle_fullscreen,
                                   QKeySequence(Qt::Key_F11), false);
    menubar_action =
        add_toggle(view, u"menubar_action"_s, u"Toggle Menu Bar"_s, u"Show or hide the menu bar"_s,
                   &BibleReaderApp::toggle_menubar, QKeySequence(Qt::CTRL | Qt::Key_M), true);
    banner_action =
        add_toggle(view, u"banner_action"_s, u"Toggle Banner"_s, u"Show or hide the banner image"_s,
                   &BibleReaderApp::toggle_banner, QKeySequence(Qt::CTRL | Qt::Key_B), true);
    module_bar_action = add_toggle(
        view, u"module_bar_action"_s, u"Toggle Module Bar"_s, u"Show or hide the module buttons"_s,
        &BibleReaderApp::toggle_module_bar, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), true);
    // The first mark comes from show_strongs_numbers, so the entry agrees with the setting from
    // the start. The study entries below take theirs from study_display in the same way.
    strongs_action = add_toggle(view, u"strongs_action"_s, u"Strong's Numbers"_s,
                                u"Show or hide the Strong's numbers of a tagged version"_s,
                                &BibleReaderApp::set_strongs_numbers_shown, {},
                                show_strongs_numbers);
    // One entry per kind of study text, each flipping its own kind of the display.
    const auto add_study_toggle = [&](const QString &name, const QString &text,
                                      const QString &tip, bool StudyDisplay::*kind) {
        // The pointer to a member picks the field of StudyDisplay, so one lambda serves all five
        // entries. That lambda captures by value because it outlives this method; a reference to
        // the parameter would be left dangling.
        return add_toggle(
            view, name, text, tip,
            [this, kind](bool on) {
                // The display is copied at the click, not when the menu is built, so the other
                // kinds keep whatever state they have by then. The changed copy goes to
                // set_study_display as a whole.
                StudyDisplay display = study_display;
                display.*kind = on;
                set_study_display(display);
            },
            {}, study_display.*kind);
    };
    words_of_jesus_action =
        add_study_toggle(u"words_of_jesus_action"_s, u"Words of Jesus in Red"_s,
                         u"Show the words of Jesus in red"_s, &StudyDisplay::words_of_jesus);
    added_words_action = add_study_toggle(u"added_words_action"_s, u"Added Words in Italics"_s,
                                          u"Show the words the translators added in italics"_s,
                                          &StudyDisplay::added_words);
    divine_name_action =
        add_study_toggle(u"divine_name_action"_s, u"Divine Name in Small Capitals"_s,
                         u"Show the divine name in small capitals"_s, &StudyDisplay::divine_name);
    psalm_titles_action = add_study_toggle(u"psalm_titles_action"_s, u"Psalm Titles"_s,
                                           u"Show the titles of the psalms above their verses"_s,
                                           &StudyDisplay::titles);
    notes_action = add_study_toggle(u"notes_action"_s, u"Notes"_s,
                                    u"Show a marker where a version has a note"_s,
                                    &StudyDisplay::notes);
    view->addSeparator();
    // The entry flips its own check mark; only the opacity has to follow.
    transparency_action = add_toggle(
        view, u"transparency_action"_s, u"Toggle Transparency"_s, u"Toggle window transparency"_s,
        &BibleReaderApp::apply_transparency, QKeySequence(Qt::CTRL | Qt::Key_T), false);

    QMenu *settings = add_menu(u"Settings"_s);
    add_entry(settings, u"Preferences"_s, u"Open preferences"_s, &BibleReaderApp::open_preferences);
    settings->addSeparator();
    QMenu *theme_menu = settings->addMenu(u"Theme"_s);
    theme_menu->setToolTipsVisible(true);
    theme_menu->menuAction()->setToolTip(u"Select color theme"_s);
    auto *theme_action_group = new QActionGroup(this);
    // Optional, so that no entry stays marked while the current key names no theme.
    theme_action_group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const QString current = theme_manager().get_current_theme();
    for (const ThemeEntry &entry : theme_table()) {
        QAction *action = theme_menu->addAction(entry.theme.name);
        action->setToolTip(u"Apply %1 theme"_s.arg(entry.theme.name));
        action->setObjectName(u"theme_"_s + entry.key);
        action->setCheckable(true);
        // At most one entry starts marked; if the current key is not in the table, none is.
        action->setChecked(entry.key == current);
        theme_action_group->addAction(action);
        // Kept by key, so the entry belonging to a theme can be found again from the key alone.
        theme_actions.insert(entry.key, action);
        const QString key = entry.key;
        connect(action, &QAction::triggered, this, [this, key] { change_theme(key); });
    }

    QMenu *help = add_menu(u"Help"_s);
    add_entry(help, u"Help"_s, u"Open Help"_s, &BibleReaderApp::open_help);
    add_entry(help, u"Manual"_s, u"Open Manual"_s, &BibleReaderApp::open_manual);
    add_launches(help, LaunchPlace::HelpMenu);
}

// Receives the events of the tree and of the text's viewport, on which setup_ui installed it.
// Returning true ends an event here; what filter_navigation_event declines goes on to the base
// class.
bool BibleReaderApp::eventFilter(QObject *watched, QEvent *event)
{
    if (filter_navigation_event(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void BibleReaderApp::schedule_initialization()
{
    // The delay lets the event loop start and show the window before the load occupies the thread.
    // As this window is the timer's context object, the call is dropped if the window is destroyed
    // first.
    QTimer::singleShot(100, this, &BibleReaderApp::delayed_initialization);
}

void BibleReaderApp::delayed_initialization()
{
    // Without the default version the window stays in its loading state and writes nothing, but
    // the view says what failed and how to mend it rather than staying blank.
    QString error;
    if (!reader_model->load_version(DEFAULT_VERSION.toString(), &error)) {
        // The reason is escaped because it is placed inside markup. Both values go into a single
        // arg call, so a "%1" within the error text is not taken for a placeholder.
        reader_model->show_html(u"<p>The default version %1 could not be loaded: %2. Run orvane-import to put "
                  "the Bible versions into the program's folder.</p>"_s.arg(
                      DEFAULT_VERSION.toString(), escape_rich_text(error)));
        // Leaving here skips the preferences and keeps initializing set, and the loading title
        // remains.
        return;
    }
    // The preferences are read while initializing is still set. The home page comes after both
    // steps, so it is drawn with the preferences already in.
    load_preferences();
    initializing = false;
    reader_model->display_book_list();
    setWindowTitle(u"Orvane Lite"_s);
}

void BibleReaderApp::closeEvent(QCloseEvent *event)
{
    // The tool windows are closed first, while the reader they were opened from still exists.
    tool_launcher->close_all();
    event->accept();
}

// Takes a snapshot at each call: the version, the Strong's setting and the study display are
// copied as they are now. A context handed out earlier keeps its old values, so a fresh one is
// needed to pass on a change.
ToolContext BibleReaderApp::tool_context()
{
    ToolContext context;
    context.parent = this;
    context.open_reference = open_reference_callback();
    // The version is the one chosen in the selector, read from the combo box and not from the
    // model's loaded_version().
    context.version = version_combo->currentText();
    context.strongs_numbers = show_strongs_numbers;
    context.study = study_display;
    context.open_tool = [this](const QString &tool) {
        return tool_launcher->open_tool_window(tool);
    };
    // The guard is tested at the time of the call, since a tool may keep this callback longer than
    // the window lives. A key that does not parse as a Strong's number is ignored.
    context.show_strongs_verses = [self = QPointer<BibleReaderApp>(this)](const QString &key) {
        const std::optional<StrongsNumber> number = parse_strongs_number(key);
        if (self && number)
            self->show_strongs_verses(*number);
    };
    return context;
}

// Goes through the search box, so the query stays visible there and is handled just like a typed
// one. Empty text returns at once and leaves both the box and the page alone.
void BibleReaderApp::open_reference_in_reader(const QString &text)
{
    if (text.isEmpty())
        return;
    search_input->setText(text);
    search_bible();
    // Bringing the window to the front takes both calls: one puts it above the others, the other
    // asks for the keyboard focus.
    raise();
    activateWindow();
}

OpenReferenceCallback BibleReaderApp::open_reference_callback()
{
    // Tools may outlive the reader's widgets during shutdown; the guard keeps them from calling
    // into a destroyed window.
    QPointer<BibleReaderApp> self(this);
    // The callback holds its own copy of the guarded pointer, which turns null when the window is
    // destroyed; calls after that do nothing.
    return [self](const QString &text) {
        if (self)
            self->open_reference_in_reader(text);
    };
}

namespace {

// Opens a file that lies in the application directory with the program the desktop associates
// with it; a missing file gives the "not found" warning naming the directory.
void open_app_file(QWidget *parent,
                   const QString &name,
                   const QString &missing_title,
                   const QString &missing_text,
                   const QString &failure)
{
    const QString path = app_file(name);
    // Checked before the desktop is asked, so a missing file is told apart from one that no
    // program can open. A directory of that name counts as missing.
    if (!QFileInfo(path).isFile()) {
        dialogs().warning(parent, missing_title,
                          missing_text + u"\nSearched in: "_s +
                              QDir::toNativeSeparators(get_base_path()));
        return;
    }
    // The path is made absolute because a file URL built from a relative one would not say where
    // the file lies. The failure text is a prefix, giving for the help "Failed to open help: no
    // program could open" and then the path.
    if (!dialogs().open_url(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
        dialogs().critical(parent, u"Error"_s,
                           failure + u"no program could open "_s + QDir::toNativeSeparators(path));
}

} // namespace

void BibleReaderApp::open_help()
{
    open_app_file(this, u"help.txt"_s, u"Help Not Found"_s, u"help.txt not found."_s,
                  u"Failed to open help: "_s);
}

void BibleReaderApp::open_manual()
{
    // The manual opens in a window of the program, where its pictures show as they were made.
    const QString path = app_file(u"manual.html"_s);
    // A missing manual is a warning that names the folder searched, while a manual that is there
    // but cannot be shown is reported below as an error with its reason.
    if (!QFileInfo(path).isFile()) {
        dialogs().warning(this, u"Manual Not Found"_s,
                          u"Manual file (manual.html) not found.\nSearched in: "_s +
                              QDir::toNativeSeparators(get_base_path()));
        return;
    }
    QString error;
    if (!show_document_window(this, path, u"Orvane Lite Manual"_s, &error))
        dialogs().critical(this, u"Error"_s, u"Failed to open manual: "_s + error);
}

} // namespace orvane
