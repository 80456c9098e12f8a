/*
 * Runs the note window: it holds the notes in memory, draws them as a list or a grid, and writes
 * them back after an add, an update or a delete-all. The view works on positions: display_notes
 * fills `shown` with positions in `note_list`, and a click on row or card n is turned back into a
 * note through `shown[n]`. Opening a note makes it active, which switches the window from adding
 * to updating until the update or a delete-all switches it back. Changes to `note_list` must
 * therefore be followed by display_notes, or the positions on screen go stale.
 */
#include "records/widgets/note_app.h"

#include "common/console.h"
#include "common/safe_file.h"
#include "common/ui/dialogs.h"
#include "platform/window/record_styles.h"
#include "platform/window/tool_window.h"
#include "help/jotwell_about.h"
#include "help/jotwell_help.h"
#include "records/jotwell_notes.h"
#include "records/ui/store_report.h"
#include "records/widgets/named_button.h"
#include "records/widgets/note_grid.h"
#include "themes/theme_manager.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>


namespace orvane {

namespace {

// Covers only an empty colour, as when a theme leaves one out; a non-empty string is passed on as
// it is.
QString or_default(const QString &colour, const char *fallback)
{
    return colour.isEmpty() ? QString::fromLatin1(fallback) : colour;
}

} // namespace

// Notes are loaded before any widget exists, while drawing waits until the end, because
// display_notes needs the list widget and update_content_font needs the editor.
NoteApp::NoteApp(const ToolContext &, const NotesFile &file)
{
    setObjectName(QStringLiteral("jotwell"));
    load_notes(file);
    if (note_list.empty())
        note_list = placeholder_notes();

    setWindowTitle(QStringLiteral("Jotwell"));
    setGeometry(100, 100, 900, 800);
    // The fixed size has the last word over resizing: the window keeps 900 by 800 and the geometry
    // above serves to place it.
    setFixedSize(900, 800);
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });

    QMenu *file_menu = menuBar()->addMenu(QStringLiteral("File"));
    file_menu->addAction(QStringLiteral("Save to TXT"), this, &NoteApp::save_to_txt);
    file_menu->addAction(QStringLiteral("Backup"), this, &NoteApp::backup_notes);
    file_menu->addAction(QStringLiteral("Restore"), this, &NoteApp::restore_notes);
    QMenu *help_menu = menuBar()->addMenu(QStringLiteral("Help"));
    help_menu->addAction(QStringLiteral("Help"), this, &NoteApp::open_jotwell_help);
    help_menu->addAction(QStringLiteral("About"), this, &NoteApp::show_about_dialog);
    open_menus_by_f10(menuBar());

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    title_input = new QLineEdit(central);
    title_input->setObjectName(QStringLiteral("title_input"));
    name_for_screen_reader(title_input, QStringLiteral("Title"));
    title_input->setPlaceholderText(QStringLiteral("Enter note title..."));
    layout->addWidget(title_input);
    content_input = new QTextEdit(central);
    content_input->setObjectName(QStringLiteral("content_input"));
    // Tab leaves the note for the buttons below it: a keyboard user would otherwise be caught in
    // it.
    content_input->setTabChangesFocus(true);
    name_for_screen_reader(content_input, QStringLiteral("Note"));
    content_input->setAcceptRichText(false);
    content_input->setPlaceholderText(QStringLiteral("Enter note content..."));
    layout->addWidget(content_input);

    auto *row = new QHBoxLayout;
    add_button = named_button(central, QStringLiteral("Add Note"), QStringLiteral("add_button"));
    update_button =
        named_button(central, QStringLiteral("Update Note"), QStringLiteral("update_button"));
    // No note is active yet, so there is nothing to update. make_active and reset_buttons keep
    // exactly one of the Add and Update buttons enabled from here on.
    update_button->setEnabled(false);
    QPushButton *delete_all = named_button(central, QStringLiteral("Delete All Notes"),
                                           QStringLiteral("delete_all_button"));
    // Both size buttons share one object name, so a single style rule can reach the two of them.
    QPushButton *smaller =
        named_button(central, QStringLiteral("A-"), QStringLiteral("fontSizeButton"));
    QPushButton *larger =
        named_button(central, QStringLiteral("A+"), QStringLiteral("fontSizeButton"));
    smaller->setFixedWidth(40);
    larger->setFixedWidth(40);
    view_button = named_button(central, QStringLiteral("Grid View"), QStringLiteral("view_button"));
    for (QPushButton *b : {add_button, update_button, delete_all, smaller, larger, view_button})
        row->addWidget(b);
    layout->addLayout(row);

    scroll_area = new QScrollArea(central);
    scroll_area->setObjectName(QStringLiteral("notes_scroll_area"));
    name_for_screen_reader(scroll_area, QStringLiteral("Notes"));
    scroll_area->setWidgetResizable(true);
    // Created without a parent because the scroll area takes ownership in setWidget below.
    list_widget = new QListWidget;
    list_widget->setObjectName(QStringLiteral("notes_list"));
    name_for_screen_reader(list_widget, QStringLiteral("Notes list"), QStringLiteral("Choose a note to open it"));
    // The scroll area holds one widget at a time, so the grid starts as a hidden child of the
    // window and toggle_view swaps it in.
    grid = new NoteGridView(this);
    grid->setObjectName(QStringLiteral("notes_grid"));
    grid->setAccessibleName(QStringLiteral("Notes"));
    grid->hide();
    scroll_area->setWidget(list_widget);
    layout->addWidget(scroll_area, 1);

    auto *search_row = new QHBoxLayout;
    search_input = new QLineEdit(central);
    search_input->setObjectName(QStringLiteral("search_input"));
    name_for_screen_reader(search_input, QStringLiteral("Search notes"));
    search_input->setPlaceholderText(QStringLiteral("Search notes..."));
    QPushButton *search =
        named_button(central, QStringLiteral("Search"), QStringLiteral("search_button"));
    search_row->addWidget(search_input);
    search_row->addWidget(search);
    layout->addLayout(search_row);
    setCentralWidget(central);

    connect(add_button, &QPushButton::clicked, this, &NoteApp::add_note);
    connect(update_button, &QPushButton::clicked, this, &NoteApp::update_note);
    connect(delete_all, &QPushButton::clicked, this, &NoteApp::delete_all_notes);
    connect(smaller, &QPushButton::clicked, this, &NoteApp::decrease_font_size);
    connect(larger, &QPushButton::clicked, this, &NoteApp::increase_font_size);
    connect(view_button, &QPushButton::clicked, this, &NoteApp::toggle_view);
    connect(search, &QPushButton::clicked, this, &NoteApp::search_notes);
    // The row is passed on, not the item's text, since two notes may read the same.
    connect(list_widget, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { edit_note_from_list(list_widget->row(item)); });
    connect(grid, &NoteGridView::card_pressed, this, &NoteApp::edit_note_from_grid);

    // The view mode is still List here, so this first drawing does not need the theme key that
    // apply_theme sets two lines below.
    display_notes();
    update_content_font();
    apply_theme(current_theme_key());
}

