/*
 * Puts a list of titles beside a text view, with search and sort over the list. The window keeps
 * the entries and the choice of article to itself, and passes colour, note, speech, copy and save
 * commands straight on to `actions`. The forwarding methods do not check that pointer, which
 * setup_ui() sets during construction.
 */
#pragma once

#include "platform/tool_context.h"
#include "platform/window/text_view_actions.h"
#include "reference/named_entries.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTextEdit;

namespace orvane {

// The trivia reader: the titles of trivias.xml and the article of the title selected.
class TriviaGUI : public QWidget
{
    Q_OBJECT

public:
    // `file` is trivias.xml, read whole before the window is built.
    TriviaGUI(const ToolContext &context, const NamedEntryFile &file);
    ~TriviaGUI() override;

    void search_trivia();
    void sort_trivia();
    void show_trivia();
    void display_trivia(const QString &title, const QString &text);
    void apply_theme(const QString &theme_key);

    void change_color_theme(const QString &name) { actions->change_color_theme(name); }
    void show_context_menu(const QPoint &position) { actions->show_context_menu(position); }
    void copy_text() { actions->copy_text(); }
    void read_aloud() { actions->read_aloud(); }
    void highlight_text() { actions->highlight_text(); }
    void append_note(const QString &text) { actions->append_note(text); }
    void save_to_txt() { actions->save_to_txt(); }

    const NamedEntryIndex &trivia_data() const { return articles; }
    TextViewActions &text_actions() { return *actions; }

private:
    void setup_ui();
    void load_trivia(const NamedEntryFile &file);
    // Replaces the rows without emitting the list's signals, so the article on show stays.
    void fill_list(const QStringList &titles);

    // Set by load_trivia(): `names` feeds search and sort, `by_name` finds the article of a
    // selected title.
    NamedEntryIndex articles;

    TextViewActions *actions = nullptr;
    // The widgets end up as children of the window through its layout or the splitter, so Qt
    // deletes them with it.
    QFrame *banner = nullptr;
    QComboBox *sort_combo = nullptr;
    QLineEdit *search_input = nullptr;
    QPushButton *search_button = nullptr;
    QSplitter *splitter = nullptr;
    QListWidget *title_list = nullptr;
    QTextEdit *text_view = nullptr;
};

QWidget *open_trivia(const ToolContext &context);

} // namespace orvane
