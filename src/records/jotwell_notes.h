#pragma once

#include "records/notes_file.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace orvane {

// A row of Jotwell's list: the title cut at 30 characters, " - ", the content cut at 50.
QString note_list_row(const Note &note);

// The six notes Jotwell starts with when the file gives none: title and content a single space.
std::vector<Note> placeholder_notes(const QDateTime &now = QDateTime::currentDateTime());

// The positions of the notes whose lower-cased title or content contains the lower-cased search
// text (not trimmed), in list order; all of them for an empty search.
std::vector<qsizetype> search_notes(const std::vector<Note> &notes, const QString &search);

// The creation time as Jotwell's text export writes it: 2024-03-05 14:07:09, with a point and six
// digits of microseconds when it has a fraction of a second.
QString note_export_date(const QDateTime &time);

// notes.txt: per note "Title: ", "Content: " and "Date: " lines and a line of 50 hyphens, in UTF-8
// with the platform's line ends.
QByteArray notes_text_export(const std::vector<Note> &notes);

} // namespace orvane
