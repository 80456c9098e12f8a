/*
 * Edits journal entries in a form beside a searchable list. The entries member mirrors the stored
 * journal, the list shows those that match the search, and current_entry holds a copy of the one
 * in the form, or nothing for a new one. Saving and deleting go through save_entries, which
 * applies the change to the stored list and renews entries; refresh_list must follow, because the
 * list items carry indexes into entries.
 */
#include "records/widgets/study_journal.h"

#include "common/ui/dialogs.h"
#include "platform/window/record_styles.h"
#include "platform/window/tool_window.h"
#include "records/ui/store_report.h"
#include "themes/theme_manager.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// Holds the entry's index in entries, which differs from its row as soon as a search hides
// something.
constexpr int entry_role = Qt::UserRole;

void warn_invalid_reference(QWidget *parent)
{
    dialogs().warning(parent, u"Invalid Reference"_s, u"Please enter a valid reference."_s);
}

} // namespace

// The widgets must exist before the theme is applied and the entries must be loaded before the
// list is filled. The form starts with no current entry, so a first save adds one.
StudyJournal::StudyJournal(const ToolContext &context)
    : open_reference_callback(context.open_reference)
{
    setWindowTitle(u"Study Journal and Devotionals"_s);
    setMinimumSize(900, 650);
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    setup_ui();
    apply_theme(current_theme_key());
    load_entries();
    refresh_list();
}

StudyJournal::~StudyJournal() = default;

void StudyJournal::setup_ui()
{
    auto *layout = new QHBoxLayout(this);

    auto *left = new QVBoxLayout;
    search_edit = new QLineEdit(this);
    search_edit->setObjectName(u"search_edit"_s);
    name_for_screen_reader(search_edit, u"Search entries"_s);
    search_edit->setPlaceholderText(u"Search entries"_s);
    entry_list = new QListWidget(this);
    entry_list->setObjectName(u"entry_list"_s);
    name_for_screen_reader(entry_list, u"Entries"_s, u"Choose an entry to edit it"_s);
    left->addWidget(search_edit);
    left->addWidget(entry_list);
    layout->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    // The label serves as the visible caption and as the screen reader's name, so the two cannot
    // differ.
    const auto add_field = [&](const QString &label, QWidget *field, const QString &name) {
        field->setObjectName(name);
        name_for_screen_reader(field, label);
        right->addWidget(new QLabel(label, this));
        right->addWidget(field);
    };
    date_edit = new QDateEdit(QDate::currentDate(), this);
    date_edit->setCalendarPopup(true);
    date_edit->setDisplayFormat(u"yyyy-MM-dd"_s);
    add_field(u"Date"_s, date_edit, u"date_edit"_s);
    title_edit = new QLineEdit(this);
    add_field(u"Title"_s, title_edit, u"title_edit"_s);
    references_edit = new QLineEdit(this);
    add_field(u"Scripture References (comma separated)"_s, references_edit, u"references_edit"_s);
    tags_edit = new QLineEdit(this);
    add_field(u"Tags"_s, tags_edit, u"tags_edit"_s);
    body_edit = new QTextEdit(this);
    // The body is text: pasted formatting is dropped, as the file keeps only the text.
    body_edit->setAcceptRichText(false);
    // Tab leaves the body for the buttons below it, as in every other field of the form: a
    // keyboard user would otherwise be caught in it.
    body_edit->setTabChangesFocus(true);
    add_field(u"Body"_s, body_edit, u"body_edit"_s);
    right->setStretchFactor(body_edit, 1);

    auto *buttons = new QHBoxLayout;
    // Takes a member function, so that all the buttons are wired in the same way and a new one
    // needs a single line.
    const auto add_button = [&](const QString &text, const QString &name,
                                void (StudyJournal::*action)()) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, action);
        buttons->addWidget(button);
    };
    add_button(u"New Entry"_s, u"new_button"_s, &StudyJournal::new_entry);
    add_button(u"Save Entry"_s, u"save_button"_s, &StudyJournal::save_entry);
    add_button(u"Delete Entry"_s, u"delete_button"_s, &StudyJournal::delete_entry);
    buttons->addStretch();
    add_button(u"Open Reference"_s, u"open_button"_s, &StudyJournal::open_reference);
    right->addLayout(buttons);
    layout->addLayout(right, 2);

    // refresh_list reads the search text from the field itself, which lets the other methods call
    // it too.
    connect(search_edit, &QLineEdit::textChanged, this, &StudyJournal::refresh_list);
    connect(entry_list, &QListWidget::itemSelectionChanged, this,
            &StudyJournal::load_selected_entry);
}

void StudyJournal::load_entries()
{
    entries = read_journal();
}

