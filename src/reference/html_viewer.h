#pragma once

#include "platform/tool_context.h"
#include "platform/window/text_view_actions.h"

#include "reference/commentary_pages.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTreeWidget;

namespace orvane {

// The commentary viewer: the "*.htm" pages of the application directory by name, and the text
// of the chosen page. When other commentaries are installed beside Matthew Henry's, a choice of
// commentary lists the pages of the one chosen instead.
class HTMLViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HTMLViewer(const ToolContext &context);
    ~HTMLViewer() override;

    QString get_preferences_path() const;
    void load_preferences();
    void populate_tree();
    void load_selected_html();
    QString parse_html(const QString &html) const;
    void search_entries();
    void search_entry_changed(const QString &text);
    void sort_tree(const QString &choice);
    void show_error(const QString &message);
    void apply_theme(const QString &theme_key = {});
    // Shows the commentary at `index` of commentaries(), the page of the entry shown last when
    // it has one.
    void choose_commentary(int index);
    const QList<CommentaryChoice> &commentaries() const { return choices; }

    void change_color_theme(const QString &name) { actions->change_color_theme(name); }
    void update_font_button_styles(const QString &key) { actions->update_font_button_styles(key); }
    void show_context_menu(const QPoint &position) { actions->show_context_menu(position); }
    void copy_text() { actions->copy_text(); }
    void read_aloud() { actions->read_aloud(); }
    void highlight_text() { actions->highlight_text(); }
    void append_note(const QString &text) { actions->append_note(text); }
    void save_to_txt() { actions->save_to_txt(); }
    void increase_font_size() { actions->increase_font_size(); }
    void decrease_font_size() { actions->decrease_font_size(); }

    const QStringList &original_entries() const { return entries_at_start; }
    const QString &html_content() const { return shown_html; }
    TextViewActions &text_actions() { return *actions; }

private:
    void setup_ui();
    void fill_tree(const QStringList &entries);
    QStringList listed() const;
    QString pages_directory() const;

    QStringList entries_at_start;
    QString shown_html;
    QString shown_entry;
    QList<CommentaryChoice> choices;
    int chosen = 0;
    int start_font_size = 14;

    TextViewActions *actions = nullptr;
    QLineEdit *search_input = nullptr;
    QComboBox *sort_combo = nullptr;
    QComboBox *commentary_combo = nullptr;
    QTreeWidget *entry_tree = nullptr;
    QTextEdit *text_view = nullptr;
};

QWidget *open_html_viewer(const ToolContext &context);

} // namespace orvane
