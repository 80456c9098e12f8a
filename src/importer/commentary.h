#pragma once

#include "importer/bible_texts.h"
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

// The references of a commentary's entries, under the verse each entry stands at: one note for
// each reference, its words as the text and what it points at as its target. Written as a marks
// file (marks_file_json()), so they are read as the versions' notes are.
std::vector<MarkedVerse> commentary_references(const std::vector<VerseEntry> &entries);

} // namespace orvane
