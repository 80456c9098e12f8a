#pragma once

#include "common/safe_file.h"
#include "records/store_result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace orvane {

// One note of notes.xml. In the file the creation time has whole seconds; a note made in memory
// keeps its fraction of a second until it is written.
struct Note
{
    QString title;
    QString content;
    QDateTime creation_date;

    friend bool operator==(const Note &, const Note &) = default;
};

// The bare file name, for messages and lookups in the application directory.
QString notes_file_name();

// Replaces the pilcrow with a space and the typographic double quotes and the right single quote
// with their straight forms. Every other character, the left single quote included, is kept.
QString convert_special_characters(const QString &text);

// The form of "creation_date": 2024-03-05 14:07:09, local time, no zone, no fraction.
QString note_date_text(const QDateTime &time);

// What reading notes.xml found.
struct NotesFile
{
    QString path;
    UserFileStatus status = UserFileStatus::Missing; // Corrupt: not well-formed XML
    std::vector<Note> notes; // the notes in file order (titles and contents converted)
    // IoError: the read failure. Corrupt: the parser's message. Ok with note_error set: a note
    // without "title" or "creation_date", or a date not in the form; no notes are given then.
    QString error;
    bool note_error = false;

    bool usable() const { return !note_error && status != UserFileStatus::IoError; }
};

// Reads bytes as notes.xml, decoded as UTF-8 whatever the declaration says. The whitespace
// inside titles and contents is kept; the indentation between elements is no part of any value.
NotesFile parse_notes(const QByteArray &bytes);

// Reads notes.xml from the application directory.
NotesFile read_notes_file();

// The whole-file layout: a double-quoted declaration, four spaces per level, empty elements
// self-closed without a space, a line feed after every line. Texts are converted and lose the
// characters XML forbids; "&", "<" and ">" are escaped.
QByteArray notes_document(const std::vector<Note> &notes);

// The notes of `current` (the file as read now) that `known` (the file as this window last read
// or wrote it) does not hold, in file order: what other windows appended meanwhile.
std::vector<Note> notes_added_since(const std::vector<Note> &known,
                                    const std::vector<Note> &current);

// Writes a window's whole list over notes.xml. The file is read again first and the notes that
// other windows appended since `known` are added to the end of `notes`, so this write never
// drops them. A file that cannot be parsed (or whose notes cannot be read) is kept aside first;
// one that cannot be read is not written over. On success `known` becomes the written list.
StoreResult save_notes_file(std::vector<Note> &notes, std::vector<Note> &known);

// The first `characters` characters of `text` (a surrogate pair counts as one) and "..." when
// the text is longer; the text itself otherwise.
QString shortened(const QString &text, qsizetype characters);

// The title of an appended note: the text's first line (any Unicode line boundary ends it),
// trimmed; "Note" when that is empty; over 60 characters, the first 60 and "...".
QString note_title(const QString &text);

// Appends one note built from `text` (stored as it is, no conversion) to notes.xml, keeping the
// file's own whitespace: a single-quoted declaration, the new note without any whitespace and no
// line break after the root. A missing file becomes a new one; an unparsable one is kept aside
// first; one that cannot be read is left alone and the error returned.
StoreResult append_note(const QString &text);
StoreResult append_note(const QString &text, const QDateTime &now);

} // namespace orvane
