#pragma once

#include "platform/tool_context.h"
#include "records/journal_store.h"

#include <QWidget>

#include <optional>
#include <vector>

class QDateEdit;
class QLineEdit;
class QListWidget;
class QTextEdit;
class QPushButton;

namespace orvane {

// "Study Journal and Devotionals": dated entries tied to references, searched, written, edited
// and deleted; an entry's first reference opens in the reader.
class StudyJournal : public QWidget
{
    Q_OBJECT

public:
    explicit StudyJournal(const ToolContext &context);
    ~StudyJournal() override;

    void load_entries();
    void refresh_list();
    void new_entry();
    void load_selected_entry();
    void save_entry();
    void delete_entry();
    void open_reference();
    void apply_theme(const QString &theme_key);

    const std::vector<JournalEntry> &journal_entries() const { return entries; }
    const std::optional<JournalEntry> &current() const { return current_entry; }

private:
    void setup_ui();
    // Re-reads the file, applies `change` to the fresh list and writes it; when nothing could be
    // read, the list in memory takes the change so the window shows what the user did.
    void save_entries(const std::function<int(std::vector<JournalEntry> &)> &change);

    std::vector<JournalEntry> entries;
    std::optional<JournalEntry> current_entry;
    OpenReferenceCallback open_reference_callback;

    QLineEdit *search_edit = nullptr;
    QListWidget *entry_list = nullptr;
    QDateEdit *date_edit = nullptr;
    QLineEdit *title_edit = nullptr;
    QLineEdit *references_edit = nullptr;
    QLineEdit *tags_edit = nullptr;
    QTextEdit *body_edit = nullptr;
};

} // namespace orvane