// Appends the notes that were read and remembers them as the file's state. A corrupt file is
// reported on the console only, and whatever notes came with it are still taken.
void NoteApp::load_notes(const NotesFile &file)
{
    if (file.status == UserFileStatus::Corrupt)
        console_line(QStringLiteral("Failed to parse XML file."));
    note_list.insert(note_list.end(), file.notes.begin(), file.notes.end());
    file_notes = file.notes;
}

// Writes the list together with the last known file state, which is what lets notes appended by
// other windows be told from notes deleted here. Returns whether the store reported success; the
// user has been told of a failure by then.
bool NoteApp::save_notes()
{
    // The save can bring in notes from other windows, so a changed count means `shown` no longer
    // covers the list and the view is drawn again. With an unchanged count the view stays as it
    // is.
    const std::size_t before = note_list.size();
    const StoreResult result = save_notes_file(note_list, file_notes);
    if (note_list.size() != before)
        display_notes();
    return report_store_result(this, result);
}

// Rebuilds `shown` and draws the current view from it. The positions given must be valid in
// `note_list`, as they are used without a check.
void NoteApp::display_notes(const std::vector<qsizetype> &filtered)
{
    shown = filtered;
    // An empty filter means all notes: with three notes `shown` becomes 0, 1, 2. Calling this
    // without an argument is thus how the other methods drop a search.
    if (shown.empty())
        for (qsizetype i = 0; i < qsizetype(note_list.size()); ++i)
            shown.push_back(i);

    // Only the view on screen is filled. The other one may hold old rows, which is why toggle_view
    // draws again after switching.
    if (view_mode == ViewMode::List) {
        list_widget->clear();
        for (qsizetype index : shown)
            list_widget->addItem(note_list_row(note_list[std::size_t(index)]));
        return;
    }
    display_grid();
}

