#include "app/main_window.h"

namespace orvane {

// Placeholder bodies, replaced as this part of the reader is built.

void BibleReaderApp::show_reader_context_menu(const QPoint &position)
{
}

std::optional<QString> BibleReaderApp::get_reference_at_cursor(const QPoint &position) const
{
    return {};
}

void BibleReaderApp::add_selection_to_bookmarks()
{
}

void BibleReaderApp::remove_selection_from_bookmarks()
{
}

void BibleReaderApp::add_selection_to_memorization()
{
}

std::optional<QString> BibleReaderApp::get_verse_text(const QString &book, int chapter, int verse) const
{
    return {};
}

} // namespace orvane