// The change returns how many entries it touched: 1 for a save, the number erased for a deletion.
// It should act on the list it is given, which may be the stored one or this window's.
void StudyJournal::save_entries(const std::function<int(std::vector<JournalEntry> &)> &change)
{
    // Tells whether the change was run on the stored list, not whether the write succeeded. If it
    // never ran, it is applied to entries instead, so the window still shows what the user did.
    bool changed = false;
    std::vector<JournalEntry> fresh;
    const StoreResult result = modify_journal(
        [&](std::vector<JournalEntry> &list) {
            changed = true;
            return change(list);
        },
        fresh);
    if (changed)
        entries = std::move(fresh);
    else
        change(entries);
    report_store_result(this, result);
}

void StudyJournal::refresh_list()
{
    const QString query = search_edit->text().trimmed().toLower();
    // Clearing the list would otherwise report a selection change, and load_selected_entry could
    // overwrite what the user is typing in the form.
    const QSignalBlocker quiet(entry_list);
    entry_list->clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].matches(query))
            continue;
        auto *item = new QListWidgetItem(entries[i].list_label(), entry_list);
        // If entries 1 and 3 of five match, rows 0 and 1 carry the indexes 1 and 3.
        item->setData(entry_role, qulonglong(i));
    }
    // Leaves no row current, but current_entry is untouched: a search during editing does not
    // change which entry Save writes to.
    entry_list->setCurrentRow(-1);
}

void StudyJournal::new_entry()
{
    // Without this the next save would overwrite the entry that was open instead of adding one.
    current_entry.reset();
    date_edit->setDate(QDate::currentDate());
    title_edit->clear();
    references_edit->clear();
    tags_edit->clear();
    body_edit->clear();
}

void StudyJournal::load_selected_entry()
{
    const QListWidgetItem *item = entry_list->currentItem();
    if (!item)
        return;
    const size_t index = item->data(entry_role).toULongLong();
    // Guards the lookup against an index beyond the present entries.
    if (index >= entries.size())
        return;
    // A copy, not an index or a pointer, because save_entries replaces the whole vector. Saving
    // and deleting later find the entry by comparing with this copy.
    current_entry = entries[index];
    if (current_entry->has_date()) {
        const QDate date = QDate::fromString(current_entry->date, u"yyyy-MM-dd"_s);
        if (date.isValid())
            date_edit->setDate(date);
    }
    title_edit->setText(current_entry->title);
    references_edit->setText(current_entry->references);
    tags_edit->setText(current_entry->tags);
    body_edit->setPlainText(current_entry->body);
}

void StudyJournal::save_entry()
{
    const JournalEntry record =
        make_journal_entry(date_edit->date(), title_edit->text(), references_edit->text(),
                           tags_edit->text(), body_edit->toPlainText());
    // Checks the first reference alone. An entry without one passes, and a refused entry stays in
    // the form for the user to correct.
    if (const auto first = first_reference(record.references); first && !first->valid) {
        warn_invalid_reference(this);
        return;
    }

    std::optional<JournalEntry> saved;
    save_entries([&](std::vector<JournalEntry> &list) {
        // Searched by value, since another window may have added or removed entries and so shifted
        // the positions. Of several equal entries the first is changed.
        const auto found =
            current_entry ? std::find(list.begin(), list.end(), *current_entry) : list.end();
        if (found != list.end()) {
            *found = with_values(*found, record);
            saved = *found;
        } else {
            // New, or deleted from the file meanwhile by another window: the user's text is kept.
            list.push_back(current_entry ? with_values(*current_entry, record) : record);
            saved = list.back();
        }
        return 1;
    });
    // Becomes the entry as it was stored, so a second press of Save finds and changes it rather
    // than adding another.
    current_entry = saved;
    refresh_list();
}

void StudyJournal::delete_entry()
{
    if (!current_entry)
        return;
    if (!dialogs().question(this, u"Delete"_s, u"Delete this entry?"_s))
        return;
    // Copied before the change, so the comparison does not depend on the member while the list is
    // being altered.
    const JournalEntry doomed = *current_entry;
    // Erases every entry equal to the copy, and returns 0 if none is left in the stored list, for
    // example after a deletion in another window.
    save_entries([&](std::vector<JournalEntry> &list) { return int(std::erase(list, doomed)); });
    current_entry.reset();
    refresh_list();
    // Empties the form as well, so the deleted text does not linger there and get saved again by
    // mistake.
    new_entry();
}

void StudyJournal::open_reference()
{
    if (!open_reference_callback)
        return;
    // Reads the field and not the stored entry, so a reference can be opened before it is saved.
    // With no reference in the field nothing happens, while an invalid one brings the same warning
    // as saving does.
    const auto first = first_reference(references_edit->text());
    if (!first)
        return;
    if (!first->valid) {
        warn_invalid_reference(this);
        return;
    }
    open_reference_callback(first->text);
}

void StudyJournal::apply_theme(const QString &theme_key)
{
    apply_tool_theme(this, theme_key, {.record_rules = true});
}

} // namespace orvane
