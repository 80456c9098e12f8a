/*
 * Builds the reader's context menu and carries out what it offers. The entries act on the verses
 * held by the bookmark menu, on the Strong's numbers under the pointer, or on the selected words.
 * From there control goes to other tools: the compare window, the lexicons, the search box of this
 * same window, or the memorization cards. Failures are mostly shown in dialogs here or by the
 * helper that met them.
 */
#include "reader/widgets/main_window.h"
#include "reader/widgets/reader_view.h"

#include "common/app_paths.h"
#include "common/ui/dialogs.h"
#include "records/card_store.h"
#include "records/ui/store_report.h"
#include "platform/entry_target.h"
#include "reference/bookmark_context_actions.h"
#include "reference/strongs_lookup.h"
#include "scripture/reference_finder.h"
#include "scripture/version_catalog.h"
#include "search/search_settings.h"
#include "search/widgets/compare_window.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>

namespace orvane {

void BibleReaderApp::show_reader_context_menu(const QPoint &position)
{
    // What the menu offers acts on the whole result, also while it is still going in.
    finish_view_fill();
    std::unique_ptr<QMenu> menu(text_widget->createStandardContextMenu());

    bookmark_menu->add_entries(menu.get(), text_widget, position);

    // The tagged word's entry and verses, for each of its numbers.
    for (const StrongsNumber &number : text_widget->strongs_numbers_for_menu(position)) {
        // Each action keeps its own copy of the number, because the loop variable is gone by the
        // time the menu runs.
        connect(menu->addAction(strongs_entry_label(number, strongs_lexicons())),
                &QAction::triggered, this, [this, number] { open_strongs_entry(number); });
        connect(menu->addAction(QStringLiteral("Verses with ") + number.key()),
                &QAction::triggered, this, [this, number] { show_strongs_verses(number); });
    }

    connect(menu->addAction(QStringLiteral("Read Aloud")), &QAction::triggered, this,
            [this] { read_selection_aloud(); });
    // The flag is read once, while the menu is being built, so a reading that ends with the menu
    // open leaves the entry in place. stop_audio_reader() copes with that.
    if (tts_active) {
        connect(menu->addAction(QStringLiteral("Stop Audio Reader")), &QAction::triggered, this,
                &BibleReaderApp::stop_audio_reader);
    }
    connect(menu->addAction(QStringLiteral("Add to Memorization")), &QAction::triggered, this,
            &BibleReaderApp::add_selection_to_memorization);
    // The verse under the mouse (or the first selected) in every version the search window was
    // last told to search.
    if (!context_references().isEmpty()) {
        const QString reference = context_references().front();
        connect(menu->addAction(QStringLiteral("Compare Versions")), &QAction::triggered, this,
                [this, reference] { compare_versions(reference); });
    }

    // exec() returns only when the menu has closed, so the unique_ptr keeps the menu and its
    // actions alive while the chosen one is handled. The position is in viewport coordinates,
    // hence the mapping.
    menu->exec(text_widget->viewport()->mapToGlobal(position));
}

void BibleReaderApp::compare_versions(const QString &reference)
{
    // The settings file is read again on each call, so the comparison follows the versions last
    // saved there.
    const QString settings =
        QDir(user_files_directory()).filePath(SEARCH_SETTINGS_FILE.toString());
    const CompareRequest request =
        compare_request_for(reference, read_search_settings(settings).versions);
    if (QWidget *window = open_compare_window(tool_context(), request)) {
        launcher().register_window(window);
        window->show();
    }
}

void BibleReaderApp::open_strongs_entry(const StrongsNumber &number)
{
    // Only the letter G leads to the Greek lexicon; any other letter falls to the Hebrew one.
    const QString key =
        number.letter == u'G' ? QStringLiteral("strongsgreek") : QStringLiteral("strongshebrew");
    // A lexicon that cannot open has told the user why; the launch raises one already open.
    tool_launcher->open(key);
    // Looked up after open(), so that a window just created is found too. An unknown key, a window
    // that is not there or one that is no EntryTarget all end in a null pointer, and then no entry
    // is shown.
    const LaunchRow *launch = tool_launcher->registry().find_launch(key);
    if (auto *lexicon = launch ? qobject_cast<EntryTarget *>(
                                     tool_launcher->kept_window(launch->member))
                               : nullptr)
        lexicon->show_entry(number.key());
}

void BibleReaderApp::show_strongs_verses(const StrongsNumber &number)
{
    // The order matters: search_bible() takes its query from search_input, so both the version and
    // the number must be in place before it runs.
    select_version(strongs_search_version(version_combo->currentText(), version_names()));
    search_input->setText(number.key());
    search_bible();
    raise();
    activateWindow();
}

void BibleReaderApp::add_selection_to_bookmarks()
{
    bookmark_menu->add_selection_to_bookmarks();
}

void BibleReaderApp::remove_selection_from_bookmarks()
{
    bookmark_menu->remove_selection_from_bookmarks();
}

const QStringList &BibleReaderApp::context_references() const
{
    return bookmark_menu->captured();
}

void BibleReaderApp::add_selection_to_memorization()
{
    // Unlike the bookmark actions this one never falls back on the verse under the mouse.
    const QString selected = text_widget->selected_words();
    if (selected.isEmpty()) {
        dialogs().warning(this, QStringLiteral("No Selection"),
                          QStringLiteral("Select one or more verses to add."));
        return;
    }
    const QStringList references = extract_references(selected);
    if (references.isEmpty()) {
        dialogs().warning(this, QStringLiteral("No References"),
                          QStringLiteral("No verse references found in the selection."));
        return;
    }

    std::vector<Card> cards;
    // A reference for which the model has no text gives no card, so there can be fewer cards than
    // references.
    for (const QString &reference : references) {
        if (const auto text = reader_model->verse_text(reference))
            cards.push_back(make_card(reference, *text));
    }
    const StoreResult result = add_memorization_cards(cards);
    if (!report_store_result(this, result))
        return;
    // The number shown is the store's own count, not the number of references found in the
    // selection.
    dialogs().information(this, QStringLiteral("Memorization Added"),
                          QStringLiteral("Added %1 verse(s).").arg(result.count));
}

} // namespace orvane
