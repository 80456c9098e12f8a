#pragma once

#include "platform/tool_context.h"
#include "platform/window/text_view_actions.h"
#include "reference/bookmark_context_actions.h"
#include "scripture/bible_reference.h"

#include <QModelIndex>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTextEdit;
class QTreeView;

namespace orvane {

// The topical Bible: a tree of topics (bible_topical.xml, or a built-in tree of five categories)
// and, for the topic clicked, the verses of the chosen version that mention it or a related word.
class BibleTopical : public QWidget
{
    Q_OBJECT

public:
    // `verses` are those of the version the selector starts on, read before the window is built.
    BibleTopical(const ToolContext &context, SharedVerseList verses);
    ~BibleTopical() override;

    // Loads the version's verses ("verses" shape only). False when it cannot be read: the
    // loaded verses stay.
    bool load_version(const QString &version);
    void on_version_change(const QString &version);
    void load_topics();
    void create_default_topics();
    void on_tree_select(const QModelIndex &index);
    void search_verses_for_topic(const QString &topic);
    QStringList get_topic_keywords(const QString &lower_topic) const;
    void search_topics();
    void change_theme_from_combo(const QString &display_name);
    void apply_theme(const QString &theme_key);
    QString format_verse_html(const QString &reference,
                              const QString &text,
                              int body_size,
                              const QSet<QString> &bookmarks) const;
    // Shows the window, raises it and gives it the focus.
    void show();

    void increase_font_size() { actions->increase_font_size(); }
    void decrease_font_size() { actions->decrease_font_size(); }
    void update_font_size();
    void show_text_context_menu(const QPoint &position);
    void add_selection_to_notes() { actions->highlight_text(); }
    void append_note(const QString &text) { actions->append_note(text); }
    void update_font_button_styles(const QString &key) { actions->update_font_button_styles(key); }
    void save_to_txt() { actions->save_to_txt(); }

    QSet<QString> get_bookmark_refs() const;
    void add_selection_to_bookmarks() { bookmark_menu->add_selection_to_bookmarks(); }
    void remove_selection_from_bookmarks() { bookmark_menu->remove_selection_from_bookmarks(); }

    const std::optional<QString> &current_topic() const { return shown_topic; }
    int font_size() const { return actions->font_size; }
    TextViewActions &text_actions() { return *actions; }

private:
    void setup_ui();
    void redraw_current_topic();

    SharedVerseList bible_data;
    std::shared_ptr<const std::vector<QString>> lowered;
    std::optional<QString> shown_topic;
    std::unique_ptr<BookmarkContextMenu> bookmark_menu;

    TextViewActions *actions = nullptr;
    QComboBox *version_combo = nullptr;
    QComboBox *theme_combo = nullptr;
    QLineEdit *search_input = nullptr;
    QPushButton *search_button = nullptr;
    QTreeView *topic_tree = nullptr;
    QStandardItemModel *topic_model = nullptr;
    QTextEdit *text_view = nullptr;
};

// The registry's factory: nullptr (the window does not open) when KJV cannot be loaded.
QWidget *open_topical_bible(const ToolContext &context);

} // namespace orvane
