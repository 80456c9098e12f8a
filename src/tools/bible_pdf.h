#pragma once

#include "scripture/bible_reference.h"
#include "tools/pdf_fonts.h"
#include "tools/pdf_story.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace orvane {

// What the printer holds after "Load Bible JSON": the verses to print, or, for a JSON file the
// printer cannot print (no "verses" list), the reason printing will fail.
struct PrintableBible
{
    SharedVerseList verses;
    QString print_error;
};

struct BibleLoad
{
    enum class Outcome { Loaded, NotFound, Failed };
    Outcome outcome = Outcome::NotFound;
    PrintableBible bible; // when Loaded
    QString status;       // the status line's text
};

// Reads "{version in lower case}.json" from the application directory (the reader's mapped file
// name when there is none), as the printer's "Load Bible JSON" does.
BibleLoad load_printable_bible(const QString &version);

// The body font of a version's text: "Arial" for Japanese, Chinese, Korean, Hebrew and Russian,
// "DejaVu" for the others.
QString pdf_text_font_name(const QString &version);

// The books of the contents table: the canonical books present, in canonical order, then every
// other book name, sorted by code point.
QStringList table_of_contents_books(const VerseList &verses);

// The three parts of the book. Each appends to `story`.
void create_intro_page(PdfStory &story, const QString &version);
void generate_table_of_contents(PdfStory &story, const VerseList &verses);
void generate_bible_content(PdfStory &story, const VerseList &verses, const QFont &text_font);

// The printer's steps after the save dialog, for any thread: the story built (progress 25, 50,
// 75: the title part, the contents table put first, the text) and written (from 90 to 100) to
// `path` through a temporary file. `progress` gets whole percentages, each once.
struct BiblePdfJob
{
    PrintableBible bible;
    QString version;
    QFont text_font;
    QString path;
};

PdfRenderResult write_bible_pdf(const BiblePdfJob &job,
                                const std::function<void(int)> &progress = {},
                                const std::atomic_bool *cancel = nullptr);

// The job for `bible` printed as `version`, with the fonts registered now; the error text when
// the font the text needs is missing.
struct PreparedJob
{
    std::optional<BiblePdfJob> job;
    QString error;
};
PreparedJob prepare_bible_pdf(const PrintableBible &bible,
                              const QString &version,
                              const QString &path,
                              const PdfFonts &fonts);

} // namespace orvane
