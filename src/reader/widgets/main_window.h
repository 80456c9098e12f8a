#pragma once

#include "reader/widgets/assistant_host.h"
#include "reader/widgets/preferences_dialog.h"
#include "platform/tool_launcher.h"
#include "common/speech/speech_engine.h"
#include "common/user_json.h"
#include "reader/core/reader_model.h"
#include "reference/verse_document.h"
#include "scripture/verse.h"

#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QTextDocument;
class QToolButton;
class QTreeView;

namespace orvane {

class BookTreeModel;
class BookmarkContextMenu;
class ReaderView;
class VerseFill;
class TextViewActions;
class ReadAloud;

// The reader window: it shows a ReaderModel (the version, the position, the search and the page)
// and launches the tools. Its behaviour is split over several files by concern:
//   main_window.cpp       construction, layout, menus, tool opening, help, shutdown
//   reader_navigation.cpp book tree, home page, passages, version change, font, save, print
//   reader_search.cpp     the search box grammar
//   reader_selection.cpp  context menu, bookmark and memorization actions
//   reader_read_aloud.cpp speaking the selection
//   reader_preferences.cpp preferences.json, window modes, keyboard handler, themes
// Its widgets and state are its own: other code drives its model, opens tools and references,
// or reaches it through the facades the assistant and the Preferences dialog are given; tests
// find the widgets by their object names (the names of the members that hold them).
class BibleReaderApp : public QMainWindow, public PreferencesHost, public AssistantHost
{
    Q_OBJECT

public:
    // Registers the tools the window's menus, module bar and assistant open.
    using ToolRegistration = std::function<void(ToolRegistry &)>;

    // Builds the window, titled as loading, with the tools `register_tools` registers; whoever
    // shows it calls schedule_initialization().
    explicit BibleReaderApp(const ToolRegistration &register_tools, QWidget *parent = nullptr);
    ~BibleReaderApp() override;

    // Starts the timer that runs the delayed initialization 100 ms from now: called once the
    // window is shown and painted, so no version file is read before.
    void schedule_initialization();
    // True until the delayed initialization has loaded the default version; preferences are
    // not written meanwhile.
    bool is_initializing() const { return initializing; }

    // What the window shows: the version, the position, the search and the page.
    ReaderModel &model() { return *reader_model; }
    const ReaderModel &model() const { return *reader_model; }

    // --- tools and help ---
    void open_help();
    void open_manual();
    ToolRegistry &tools() { return tool_launcher->registry(); }
    ToolLauncher &launcher() { return *tool_launcher; }

    // Puts `text` into the search box, runs the search and brings the reader to the front; an
    // empty text does nothing. Tools that show references are given this.
    void open_reference_in_reader(const QString &text) override;
    OpenReferenceCallback open_reference_callback();

    // A long result goes into the view in steps from the event loop (the first screen at once).
    // True while it does.
    bool is_view_filling() const { return view_fill != nullptr; }

    // Tests hand in recording engines; by default the system synthesiser, loaded at first use.
    void set_speech_engine_factory(SpeechEngineFactory factory);

    // --- the user's actions on the view and the window (menus, buttons, context menu) ---
    void delayed_initialization();
    void search_bible();
    // Redisplays after a bookmark change: the tree's current item, else the search again.
    void refresh_current_view();
    // A window of `reference` in every version (or the set chosen for searching).
    void compare_versions(const QString &reference);
    // The Greek or Hebrew lexicon at a number's entry, the window already open if there is one.
    void open_strongs_entry(const StrongsNumber &number);
    // The reader's search by the number, in the version that carries numbers nearest the shown
    // one (the shown one itself, its tagged form, or KJV_Strongs).
    void show_strongs_verses(const StrongsNumber &number);
    void add_selection_to_bookmarks();
    void remove_selection_from_bookmarks();
    void add_selection_to_memorization();
    // The references the last context menu acted on.
    const QStringList &context_references() const;
    // Reads the selection, else the verses of the last right click, else the whole view; returns
    // the reply shown by the assistant.
    QString read_selection_aloud() override;
    void stop_audio_reader() override;
    void apply_preferences(const Json &preferences) override;
    // View -> "Strong's Numbers": raised after their words in a tagged version, or hidden.
    void set_strongs_numbers_shown(bool on);
    bool strongs_numbers_shown() const { return show_strongs_numbers; }
    // View -> "Words of Jesus in Red", "Added Words in Italics", "Divine Name in Small
    // Capitals", "Psalm Titles", "Notes": what the view shows of the study text.
    void set_study_display(const StudyDisplay &display);
    // How the view paints the verses of `page`: the marks shown and their colours.
    VerseDisplay verse_display(const ReaderPage &page) const;
    const StudyDisplay &study_display_shown() const { return study_display; }
    void change_theme(const QString &key) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // --- what the Bible Assistant and the Preferences dialog may do (their facades) ---
    const VerseList &loaded_verses() const override { return reader_model->verses(); }
    void display_book_list() override;
    WindowPreferences window_preferences() const override;
    QString current_version() const override;
    QStringList version_names() const override;
    void select_version(const QString &version) override;
    void show_found_verses(const std::vector<const Verse *> &verses,
                           const QString &none_found) override;
    std::span<const AssistantModule> assistant_modules() const override { return assistant_table; }
    void open_launch(const QString &key) override;
    void close_reader() override { close(); }
    void save_preferences(const Json &preferences) override;
    void toggle_module_bar() override;
    void reset_ui_visibility() override;
    QString resolve_theme_key_from_display(const QString &display_name) const override;

