/*
 * Shows the bookmarks of the user's file as a filtered list with a preview, and turns add, edit
 * and delete into changes of that file. A change is a function passed to save_bookmarks, which has
 * it applied to freshly read records, loads the manager's copy again and announces success to
 * other windows. In the other direction reload_if_changed compares the file's date and size with
 * those of the last read, on activation and on announcements. List entries carry indices into the
 * manager's copy, so load_bookmarks has to be followed by refresh_list.
 */
#include "records/widgets/bookmark_manager.h"

#include "common/app_paths.h"
#include "common/ui/dialogs.h"
#include "platform/window/record_styles.h"
#include "platform/window/tool_window.h"
#include "records/record_notifier.h"
#include "records/ui/store_report.h"
#include "records/widgets/named_button.h"
#include "scripture/bible_reference.h"
#include "themes/theme_manager.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace orvane {

// `bookmark` is read here to fill the fields, and no pointer to it is kept; without one they start
// empty.
BookmarkDialog::BookmarkDialog(QWidget *parent, const Bookmark *bookmark) : QDialog(parent)
{
    setObjectName(QStringLiteral("bookmark_dialog"));
    setWindowTitle(QStringLiteral("Bookmark"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Reference"), this));
    reference_input = new QLineEdit(this);
    reference_input->setObjectName(QStringLiteral("reference_input"));
    name_for_screen_reader(reference_input, QStringLiteral("Reference"));
    layout->addWidget(reference_input);
    layout->addWidget(new QLabel(QStringLiteral("Tags (comma separated)"), this));
    tags_input = new QLineEdit(this);
    tags_input->setObjectName(QStringLiteral("tags_input"));
    name_for_screen_reader(tags_input, QStringLiteral("Tags"));
    layout->addWidget(tags_input);
    layout->addWidget(new QLabel(QStringLiteral("Note"), this));
    note_input = new QPlainTextEdit(this);
    note_input->setObjectName(QStringLiteral("note_input"));
    name_for_screen_reader(note_input, QStringLiteral("Note"));
    layout->addWidget(note_input);
    auto *row = new QHBoxLayout;
    row->addStretch();
    QPushButton *save = named_button(this, QStringLiteral("Save"), QStringLiteral("save_button"));
    QPushButton *cancel =
        named_button(this, QStringLiteral("Cancel"), QStringLiteral("cancel_button"));
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(save);
    row->addWidget(cancel);
    layout->addLayout(row);
    if (bookmark) {
        reference_input->setText(bookmark->reference);
        tags_input->setText(bookmark->tags);
        note_input->setPlainText(bookmark->note);
    }
}

BookmarkDialog::Data BookmarkDialog::get_data() const
{
    return {reference_input->text().trimmed(), tags_input->text().trimmed(),
            note_input->toPlainText().trimmed()};
}

BookmarkManager::BookmarkManager(const ToolContext &context)
    : open_reference_callback(context.open_reference)
{
    setObjectName(QStringLiteral("bookmark_manager"));
    setWindowTitle(QStringLiteral("Bookmarks and Favorites"));
    setMinimumSize(800, 600);
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    search_input = new QLineEdit(central);
    search_input->setObjectName(QStringLiteral("search_input"));
    name_for_screen_reader(search_input, QStringLiteral("Search bookmarks"));
    search_input->setPlaceholderText(QStringLiteral("Search bookmarks"));
    layout->addWidget(search_input);
    bookmark_list = new QListWidget(central);
    bookmark_list->setObjectName(QStringLiteral("bookmark_list"));
    name_for_screen_reader(bookmark_list, QStringLiteral("Bookmarks"), QStringLiteral("Choose a bookmark to preview it"));
    layout->addWidget(bookmark_list, 1);
    layout->addWidget(new QLabel(QStringLiteral("Verse Preview"), central));
    preview = new QTextEdit(central);
    preview->setObjectName(QStringLiteral("preview"));
    name_for_screen_reader(preview, QStringLiteral("Preview"));
    preview->setReadOnly(true);
    layout->addWidget(preview, 1);
    auto *row = new QHBoxLayout;
    QPushButton *add = named_button(central, QStringLiteral("Add"), QStringLiteral("add_button"));
    QPushButton *edit =
        named_button(central, QStringLiteral("Edit"), QStringLiteral("edit_button"));
    QPushButton *remove =
        named_button(central, QStringLiteral("Delete"), QStringLiteral("delete_button"));
    QPushButton *remove_all =
        named_button(central, QStringLiteral("Delete All"), QStringLiteral("delete_all_button"));
    QPushButton *open =
        named_button(central, QStringLiteral("Open in Reader"), QStringLiteral("open_button"));
    for (QPushButton *b : {add, edit, remove, remove_all})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(open);
    layout->addLayout(row);
    setCentralWidget(central);

    connect(search_input, &QLineEdit::textChanged, this, [this] { refresh_list(); });
    connect(bookmark_list, &QListWidget::currentItemChanged, this, [this] { update_preview(); });
    connect(bookmark_list, &QListWidget::itemDoubleClicked, this,
            [this] { open_selected_reference(); });
    connect(add, &QPushButton::clicked, this, &BookmarkManager::add_bookmark);
    connect(edit, &QPushButton::clicked, this, &BookmarkManager::edit_bookmark);
    connect(remove, &QPushButton::clicked, this, &BookmarkManager::delete_bookmark);
    connect(remove_all, &QPushButton::clicked, this, &BookmarkManager::delete_all_bookmarks);
    connect(open, &QPushButton::clicked, this, &BookmarkManager::open_selected_reference);
    // The manager's own announcement arrives here too. save_bookmarks has just read the file by
    // then, so date and size normally match and nothing is reloaded.
    connect(&record_notifier(), &RecordNotifier::bookmarks_changed, this,
            [this] { reload_if_changed(); });

    // The widgets must exist by now: refresh_list reads the search text, fills the list and
    // updates the preview.
    load_bookmarks();
    refresh_list();
    apply_theme(current_theme_key());
}

void BookmarkManager::load_bookmarks()
{
    data_path = app_file(bookmarks_file_name());
    // Date and size are taken before the content is read. If another write falls in between, the
    // next comparison sees a difference and reads again; taken afterwards, they would stand for
    // content that was never loaded. A missing file is recorded as a null date and size -1, which
    // tells it from an empty file of size 0.
    const QFileInfo info(data_path);
    read_stamp = info.exists() ? info.lastModified() : QDateTime();
    read_size = info.exists() ? info.size() : -1;
    list.set_bookmarks(read_bookmarks());
}

void BookmarkManager::reload_if_changed()
{
    const QFileInfo info(app_file(bookmarks_file_name()));
    const QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    // Returning here also keeps the current entry and its preview, which a rebuild of the list
    // would drop. Two looks at a missing file compare equal as well: a null date and -1 both
    // times.
    if (stamp == read_stamp && size == read_size)
        return;
    load_bookmarks();
    refresh_list();
}

void BookmarkManager::changeEvent(QEvent *event)
{
    // Coming back to the manager shows what the reader and the tools bookmarked meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        reload_if_changed();
    QMainWindow::changeEvent(event);
}

// Rebuilds the entries for the present filter text. No entry is current afterwards, so the last
// call empties the preview.
void BookmarkManager::refresh_list()
{
    bookmark_list->clear();
    const std::vector<Bookmark> &all = list.bookmarks();
    for (qsizetype index : list.filter(search_input->text())) {
        auto *item = new QListWidgetItem(BookmarkList::entry_text(all[std::size_t(index)]));
        // The index counts in the unfiltered list, not in the rows: if the filter lets through
        // bookmarks 2 and 5, the second row stores 5 and current_bookmark finds the right one.
        item->setData(Qt::UserRole, index);
        bookmark_list->addItem(item);
    }
    update_preview();
}

// Null when no entry is current. The pointer leads into the manager's own list and may dangle
// after the next load_bookmarks, so callers that open a dialog copy the bookmark first.
const Bookmark *BookmarkManager::current_bookmark() const
{
    const QListWidgetItem *item = bookmark_list->currentItem();
    if (!item)
        return nullptr;
    const qsizetype index = item->data(Qt::UserRole).toLongLong();
    return &list.bookmarks()[std::size_t(index)];
}

void BookmarkManager::update_preview()
{
    const Bookmark *bookmark = current_bookmark();
    if (!bookmark) {
        preview->clear();
        return;
    }
    preview->setPlainText(bookmark_preview(bookmark->reference));
}

// Gives nothing after a cancel and after a reference that parse_reference rejects, so callers need
// one test. The warning is shown here, and the dialog is not opened again.
std::optional<BookmarkDialog::Data> BookmarkManager::ask(const Bookmark *bookmark)
{
    BookmarkDialog dialog(this, bookmark);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const BookmarkDialog::Data data = dialog.get_data();
    if (!parse_reference(data.reference)) {
        dialogs().warning(this, QStringLiteral("Invalid Reference"),
                          QStringLiteral("Please enter a valid reference."));
        return std::nullopt;
    }
    return data;
}

void BookmarkManager::save_bookmarks(const std::function<int(std::vector<Bookmark> &)> &change)
{
    const StoreResult result = modify_bookmarks(change);
    report_store_result(this, result);
    // The file is read again after a failure as well, so that the list shows what is stored and
    // not an edit that was never written.
    load_bookmarks();
    refresh_list();
    if (result.ok())
        Q_EMIT record_notifier().bookmarks_changed();
}

void BookmarkManager::add_bookmark()
{
    const std::optional<BookmarkDialog::Data> data = ask(nullptr);
    if (!data)
        return;
    const Bookmark added = make_bookmark(data->reference, data->tags, data->note);
    save_bookmarks([&](std::vector<Bookmark> &bookmarks) {
        bookmarks.push_back(added);
        return 1;
    });
}

void BookmarkManager::edit_bookmark()
{
    const Bookmark *current = current_bookmark();
    if (!current)
        return;
    // A copy, because the dialog runs its own event loop: a reload during it would replace the
    // list that `current` points into. It is also the key by which the bookmark is found in the
    // file.
    const Bookmark original = *current;
    const std::optional<BookmarkDialog::Data> data = ask(&original);
    if (!data)
        return;
    save_bookmarks([&](std::vector<Bookmark> &bookmarks) {
        // Positions in the file may have shifted, so the bookmark is looked up by value. Of
        // several equal ones only the first is changed.
        auto found = std::find(bookmarks.begin(), bookmarks.end(), original);
        // Removed by another window meanwhile: the edit is kept as a bookmark of its own.
        Bookmark &target = found != bookmarks.end() ? *found : bookmarks.emplace_back(original);
        target.reference = data->reference;
        target.tags = data->tags;
        target.note = data->note;
        return 1;
    });
}

void BookmarkManager::delete_bookmark()
{
    const Bookmark *current = current_bookmark();
    if (!current)
        return;
    const Bookmark selected = *current;
    if (!dialogs().question(this, QStringLiteral("Delete"),
                            QStringLiteral("Remove selected bookmark?")))
        return;
    save_bookmarks([&](std::vector<Bookmark> &bookmarks) {
        // Removes every bookmark equal to the selected one: two equal entries give a count of 2,
        // and one already gone gives 0, without an error.
        const auto removed = std::erase(bookmarks, selected);
        return int(removed);
    });
}

void BookmarkManager::delete_all_bookmarks()
{
    if (list.bookmarks().empty())
        return;
    if (!dialogs().question(this, QStringLiteral("Delete All"),
                            QStringLiteral("Delete all bookmarks?")))
        return;
    // The count is of the file's records at this moment, which may differ from what the list
    // showed when the question was asked.
    save_bookmarks([](std::vector<Bookmark> &bookmarks) {
        const int count = int(bookmarks.size());
        bookmarks.clear();
        return count;
    });
}

void BookmarkManager::open_selected_reference()
{
    const Bookmark *bookmark = current_bookmark();
    if (!open_reference_callback || !bookmark)
        return;
    open_reference_callback(bookmark->reference);
}

void BookmarkManager::apply_theme(const QString &theme_key)
{
    apply_tool_theme(this, theme_key, {.record_rules = true});
}

} // namespace orvane
