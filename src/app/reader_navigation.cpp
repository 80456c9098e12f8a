/*
 * Gives a group of BibleReaderApp members bodies that leave the reader's state as it is. Those
 * with a result give a fixed one whatever they are passed: load_version returns false without
 * writing to `error`, while format_verse_html and get_bookmark_refs return an empty string and an
 * empty set.
 */
#include "app/main_window.h"

namespace orvane {

// Placeholder bodies, replaced as this part of the reader is built.

bool BibleReaderApp::load_version(const QString &version, QString *error)
{
    return false;
}

void BibleReaderApp::update_tree()
{
}

void BibleReaderApp::on_tree_select(const QModelIndex &index)
{
}

void BibleReaderApp::display_book(const QString &book)
{
}

void BibleReaderApp::display_book_list()
{
}

void BibleReaderApp::on_book_anchor_clicked(const QUrl &link)
{
}

QString BibleReaderApp::format_verse_html(const Verse &verse, const QSet<QString> &bookmarks) const
{
    return {};
}

QSet<QString> BibleReaderApp::get_bookmark_refs() const
{
    return {};
}

void BibleReaderApp::refresh_current_view()
{
}

void BibleReaderApp::on_version_change()
{
}

void BibleReaderApp::increase_font_size()
{
}

void BibleReaderApp::decrease_font_size()
{
}

void BibleReaderApp::update_font_size()
{
}

void BibleReaderApp::save_to_txt()
{
}

void BibleReaderApp::print_current_chapter()
{
}

} // namespace orvane
