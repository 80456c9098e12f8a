#pragma once

#include "platform/tool_context.h"
#include "records/bookmark_list.h"

#include <QDateTime>
#include <QDialog>
#include <QMainWindow>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace orvane {

// The dialog that asks for a bookmark's reference, tags and note.
class BookmarkDialog : public QDialog
{
    Q_OBJECT

public:
    struct Data
    {
        QString reference;
        QString tags;
        QString note;
    };

    explicit BookmarkDialog(QWidget *parent, const Bookmark *bookmark = nullptr);

    // The three fields with surrounding white space removed.
    Data get_data() const;

private:
    QLineEdit *reference_input;
    QLineEdit *tags_input;
    QPlainTextEdit *note_input;
};

// The Bookmark Manager: lists bookmarks.json with a filter, adds, edits and deletes bookmarks,
// previews the verse in the KJV and opens a bookmark in the reader. Every change is made on the
// file as it is at that moment, so bookmarks other windows added meanwhile are kept.
class BookmarkManager : public QMainWindow
{
    Q_OBJECT

public:
    explicit BookmarkManager(const ToolContext &context);

    void load_bookmarks();
    void refresh_list();
    void add_bookmark();
    void edit_bookmark();
    void delete_bookmark();
    void delete_all_bookmarks();
    void open_selected_reference();
    void update_preview();
    void apply_theme(const QString &theme_key);

    const std::vector<Bookmark> &bookmarks() const { return list.bookmarks(); }

protected:
    void changeEvent(QEvent *event) override;

private:
    // Applies `change` to the file as it is now and takes the result as the manager's copy.
    void save_bookmarks(const std::function<int(std::vector<Bookmark> &)> &change);
    // Reads the file again when it changed since the last read (another window wrote it).
    void reload_if_changed();
    const Bookmark *current_bookmark() const;
    std::optional<BookmarkDialog::Data> ask(const Bookmark *bookmark);

    OpenReferenceCallback open_reference_callback;
    QString data_path;
    BookmarkList list;
    QDateTime read_stamp;
    qint64 read_size = -1;

    QLineEdit *search_input;
    QListWidget *bookmark_list;
    QTextEdit *preview;
};

} // namespace orvane
