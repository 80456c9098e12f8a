#pragma once

#include "platform/entry_target.h"
#include "platform/tool_context.h"
#include "platform/window/text_view_actions.h"
#include "reference/lexicon_data.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <random>
#include <vector>

class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace orvane {

// A Strong's lexicon: a list of entries by number and transliteration beside the entry view,
// with a search, a sort by number, the program's theme and the shared text actions. The Greek
// and the Hebrew window fill in what differs through their Kind and the hooks below.
class LexiconWindow : public QWidget, public EntryTarget
{
    Q_OBJECT
    Q_INTERFACES(orvane::EntryTarget)

public:
    struct Kind
    {
        QString title;
        QString banner;
        QString search_placeholder;
        QString search_tip;
        QString view_name;        // object name of the entry view
        QString list_font_family; // empty: the window's family
        // The Greek window applies its theme before it fills the list, the Hebrew one after.
        bool theme_before_filling = true;
    };

    ~LexiconWindow() override;

    void on_listbox_select();
    void search_entries();
    void sort_list(const QString &choice);
    void change_theme_from_combo(const QString &display_name);
    void apply_theme(const QString &theme_key);
    void increase_font_size() { actions->increase_font_size(); }
    void decrease_font_size() { actions->decrease_font_size(); }
    void show_menu() { actions->show_menu(); }
    void save_to_txt() { actions->save_to_txt(); }
    void show_context_menu(const QPoint &position) { actions->show_context_menu(position); }
    void copy_text() { actions->copy_text(); }
    void read_aloud() { actions->read_aloud(); }
    void add_selection_to_notes() { actions->highlight_text(); }

    // Selects and shows the entry of a number ("H430", "g0026"), the whole list back first when
    // a search left it out.
    bool show_entry(const QString &number) override;
    // The reader's search by the shown entry's number ("Verses with this number").
    void show_verses();

    TextViewActions &text_actions() { return *actions; }
    // The labels the list shows, in order.
    QStringList shown_labels() const;
    // Tests make the random order repeatable.
    void seed_random(unsigned seed) { random.seed(seed); }

protected:
    LexiconWindow(Kind kind, const ToolContext &context);

    // The window's part of construction, after the widgets: fills the list (parse_xml or
    // load_data) and applies the first theme in the order the kind says.
    void finish_construction();

    // The labels as loading lists them, the labels matching a search, all the labels sorted,
    // and one entry's lines; the labels given to `entry_lines` are always the map's.
    virtual QStringList loaded_labels() const = 0;
    virtual QStringList search(const QString &text) const = 0;
    // The labels a sort works on: all of them (Greek) or those shown (Hebrew).
    virtual QStringList labels_to_sort() const = 0;
    virtual std::vector<EntryLine> entry_lines(const QString &label) const = 0;
    // The label of a number's entry, or empty.
    virtual QString label_of(const StrongsNumber &number) const = 0;

    void fill_list(const QStringList &labels);
    // Shows a label's entry and offers the verses of its number.
    void show_label(const QString &label);
    void show_lines(const std::vector<EntryLine> &lines);

    QTextEdit *view = nullptr;
    QListWidget *entry_list = nullptr;

private:
    void setup_ui();

    Kind kind;
    TextViewActions *actions = nullptr;
    QFrame *banner = nullptr;
    QFrame *bar = nullptr;
    QLineEdit *search_input = nullptr;
    QPushButton *search_button = nullptr;
    QPushButton *verses_button = nullptr;
    std::function<void(const QString &number)> show_strongs_verses;
    std::optional<StrongsNumber> shown_number; // of the entry shown, if its label has one
    QComboBox *sort_combo = nullptr;
    QComboBox *theme_combo = nullptr;
    std::mt19937 random{std::random_device{}()};
};

// The Strong's Greek dictionary, bible_strongsgreek.xml.
class StrongsGreek : public LexiconWindow
{
    Q_OBJECT

public:
    StrongsGreek(const ToolContext &context, GreekLexicon lexicon);

    // Fills the list from the lexicon read at opening, in file order.
    void parse_xml();

protected:
    QStringList loaded_labels() const override { return lexicon.loaded_labels(); }
    QStringList search(const QString &text) const override { return lexicon.search(text); }
    QStringList labels_to_sort() const override { return lexicon.entries().labels(); }
    std::vector<EntryLine> entry_lines(const QString &label) const override;
    QString label_of(const StrongsNumber &number) const override;

private:
    GreekLexicon lexicon;
};

// The Strong's Hebrew dictionary, bible_strongshebrew.xml.
class BibleApp : public LexiconWindow
{
    Q_OBJECT

public:
    BibleApp(const ToolContext &context, HebrewLexicon lexicon);

    void load_data();
    void on_select() { on_listbox_select(); }
    void search_keywords() { search_entries(); }

protected:
    QStringList loaded_labels() const override { return lexicon.loaded_labels(); }
    QStringList search(const QString &text) const override { return lexicon.search(text); }
    QStringList labels_to_sort() const override { return shown_labels(); }
    std::vector<EntryLine> entry_lines(const QString &label) const override;
    QString label_of(const StrongsNumber &number) const override;

private:
    HebrewLexicon lexicon;
};

// The windows as the reader opens them: nullptr, and nothing shown, when the lexicon's file is
// missing or cannot be read.
QWidget *open_strongs_greek(const ToolContext &context);
QWidget *open_strongs_hebrew(const ToolContext &context);

} // namespace orvane
