/*
 * Builds the window that looks up verses related to a typed one and previews them. A search checks
 * the reference and version, takes the verse's keywords and ranks its neighbours, then lists what
 * the notes point to, followed by the ranked verses. These rows carry their reference and text as
 * item data, and the preview and the double click read that data rather than the row's shortened
 * label. A row without the data is a message, which can be neither previewed nor opened.
 */
#include "reference/cross_reference_explorer.h"

#include "common/app_paths.h"
#include "common/ui/dialogs.h"
#include "platform/window/tool_window.h"
#include "platform/window/version_marks.h"
#include "reference/cross_reference.h"
#include "scripture/bible_reference.h"
#include "scripture/note_references.h"
#include "scripture/version_catalog.h"
#include "themes/theme_manager.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// What a result row carries besides its text.
constexpr int reference_role = Qt::UserRole;
// The untrimmed verse text for the preview; the row's label holds just a snippet of it.
constexpr int text_role = Qt::UserRole + 1;

} // namespace

CrossReferenceExplorer::CrossReferenceExplorer(const ToolContext &context)
    : open_reference_callback(context.open_reference)
{
    setWindowTitle(u"Cross Reference Explorer"_s);
    setMinimumSize(900, 600);

    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u"Reference:"_s, this));
    reference_input = new QLineEdit(this);
    reference_input->setObjectName(u"reference_input"_s);
    name_for_screen_reader(reference_input, u"Reference"_s);
    reference_input->setPlaceholderText(u"Enter reference (e.g., John 3:16)"_s);
    row->addWidget(reference_input, 2);
    row->addWidget(new QLabel(u"Version:"_s, this));
    version_combo = new QComboBox(this);
    version_combo->setObjectName(u"version_combo"_s);
    // The context's version is preselected when it is among the study versions, otherwise KJV.
    offer_versions(version_combo, study_versions(),
                   study_versions().contains(context.version) ? context.version : u"KJV"_s,
                   bible_reference_read_options());
    row->addWidget(version_combo);
    auto *find_button = new QPushButton(u"Find References"_s, this);
    find_button->setObjectName(u"find_button"_s);
    row->addWidget(find_button);
    layout->addLayout(row);

    layout->addWidget(new QLabel(u"Related Verses"_s, this));
    results = new QListWidget(this);
    results->setObjectName(u"results"_s);
    name_for_screen_reader(results, u"Cross references"_s, u"Choose a reference to preview it"_s);
    layout->addWidget(results, 2);
    layout->addWidget(new QLabel(u"Preview"_s, this));
    preview = new QTextEdit(this);
    preview->setObjectName(u"preview"_s);
    name_for_screen_reader(preview, u"Preview"_s);
    preview->setReadOnly(true);
    layout->addWidget(preview, 3);

    connect(find_button, &QPushButton::clicked, this, &CrossReferenceExplorer::find_references);
    connect(reference_input, &QLineEdit::returnPressed, this,
            &CrossReferenceExplorer::find_references);
    connect(results, &QListWidget::currentItemChanged, this,
            &CrossReferenceExplorer::show_selected_text);
    connect(results, &QListWidget::itemDoubleClicked, this,
            &CrossReferenceExplorer::open_selected_reference);

    // Later theme changes come through this connection; the call after it sets the first look,
    // once the widgets exist.
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    apply_theme(current_theme_key());
}

// Each check that fails returns before the list is cleared, so the earlier results stay in place.
// The order matters: the parsed reference and its verse number are dereferenced further down, and
// the verse's text supplies the keywords.
void CrossReferenceExplorer::find_references()
{
    const std::optional<ParsedReference> parsed =
        parse_reference(reference_input->text().trimmed());
    if (!parsed) {
        dialogs().warning(this, u"Invalid Reference"_s, u"Please enter a valid reference."_s);
        return;
    }
    // A reference can parse without a verse number, but the ranking needs one verse to take
    // keywords from and to leave out of the results.
    if (!parsed->verse) {
        dialogs().warning(this, u"Invalid Reference"_s, u"Please include a verse number."_s);
        return;
    }
    if (warn_if_version_missing(this, version_combo->currentText(), bible_reference_read_options()))
        return;
    // A version that cannot be read ends the search quietly and keeps the rows.
    const LoadResult<SharedVerseList> verses = load_bible_data(version_combo->currentText());
    if (!verses)
        return;
    const std::optional<QString> text =
        get_verse_text(**verses, parsed->book, parsed->chapter, *parsed->verse);
    if (!text || text->isEmpty()) {
        dialogs().warning(this, u"Not Found"_s, u"Verse not found in this version."_s);
        return;
    }
    // No limit is passed, so the default holds and at most twenty verses come back.
    const std::vector<RelatedVerse> related = find_related_verses(
        **verses, parsed->book, parsed->chapter, *parsed->verse, extract_keywords(*text));

    results->clear();
    // What the notes and commentaries point to stands above the ranking by shared words.
    for (const NoteReference &note :
         NoteReferences::of(get_base_path())
             .for_verse(parsed->book, parsed->chapter, *parsed->verse)) {
        // A link the module gives to a place this version has not (a commentary's misprint,
        // "Philemon 3:1") stays in the note's text and is not offered.
        const std::optional<ParsedReference> place = parse_reference(note.reference);
        // A link without a verse number is tested by verse 1 of its chapter, so it is offered when
        // that verse exists.
        if (!place ||
            !get_verse_text(**verses, place->book, place->chapter, place->verse.value_or(1)))
            continue;
        // The text can still come out empty; the row then shows the reference and its source
        // without a snippet.
        const QString shown =
            verse_text_for_reference(**verses, note.reference).value_or(QString());
        auto *item = new QListWidgetItem(u"From the notes: %1 (%2)%3"_s.arg(
            note.reference, note.source,
            shown.isEmpty() ? QString() : u" - "_s + trim_snippet(shown)));
        item->setData(reference_role, note.reference);
        item->setData(text_role, shown);
        results->addItem(item);
    }
    for (const RelatedVerse &verse : related) {
        auto *item = new QListWidgetItem(verse.reference + u" - "_s + trim_snippet(verse.text));
        item->setData(reference_role, verse.reference);
        item->setData(text_role, verse.text);
        results->addItem(item);
    }
    // Goes by the ranking alone, so the message can stand below rows from the notes. It is added
    // without data under either role, which is how the two methods below tell it from a verse.
    if (related.empty())
        results->addItem(u"No related verses found."_s);
}

// Runs when the current row changes, by mouse or by keyboard. With no current row the last preview
// stays; on the message row it is emptied.
void CrossReferenceExplorer::show_selected_text()
{
    const QListWidgetItem *item = results->currentItem();
    if (!item)
        return;
    if (!item->data(reference_role).isValid()) {
        preview->clear();
        return;
    }
    preview->setPlainText(item->data(reference_role).toString() + u"\n\n"_s +
                          item->data(text_role).toString());
}

// Does nothing when the context gave no callback, when no row is current or when the row is the
// message.
void CrossReferenceExplorer::open_selected_reference()
{
    const QListWidgetItem *item = results->currentItem();
    if (!open_reference_callback || !item || !item->data(reference_role).isValid())
        return;
    open_reference_callback(item->data(reference_role).toString());
}

void CrossReferenceExplorer::apply_theme(const QString &theme_key)
{
    apply_tool_theme(this, theme_key);
}

} // namespace orvane
