#pragma once

#include "platform/tool_context.h"
#include "records/notes_file.h"

#include <QMainWindow>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTextEdit;

namespace orvane {

class NoteGridView;

// Jotwell, the note-taking window over notes.xml: a list or grid of notes, fields to add and
// update them, delete all, search and export to a text file. It writes the whole list after each
// change, taking in the notes other windows appended meanwhile.
class NoteApp : public QMainWindow
{
    Q_OBJECT

public:
    // `file` is notes.xml as read before the window is built; the window does not open on a
    // file with a note it cannot read.
    NoteApp(const ToolContext &context, const NotesFile &file);

    void add_note();
    void update_note();
    void delete_all_notes();
    void search_notes();
    void toggle_view();
    void decrease_font_size();
    void increase_font_size();
    void edit_note_from_list(int row);
    void edit_note_from_grid(int position);
    void save_to_txt();
    void backup_notes();
    void restore_notes();
    void open_jotwell_help();
    void show_about_dialog();
    void apply_theme(const QString &theme_key);
    void display_notes(const std::vector<qsizetype> &filtered = {});

    const std::vector<Note> &notes() const { return note_list; }
    std::optional<qsizetype> active_note() const { return active; }
    int font_size() const { return content_font_size; }
    bool grid_mode() const { return view_mode == ViewMode::Grid; }
    NoteGridView *grid_view() const { return grid; }

private:
    enum class ViewMode { List, Grid };

    void load_notes(const NotesFile &file);
    bool save_notes();
    void clear_input_fields();
    void reset_buttons();
    void update_content_font();
    void make_active(qsizetype index);
    // The validated title and content, or none after the warning.
    std::optional<std::pair<QString, QString>> fields();
    void display_grid();

    std::vector<Note> note_list;
    std::vector<Note> file_notes; // what notes.xml held at the last read or write
    std::vector<qsizetype> shown; // the positions in `note_list` the view shows, in order
    std::optional<qsizetype> active;
    int content_font_size = 12;
    ViewMode view_mode = ViewMode::List;
    QString theme_key;

    QLineEdit *title_input;
    QTextEdit *content_input;
    QPushButton *add_button;
    QPushButton *update_button;
    QPushButton *view_button;
    QScrollArea *scroll_area;
    QListWidget *list_widget;
    NoteGridView *grid;
    QLineEdit *search_input;
};

} // namespace orvane
