#pragma once

#include "scripture/verse_marks.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace orvane {

// What the modules mark in a version's verses beyond the words, as orvane-import keeps it beside
// the version ("{Version}_marks.json"): words of Jesus, words the translators added, the divine
// name, titles and notes. Offsets are UTF-16 units of the verse's plain text, which is the same
// in the version and in its tagged form (the tags read out), so one file serves both.
struct StudySpan
{
    qsizetype start = 0;
    qsizetype end = 0;
};

struct StudySpans
{
    std::vector<StudySpan> jesus;
    std::vector<StudySpan> added;
    std::vector<StudySpan> divine_name;
};

struct StudyTitle
{
    qsizetype at = 0; // 0: before the verse; the text's length: after it
    QString text;
    StudySpans spans; // within `text`
};

struct StudyNote
{
    qsizetype at = 0;
    QString text;
    QStringList references; // "Isaiah 7:14", each opening in the reader
};

struct VerseStudyMarks
{
    StudySpans spans;
    std::vector<StudyTitle> titles;
    std::vector<StudyNote> notes;
};

// The kinds a view shows; each is a View menu entry of its own.
struct StudyDisplay
{
    bool words_of_jesus = false;
    bool added_words = false;
    bool divine_name = false;
    bool titles = false;
    bool notes = false;

    bool any() const { return words_of_jesus || added_words || divine_name || titles || notes; }
    bool operator==(const StudyDisplay &) const = default;
};

// A file larger than this is no marks file orvane-import wrote (the KJV's is about 2 MB) and is
// ignored whole, as is one that does not parse.
inline constexpr qint64 MAX_STUDY_MARKS_FILE_SIZE = 64 * 1024 * 1024;
// Per verse, what a real module never comes near; the rest of such a record is dropped, so a
// hostile file cannot make one verse cost what a book costs.
inline constexpr qsizetype MAX_MARKS_PER_VERSE = 512;
inline constexpr qsizetype MAX_NOTE_LENGTH = 16 * 1024;

class StudyMarks
{
public:
    // Reads a marks file's contents. What does not parse is nothing; a record or member of the
    // wrong type is left out on its own; ranges are kept as given and cut to the verse when
    // shown.
    static StudyMarks parse(QByteArrayView json);

    // The marks of `version` (its tagged form reads the plain version's file), from beside the
    // version's file in `directory` (empty: where the reader finds versions). Read at the first
    // request and kept while the file is unchanged; a version without a file has none.
    static std::shared_ptr<const StudyMarks> of_version(const QString &version,
                                                        const QString &directory = {});

    const VerseStudyMarks *find(const QString &book, int chapter, int verse) const;
    qsizetype size() const { return qsizetype(records.size()); }

private:
    std::vector<VerseStudyMarks> records;
    QHash<QString, qsizetype> index;
};

// The marks file's name for a version: "KJV_marks.json" for "KJV" and "KJV_Strongs".
QString study_marks_file_name(const QString &version);

// Adds the kinds `display` shows from `marks` to each verse shown, cut to the verse's text: a
// span past the end, reversed or negative shows nothing beyond the verse and never shifts it.
// Nothing to add (no file, nothing shown) gives an empty source.
MarkSource study_mark_source(std::shared_ptr<const StudyMarks> marks, StudyDisplay display);

} // namespace orvane
