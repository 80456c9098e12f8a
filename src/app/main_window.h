#pragma once

#include "app/assistant_host.h"
#include "app/preferences_dialog.h"
#include "app/tool_launcher.h"
#include "common/speech/speech_engine.h"
#include "common/user_json.h"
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
class BookmarkContextActions;
class ReaderView;
class VerseFill;
class TextViewActions;
class ReadAloud;

// The reader window. Its behaviour is split over several files by concern:
//   main_window.cpp       construction, layout, menus, tool opening, help, shutdown
//   reader_navigation.cpp book tree, home page, passages, version change, font, save, print
//   reader_search.cpp     the search box grammar
//   reader_selection.cpp  context menu, bookmark and memorization actions
//   reader_read_aloud.cpp speaking the selection
//   reader_preferences.cpp preferences.json, window modes, keyboard handler, themes
// Its widgets and state are its own: other code uses its operations, and tests find the widgets
// by their object names (the names of the members that hold them).
class BibleReaderApp : public QMainWindow, public PreferencesHost, public AssistantHost
{
    Q_OBJECT

public:
    // Marks the whole book in current_chapter (the view shows every chapter).
    static constexpr int WHOLE_BOOK = -1;

    // Builds the window, titled as loading; whoever shows it calls schedule_initialization().
    explicit BibleReaderApp(QWidget *parent = nullptr);
    ~BibleReaderApp() override;

    // --- start-up, tools, help (main_window.cpp) ---
    // Starts the timer that runs delayed_initialization() 100 ms from now: called once the
    // window is shown and painted, so no version file is read before.
    void schedule_initialization();
    void delayed_initialization();
    bool is_initializing() const { return initializing; }
    void open_additional_window(const QString &key);
    void open_pdf_printer();
    void open_word_counter();
    void open_course_tracker();
    void open_jotwell();
    void open_reading_plan();
    void open_cross_reference();
    void open_bookmarks();
    void open_study_journal();
    void open_memorization_trainer();
    void open_random_bible_generator();
    void open_credits();
    void open_about();
    void open_chatbot();
    void register_window(QWidget *window);
    void open_reference_in_reader(const QString &text) override;
    OpenReferenceCallback open_reference_callback();
    void open_help();
    void open_manual();
    ToolRegistry &tools() { return tool_launcher->registry(); }
    ToolLauncher &launcher() { return *tool_launcher; }

    // --- navigation and display (reader_navigation.cpp) ---
    const VerseList &loaded_verses() const override { return bible_data; }
    // The position the view shows: a whole book (chapter WHOLE_BOOK), a chapter or a verse.
    const std::optional<QString> &shown_book() const { return current_book; }
    std::optional<int> shown_chapter() const { return current_chapter; }
    std::optional<int> shown_verse() const { return current_verse; }
    int reading_font_size() const { return font_size; }
    const QString &reading_font_family() const { return font_family; }
    // Replaces bible_data and rebuilds the tree; on failure keeps both and returns false.
    bool load_version(const QString &version, QString *error = nullptr);
    void update_tree();
    void on_tree_select(const QModelIndex &index);
    void display_passage(const QString &book, int chapter, std::optional<int> verse = {});
    void display_book(const QString &book);
    void display_book_list() override;
    void on_book_anchor_clicked(const QUrl &link);
    QString format_verse_html(const Verse &verse, const QSet<QString> &bookmarks) const;
    QSet<QString> get_bookmark_refs() const;
    void refresh_current_view();
    void on_version_change();
    void increase_font_size();
    void decrease_font_size();
    void update_font_size();
    void save_to_txt();
    void print_current_chapter();
    // A long result goes into the view in steps from the event loop (the first screen at once).
    // True while it does; finish_view_fill() puts the rest in at once, as every action on the
    // view does first, so that it acts on the whole result.
    bool is_view_filling() const { return view_fill != nullptr; }
    void finish_view_fill();

    // --- passage search (reader_search.cpp) ---
    void search_bible();

    // --- selection actions (reader_selection.cpp) ---
    void show_reader_context_menu(const QPoint &position);
    std::optional<QString> get_reference_at_cursor(const QPoint &position) const;
    void add_selection_to_bookmarks();
    void remove_selection_from_bookmarks();
    void add_selection_to_memorization();
    // The references the last context menu acted on.
    const QStringList &context_references() const { return context_refs; }
    std::optional<QString> get_verse_text(const QString &book, int chapter, int verse) const;

