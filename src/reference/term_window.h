#pragma once

#include "platform/window/text_view_actions.h"
#include "reference/bookmark_context_actions.h"
#include "reference/verse_block_html.h"
#include "scripture/bible_reference.h"
#include "scripture/load_result.h"

#include <QSet>
#include <QStringList>
#include <QWidget>

#include <optional>

class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTextEdit;

namespace orvane {

// A list of terms beside the verses of a version holding the selected term as a whole word (at
// most twenty): the concordance and the subject index. A kind of window fills in what differs
// through its Kind; everything else, the shared text actions and the reader's bookmark actions
// included, lives here once.
class TermVersesWindow : public QWidget
{
    Q_OBJECT

public:
    // What differs between the windows built on this one.
    struct Kind
    {
        QString title;
        QString banner;
        QString data_file;
        QStringList versions;
        QString preselected_version;
        // Shown when the data file gives no term; none: an empty list.
        QStringList built_in_terms;
        // The list is filled while the widgets are built, before selection is connected, instead
        // of after the first theme application.
        bool fill_while_building = false;
        // The search field takes the theme's input colours.
        bool style_search_field = true;
        // The heading above the verses and one verse block, as rich text.
        std::function<QString(const QString &term, const QString &family, int size)> title_html;
        std::function<QString(const QString &reference,
                              const QString &text,
                              int heading_size,
                              int body_size,
                              const QSet<QString> &bookmarks,
                              const QString &family)>
            verse_block_html;
    };

    explicit TermVersesWindow(Kind kind, QWidget *parent = nullptr);
    ~TermVersesWindow() override;

    // The terms of the data file in document order; empty when it is missing. None when it
    // cannot be read or is not well-formed: the list is then left as it was.
    std::optional<QStringList> fetch_terms() const;
    // False when the data file is present but not well-formed or unreadable: the window does not
    // open then.
    static bool data_file_usable(const Kind &kind);
    // The verses of `version`, read afresh (unchanged files come from the version cache). A file
    // that is missing or of neither shape gives an empty list; one that is not JSON an error.
    LoadResult<SharedVerseList> fetch_bible(const QString &version) const;
    void load_initial_data();
    void update_results();
    void sort_terms(const QString &choice);
    void search_terms();
    QString format_verse_html(const QString &reference,
                              const QString &text,
                              int heading_size,
                              int body_size,
                              const QSet<QString> &bookmarks) const;
    void apply_theme(const QString &theme_key);
    QSet<QString> get_bookmark_refs() const;

    // Text actions (shared with the other reference windows).
    void show_context_menu(const QPoint &position);
    void copy_text() { actions->copy_text(); }
    void highlight_text() { actions->highlight_text(); }
    void append_note(const QString &text) { actions->append_note(text); }
    void read_aloud() { actions->read_aloud(); }
    void show_menu() { actions->show_menu(); }
    void save_to_txt() { actions->save_to_txt(); }
    void increase_font_size() { actions->increase_font_size(); }
    void decrease_font_size() { actions->decrease_font_size(); }
    void change_color_theme(const QString &name) { actions->change_color_theme(name); }
    void update_font_button_styles(const QString &key) { actions->update_font_button_styles(key); }

    // The reader's bookmark actions over the view.
    void add_selection_to_bookmarks() { bookmark_menu->add_selection_to_bookmarks(); }
    void remove_selection_from_bookmarks() { bookmark_menu->remove_selection_from_bookmarks(); }

    TextViewActions &text_actions() { return *actions; }
    int font_size() const { return actions->font_size; }
    QString font_family() const { return actions->font_family; }
    const QStringList &versions() const { return kind.versions; }
    const QStringList &context_refs() const { return bookmark_menu->captured(); }

private:
    void setup_ui();
    void fill_terms(const QStringList &terms);

    Kind kind;
    TextViewActions *actions = nullptr;
    std::unique_ptr<BookmarkContextMenu> bookmark_menu;

    QFrame *banner = nullptr;
    QFrame *bar = nullptr;
    QComboBox *version_combo = nullptr;
    QComboBox *sort_combo = nullptr;
    QLineEdit *search_input = nullptr;
    QPushButton *search_button = nullptr;
    QListWidget *term_list = nullptr;
    QTextEdit *results = nullptr;
};

} // namespace orvane
