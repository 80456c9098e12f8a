#pragma once

#include "platform/tool_context.h"
#include "scripture/bible_reference.h"
#include "tools/parallel_bible_core.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPoint;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvane {

class BookmarkContextMenu;
class TextViewActions;

// The same book, chapter or verse in two versions side by side. Each column is filled from its
// own version file, read again at every display (an unchanged file is not parsed again).
class ParallelBibleApp : public QWidget
{
    Q_OBJECT

public:
    // `kjv` builds the navigation tree.
    ParallelBibleApp(const ToolContext &context, const VerseList &kjv);
    ~ParallelBibleApp() override;

    int font_size() const;
    QString font_family() const;
    std::optional<ParallelPassage> current_passage() const { return current; }

    void on_tree_select(QTreeWidgetItem *item);
    void load_passage_for_book(const QString &book);
    void load_passage_for_chapter(const QString &book, int chapter);
    void load_passage_for_verse(const QString &book, int chapter, int verse);
    void on_version_change();
    void refresh_current_view();
    void search();
    void increase_font_size();
    void decrease_font_size();
    void change_theme_from_combo(const QString &display_name);
    void apply_theme(const QString &theme_key);
    void show_text_context_menu(QTextEdit *column, const QPoint &position);
    void add_bookmarks();
    void remove_bookmarks();

private:
    void setup_ui(const VerseList &kjv);
    void load_bible_tree(const VerseList &kjv);
    void show_passage(const ParallelPassage &passage);
    // The columns for a search typed as into the reader's search box; `report` shows its
    // warnings and the box of a search that found nothing.
    void show_search(const QString &text, bool report);
    struct ColumnsShown
    {
        bool read_any = false;   // a column's version was read
        bool any_verses = false; // a column shows a verse
    };
    using ColumnMaker = std::function<ParallelColumn(
        const VerseList &, const QString &version, const QSet<QString> &, const HighlightColors &)>;
    // Both versions loaded, each column filled by `make`. A version that is not installed says so
    // in its column; one whose file cannot be read leaves both columns empty.
    ColumnsShown fill_columns(const ColumnMaker &make, bool scroll_always);
    void apply_text_size();
    // What the columns draw of the study text now.
    ParallelStudyText study_text() const;

    QComboBox *version1_combo = nullptr;
    QComboBox *version2_combo = nullptr;
    QLineEdit *search_input = nullptr;
    QCheckBox *strongs_check = nullptr;
    // "Study Text": one checkable entry per kind, opened as the reader's View menu is set.
    QToolButton *study_button = nullptr;
    QAction *words_of_jesus_action = nullptr;
    QAction *added_words_action = nullptr;
    QAction *divine_name_action = nullptr;
    QAction *psalm_titles_action = nullptr;
    QAction *notes_action = nullptr;
    QComboBox *theme_combo = nullptr;
    QTreeWidget *tree = nullptr;
    QTextEdit *text1 = nullptr;
    QTextEdit *text2 = nullptr;
    // One set of text actions per column; the first one's size buttons serve both.
    std::unique_ptr<TextViewActions> actions1;
    std::unique_ptr<TextViewActions> actions2;
    std::unique_ptr<BookmarkContextMenu> bookmark_menu;
    std::optional<ParallelPassage> current;
    // The search the columns show, shown again on a version, size or bookmark change; none while
    // they show a passage of the tree.
    std::optional<QString> shown_search;
};

// The module's entry: a new window over KJV.json, not yet shown; nullptr (and no message) when
// KJV.json is missing or not JSON.
QWidget *parallel_main(const ToolContext &context);

} // namespace orvane