    // The view's right click (its customContextMenuRequested).
    void show_reader_context_menu(const QPoint &position);

    // --- state (members named as the rest of the program refers to them) ---
    int font_size = 14;
    QString font_family = QStringLiteral("Roboto Condensed");
    bool initializing = true;
    bool show_strongs_numbers = false;
    StudyDisplay study_display;
    ReaderModel *reader_model = nullptr;

    QFrame *banner_container = nullptr;
    QComboBox *version_combo = nullptr;
    QComboBox *theme_combo = nullptr;
    QLineEdit *search_input = nullptr;
    QAbstractButton *decrease_font_btn = nullptr;
    QAbstractButton *increase_font_btn = nullptr;
    QToolButton *assistant_btn = nullptr;
    QFrame *module_bar = nullptr;
    QTreeView *tree = nullptr;
    BookTreeModel *tree_model = nullptr;
    ReaderView *text_widget = nullptr;
    QAction *fullscreen_action = nullptr;
    QAction *menubar_action = nullptr;
    QAction *banner_action = nullptr;
    QAction *module_bar_action = nullptr;
    QAction *transparency_action = nullptr;
    QAction *strongs_action = nullptr;
    QAction *words_of_jesus_action = nullptr;
    QAction *added_words_action = nullptr;
    QAction *divine_name_action = nullptr;
    QAction *psalm_titles_action = nullptr;
    QAction *notes_action = nullptr;
    QHash<QString, QAction *> theme_actions;

    // the menus' own entries (reader_navigation.cpp, reader_preferences.cpp)
    void save_to_txt();
    void print_current_chapter();
    void set_banner_visible(bool on);
    void set_menubar_visible(bool on);
    void set_module_bar_visible(bool on);
    void toggle_menubar();
    void toggle_transparency();

    // start-up, tools, help (main_window.cpp)
    void setup_ui();
    void setup_menus();
    ToolContext tool_context();

    // navigation and display (reader_navigation.cpp)
    void on_tree_select(const QModelIndex &index);
    void on_book_anchor_clicked(const QUrl &link);
    void on_version_change();
    // Starts reading the Strong's lexicons for a tagged version chosen or shown after start-up.
    void prepare_strongs_entries(const QString &version);
    void update_font_size();
    // Paints the model's page: verse blocks go in in steps, anything else at once.
    void show_page();
    // Fills the view in one pass and leaves it read-only with the cursor at the start.
    void fill_view(const QString &html);
    // An empty document for the view, with the view's font, options and margin, laid out only
    // where the view shows it.
    QTextDocument *new_view_document();
    // Shows `document` with the cursor at the start, and frees the document it replaces.
    void replace_document(QTextDocument *document);
    // Stops a fill that is still running; the view keeps what it got.
    void stop_view_fill();
    // Puts the rest of a running fill in at once, as every action on the view does first, so
    // that it acts on the whole result.
    void finish_view_fill();
    // Gives the home page's links the colour of the current theme.
    void recolor_home_page_links();
    // Ctrl+wheel over the text view and Backspace in the tree; true when the event was consumed.
    bool filter_navigation_event(QObject *watched, QEvent *event);

    // read-aloud (reader_read_aloud.cpp)
    // The controller, made at the first reading so that start-up pays nothing for speech.
    ReadAloud &read_aloud();

    // preferences, window modes, themes (reader_preferences.cpp)
    Json collect_preferences() const;
    void load_preferences();
    void set_fullscreen(bool on);
    void toggle_fullscreen();
    void toggle_banner();
    void apply_transparency();
    void change_theme_from_combo(const QString &display_name);
    void apply_theme(const QString &key);
    // The window's style sheet in theme `key`: the base sheet, with the view's rule also for
    // the reader's view, which is not a QTextEdit.
    QString reader_style_sheet(const QString &key) const;
    void update_icon_button_styles(const QString &key);
    void open_preferences();

    std::unique_ptr<ToolLauncher> tool_launcher;
    // What the assistant opens: the tools' launch rows that carry its words, then the reader's own.
    std::vector<AssistantModule> assistant_table;
    // A- and A+, Ctrl+wheel and Save to TXT, as the tool windows have them with the reader's
    // limits and texts.
    TextViewActions *text_actions = nullptr;
    // "Add to Bookmarks" and "Remove Bookmark", and the references the last right click found.
    std::unique_ptr<BookmarkContextMenu> bookmark_menu;
    VerseFill *view_fill = nullptr; // the fill of the view still running, if any
    bool tts_active = false;
    SpeechEngineFactory speech_factory;
    ReadAloud *read_aloud_controller = nullptr;
};

} // namespace orvane
