#pragma once

#include "media/core/playlist.h"
#include "scripture/verse.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orvane {

// The player's name for a chapter's recording: the two-digit canonical book number, the book
// name with blanks as underscores and the three-digit chapter, "19_Psalms_023.mp3", so the
// player shows "Psalms 23" and sorting by name gives the canonical order.
QString chapter_file_name(int book_number, const QString &book_name, int chapter);

// What is read aloud for one chapter: a heading ("Psalms, chapter 23.") and its verses.
struct ChapterText
{
    int book_number = 0; // 1 to 66
    QString book_name;
    int chapter = 0;
    QString text;
};

// The chapters of `books` (canonical names; empty means all sixty-six) in canonical order. A
// name that is no canonical book, or a book the version lacks, is listed in `unknown`.
std::vector<ChapterText>
chapters_to_read(const VerseList &verses, const QStringList &books, QStringList *unknown = nullptr);

struct AudioBibleResult
{
    int written = 0;
    int skipped = 0; // already there and not replaced
    double audio_seconds = 0.0;
    QStringList errors;
};

// Speaks each chapter and writes it as MP3 into `folder` (created when missing), existing files
// kept unless `replace`. Speech runs on the calling thread, encoding on a thread pool. `progress`
// receives one line per chapter from the calling thread.
AudioBibleResult write_audio_bible(const std::vector<ChapterText> &chapters,
                                   const QString &folder,
                                   bool replace,
                                   const std::function<void(const QString &)> &progress);

} // namespace orvane
