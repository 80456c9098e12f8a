#pragma once

#include "importer/module_entries.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace orvane {

struct CommentaryPage
{
    QString file_name; // "Genesis_1.htm"
    QByteArray html;
};

// One HTML page per book and chapter of a commentary, in the order of the entries. A book's
// introduction opens the page of its first chapter, where a reader of the book starts. Books
// outside the sixty-six are left out.
std::vector<CommentaryPage> commentary_pages(const std::vector<VerseEntry> &entries);

} // namespace orvane