// Relies on display_notes having set `shown`, and on `theme_key` for the colours. Card n gets the
// text of note `shown[n]`, the order edit_note_from_grid counts on.
void NoteApp::display_grid()
{
    const Theme theme = theme_manager().get_theme_colors(theme_key);
    grid->painter()->set_colours({QColor::fromString(or_default(theme.button_bg, "#3d4a5a")),
                                  QColor::fromString(or_default(theme.button_fg, "white")),
                                  QColor::fromString(or_default(theme.border_color, "#4a5568"))});
    std::vector<NoteCardText> texts;
    texts.reserve(shown.size());
    for (const qsizetype index : shown) {
        const Note &note = note_list[std::size_t(index)];
        // Cards carry shortened copies for display; opening one reads the full text from
        // `note_list`, so nothing is lost by the cut.
        texts.push_back({shortened(note.title, 30), shortened(note.content, 80)});
    }
    // A new set of cards repaints the grid, in the colours just set.
    grid->cards()->set_cards(std::move(texts));
}

// Takes a position in `note_list`, not a row of the view, and the caller must have checked it.
// Text typed in the fields but not yet added is replaced.
void NoteApp::make_active(qsizetype index)
{
    active = index;
    const Note &note = note_list[std::size_t(index)];
    title_input->setText(note.title);
    content_input->setPlainText(note.content);
    update_button->setEnabled(true);
    // With Add off, an opened note cannot be stored a second time by mistake while it is being
    // edited.
    add_button->setEnabled(false);
}

// Maps the row through `shown`, so it works under a search too: if `shown` is 2, 5, row 1 opens
// note 5. Row -1, which the list gives for an unknown item, is ignored.
void NoteApp::edit_note_from_list(int row)
{
    if (row >= 0 && row < int(shown.size()))
        make_active(shown[std::size_t(row)]);
}

void NoteApp::edit_note_from_grid(int position)
{
    if (position >= 0 && position < int(shown.size()))
        make_active(shown[std::size_t(position)]);
}

// Checks the title first and stops at the first gap, so the user gets one warning at a time.
// Trimming comes before the checks: a title of blanks alone counts as missing.
std::optional<std::pair<QString, QString>> NoteApp::fields()
{
    const QString title = title_input->text().trimmed();
    const QString content = content_input->toPlainText().trimmed();
    if (title.isEmpty()) {
        dialogs().warning(this, QStringLiteral("Warning"),
                          QStringLiteral("Please enter a title for the note."));
        return std::nullopt;
    }
    if (content.isEmpty()) {
        dialogs().warning(this, QStringLiteral("Warning"),
                          QStringLiteral("Please enter the content of the note."));
        return std::nullopt;
    }
    return std::pair{title, content};
}

// The note joins the list in memory first and is then written. It is not taken out again here when
// the save fails, and the fields are already cleared by that time.
void NoteApp::add_note()
{
    const auto values = fields();
    if (!values)
        return;
    note_list.push_back({values->first, values->second, QDateTime::currentDateTime()});
    display_notes();
    clear_input_fields();
    save_notes();
}

// Changes the active note in place, so it keeps its position and its other data. Empty fields end
// the call early with the note still active, so the user can correct them and press again.
void NoteApp::update_note()
{
    const auto values = fields();
    if (!values)
        return;
    // Nothing is active once the list was emptied: there is no note to change.
    if (!active || *active >= qsizetype(note_list.size())) {
        reset_buttons();
        return;
    }
    // This reference must not be used after save_notes, which may grow the list and move its notes
    // in memory.
    Note &note = note_list[std::size_t(*active)];
    note.title = values->first;
    note.content = values->second;
    display_notes();
    // The result is kept so that the message of success appears only after a real write; the
    // fields and buttons are reset either way.
    const bool saved = save_notes();
    clear_input_fields();
    reset_buttons();
    if (saved)
        dialogs().information(this, QStringLiteral("Note updated!"),
                              QStringLiteral("Note has been updated."));
}

// Asks for a typed word, since the deletion is written at once and this window offers no undo.
void NoteApp::delete_all_notes()
{
    if (note_list.empty())
        return;
    const std::optional<QString> typed =
        dialogs().get_text(this, QStringLiteral("Delete All Notes"),
                           QStringLiteral("Type DELETE to remove all notes:"));
    if (!typed)
        return;
    // Blanks around the word and its case do not matter: " delete " passes, while an empty answer
    // cancels.
    if (typed->trimmed().toUpper() != QStringLiteral("DELETE")) {
        dialogs().information(this, QStringLiteral("Cancelled"),
                              QStringLiteral("Delete all notes cancelled."));
        return;
    }
    note_list.clear();
    // The deleted notes are gone: none may stay active for a later "Update Note".
    active.reset();
    reset_buttons();
    // Drawn before the save, so the view is empty at once. If the save takes in notes from another
    // window, save_notes sees the count rise from 0 and draws them.
    display_notes();
    save_notes();
}

