#pragma once

#include "platform/tool_context.h"
#include "platform/window/text_view_actions.h"
#include "reference/dictionary_entries.h"
#include "reference/named_entries.h"
#include "scripture/bible_reference.h"

#include <QHash>
#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QTextEdit;

namespace orvane {

// The dictionary: the headwords of bible_dictionary.xml and, for the one clicked, its definition
// and twenty KJV verses that mention it, worked out at its first showing and kept.
class BibleDictionary : public QWidget
{
    Q_OBJECT

public:
    struct Entry
    {
        QString definition;
        QString verse;                               // the raw "verse" attribute
        std::optional<std::vector<VerseLine>> lines; // none until first shown
    };

    // What the window is built on, read before it is: the data file and KJV.json.
    struct Sources
    {
        NamedEntryFile entries;
        SharedVerseList kjv;
        bool verses_missing = false; // KJV.json holds no "verses"
    };
    // Nothing when either file is missing or malformed, or an entry lacks its text: the window
    // does not open then.
    static std::optional<Sources> read_sources();

    BibleDictionary(const ToolContext &context, const Sources &sources);
    ~BibleDictionary() override;

    void search_term_changed(const QString &text);
    void perform_search();
    void sort_terms(const QString &choice);
    void list_click(QListWidgetItem *item);
    void perform_list_click(const QString &headword);
    void apply_theme(const QString &theme_key);

    void show_context_menu(const QPoint &position) { actions->show_context_menu(position); }
    void copy_text() { actions->copy_text(); }
    void highlight_text() { actions->highlight_text(); }
    void append_note(const QString &text) { actions->append_note(text); }
    void read_aloud() { actions->read_aloud(); }
    void save_to_txt() { actions->save_to_txt(); }
    void increase_font_size() { actions->increase_font_size(); }
    void decrease_font_size() { actions->decrease_font_size(); }
    void change_color_theme(const QString &name) { actions->change_color_theme(name); }
    void update_font_button_styles(const QString &key) { actions->update_font_button_styles(key); }

    const QHash<QString, Entry> &word_data() const { return words; }
    TextViewActions &text_actions() { return *actions; }

private:
    void setup_ui();
    void index_data(const Sources &sources);
    void fill_list(const QStringList &headwords);
    QStringList listed() const;

    QStringList file_order;  // every "word" of the file, duplicates included
    QStringList first_order; // each headword once, first occurrence first
    QHash<QString, Entry> words;
    SharedVerseList json_data;
    bool verses_missing = false; // KJV.json holds no "verses"
    ColorSet view_colors;        // what the view is drawn on now, for the headings' colour

    TextViewActions *actions = nullptr;
    QFrame *banner = nullptr;
    QLineEdit *search_input = nullptr;
    QPushButton *search_button = nullptr;
    QComboBox *sort_combo = nullptr;
    QPushButton *save_button = nullptr;
    QSplitter *splitter = nullptr;
    QListWidget *word_list = nullptr;
    QTextEdit *text_view = nullptr;
};

// The registry's factory: nullptr when the window does not open.
QWidget *open_bible_dictionary(const ToolContext &context);

} // namespace orvane