    // --- read-aloud (reader_read_aloud.cpp) ---
    // Reads the selection, else the verses of the last right click, else the whole view; returns
    // the reply shown by the assistant.
    QString read_selection_aloud() override;
    void stop_audio_reader() override;
    bool is_tts_active() const { return tts_active; }
    // Tests hand in recording engines; by default the system synthesiser, loaded at first use.
    void set_speech_engine_factory(SpeechEngineFactory factory);

    // --- preferences, window modes, themes (reader_preferences.cpp) ---
    Json get_default_preferences() const;
    Json collect_preferences() const;
    // The window state that preferences.json records (the version aside).
    WindowPreferences window_preferences() const override;
    QString current_version() const override;
    QStringList version_names() const override;
    // For the assistant.
    void select_version(const QString &version) override;
    void show_found_verses(const std::vector<const Verse *> &verses,
                           const QString &none_found) override;
    void open_launch(const QString &key) override;
    void close_reader() override { close(); }
    QString get_preferences_path() const;
    void save_preferences(const Json &preferences) override;
    void load_preferences();
    void apply_preferences(const Json &preferences) override;
    void set_fullscreen(bool on);
    void set_banner_visible(bool on);
    void set_menubar_visible(bool on);
    void set_module_bar_visible(bool on);
    void toggle_fullscreen();
    void toggle_menubar();
    void toggle_banner();
    void toggle_module_bar() override;
    void toggle_transparency();
    void reset_ui_visibility() override;
    void change_theme(const QString &key) override;
    void change_theme_from_combo(const QString &display_name);
    QString resolve_theme_key_from_display(const QString &display_name) const override;
    void apply_theme(const QString &key);
    // The window's style sheet in theme `key`: the base sheet, with the view's rule also for
    // the reader's view, which is not a QTextEdit.
    QString reader_style_sheet(const QString &key) const;
    void update_icon_button_styles(const QString &key);
    void open_preferences();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // --- state (members named as the rest of the program refers to them) ---
    int font_size = 14;
    QString font_family = QStringLiteral("Roboto Condensed");
    bool initializing = true;
    VerseList bible_data;
    QString shown_version; // the version bible_data holds; empty before the first load
    std::optional<QString> current_book;
    std::optional<int> current_chapter; // WHOLE_BOOK for a whole book
    std::optional<int> current_verse;
    // The view holds the home page, whose link colour follows the theme.
    bool home_page_shown = false;
    QStringList context_refs;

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
    QHash<QString, QAction *> theme_actions;

    void setup_ui();
    void setup_menus();
    ToolContext tool_context();
    void apply_transparency();

    // navigation and display (reader_navigation.cpp)
    // Fills the view in one pass and leaves it read-only with the cursor at the start.
    void fill_view(const QString &html);
    // An empty document for the view, with the view's font, options and margin, laid out only
    // where the view shows it.
    QTextDocument *new_view_document();
    // Shows `document` with the cursor at the start, and frees the document it replaces.
    void replace_document(QTextDocument *document);
    // Stops a fill that is still running; the view keeps what it got.
    void stop_view_fill();
    // Shows verse blocks, each a paragraph of its own, under a book's heading when one is given,
    // highlighting the verses of bookmarks.json as it reads now.
    void show_verse_blocks(const std::vector<const Verse *> &verses,
                           const std::optional<QString> &book_heading = std::nullopt);
    // Shows the position again (a whole book, a verse or a chapter); false when there is none.
    bool redisplay_position();
    // Gives the home page's links the colour of the current theme.
    void recolor_home_page_links();
    // Ctrl+wheel over the text view and Backspace in the tree; true when the event was consumed.
    bool filter_navigation_event(QObject *watched, QEvent *event);

    // selection actions (reader_selection.cpp)
    BookmarkContextActions bookmark_context_actions();

    // read-aloud (reader_read_aloud.cpp)
    // The controller, made at the first reading so that start-up pays nothing for speech.
    ReadAloud &read_aloud();

    std::unique_ptr<ToolLauncher> tool_launcher;
    // A- and A+, Ctrl+wheel and Save to TXT, as the tool windows have them with the reader's
    // limits and texts.
    TextViewActions *text_actions = nullptr;
    VerseFill *view_fill = nullptr; // the fill of the view still running, if any
    bool tts_active = false;
    SpeechEngineFactory speech_factory;
    ReadAloud *read_aloud_controller = nullptr;
};

} // namespace orvane