void NoteApp::search_notes()
{
    // The namespace is spelled out because this method hides the free function of the same name.
    // Its result is a list of positions, and an empty one makes display_notes show every note.
    display_notes(orvane::search_notes(note_list, search_input->text()));
}

void NoteApp::toggle_view()
{
    if (view_mode == ViewMode::List) {
        view_mode = ViewMode::Grid;
        view_button->setText(QStringLiteral("List View"));
        // Emptied before it leaves: each change of parent lays every row out again, and the
        // list is filled anew when it comes back.
        list_widget->clear();
        list_widget->hide();
        // Must come before setWidget, which deletes the widget the scroll area still holds. Taking
        // the list out keeps it alive for the way back.
        scroll_area->takeWidget();
        // takeWidget leaves the list without a parent, so the window adopts it and will delete it
        // in the end.
        list_widget->setParent(this);
        list_widget->hide();
        scroll_area->setWidget(grid);
        grid->show();
    } else {
        view_mode = ViewMode::List;
        view_button->setText(QStringLiteral("Grid View"));
        grid->hide();
        scroll_area->takeWidget();
        grid->setParent(this);
        grid->hide();
        scroll_area->setWidget(list_widget);
        // A change of parent hides a widget, so it has to be shown again explicitly.
        list_widget->show();
    }
    // Fills the view just brought in; this also ends a search, as no filter is passed.
    display_notes();
}

void NoteApp::decrease_font_size()
{
    // Stops at 8 points, and the increase below at 24; from the initial 12 that is four steps down
    // and twelve up.
    content_font_size = std::max(8, content_font_size - 1);
    update_content_font();
}

void NoteApp::increase_font_size()
{
    content_font_size = std::min(24, content_font_size + 1);
    update_content_font();
}

void NoteApp::update_content_font()
{
    // The window's style sheet sets every editor's font; a rule of the editor's own wins over it.
    content_input->setStyleSheet(
        QStringLiteral("QTextEdit { font-family: 'Roboto Condensed'; font-size: %1pt; }")
            .arg(content_font_size));
}

void NoteApp::clear_input_fields()
{
    title_input->clear();
    content_input->clear();
}

// Goes back to adding. It touches the buttons only, so callers deal with `active` and the fields
// themselves.
void NoteApp::reset_buttons()
{
    add_button->setEnabled(true);
    update_button->setEnabled(false);
}

// Exports the whole `note_list`, including notes a search currently hides.
void NoteApp::save_to_txt()
{
    const QString path =
        dialogs().save_file_name(this, QStringLiteral("Save Notes"), QStringLiteral("notes.txt"),
                                 QStringLiteral("Text Files (*.txt)"));
    // No path means the dialog was dismissed, which is not an error and gets no message.
    if (path.isEmpty())
        return;
    // The call returns its error as text, and an empty text stands for success.
    const QString error = save_file_atomically(path, notes_text_export(note_list));
    if (error.isEmpty())
        dialogs().information(this, QStringLiteral("Success"),
                              QStringLiteral("Notes saved to ") + path);
    else
        dialogs().critical(this, QStringLiteral("Error"),
                           QStringLiteral("Failed to save notes: ") + error);
}

void NoteApp::backup_notes()
{
    dialogs().information(this, QStringLiteral("Backup"),
                          QStringLiteral("Backup feature not implemented yet."));
}

void NoteApp::restore_notes()
{
    dialogs().information(this, QStringLiteral("Restore"),
                          QStringLiteral("Restore feature not implemented yet."));
}

// An exception is turned into a message here so that it does not leave the slot and pass into Qt's
// event loop.
void NoteApp::open_jotwell_help()
{
    try {
        open_jotwell_help_window();
    } catch (const std::exception &error) {
        dialogs().critical(this, QStringLiteral("Error"),
                           QStringLiteral("Failed to open help: ") +
                               QString::fromUtf8(error.what()));
    }
}

void NoteApp::show_about_dialog()
{
    show_jotwell_about(nullptr);
}

void NoteApp::apply_theme(const QString &key)
{
    // Stored before the redraw below, because display_grid looks its colours up by this key.
    theme_key = key;
    apply_tool_theme(this, key, {.record_rules = true});
    update_content_font();
    // Grid cards are painted with colours handed over by display_grid, so a new style sheet alone
    // would leave them in the old ones.
    if (view_mode == ViewMode::Grid)
        display_notes();
}

} // namespace orvane
