#pragma once

#include "reference/verse_block_html.h"
#include "scripture/bible_reference.h"
#include "scripture/passage_search.h"
#include "scripture/study_marks.h"
#include "scripture/version_reader.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace orvane {

// The parallel Bible's names for the books that the nested shape numbers in Roman numerals
// ("I Samuel" -> "1 Samuel", "Revelation of John" -> "Revelation"); exact and case-sensitive,
// every other name unchanged.
QString parallel_book_name(const QString &name);

// How the parallel Bible reads a version: the mapped file name, either shape (book names of the
// nested one through parallel_book_name()), an optional byte-order mark, and an empty list for
// JSON of neither shape.
VersionReadOptions parallel_read_options();

// A version as the parallel Bible reads it at every display. An unchanged file is not parsed
// again; a changed one is.
LoadResult<SharedVerseList> load_json(const QString &version);

// The navigation tree: a book starts wherever the book name differs from the previous record's,
// a chapter wherever the chapter does (afresh in each book); one verse per record, file order.
struct TreeChapter
{
    int number = 0;
    std::vector<int> verses;
};
struct TreeBook
{
    QString name;
    std::vector<TreeChapter> chapters;
};
std::vector<TreeBook> build_bible_tree(const VerseList &verses);

// What the columns show.
struct ParallelPassage
{
    enum class View { Book, Chapter, Verse };
    View view = View::Book;
    QString book;
    int chapter = 0; // Chapter and Verse views
    int verse = 0;   // Verse view
};

// The passage of a tree item from its label and those of its parent and grandparent (outermost
// first): one label is a book; a label holding "Chapter" is a chapter of its parent; anything
// else a verse. The numbers are the labels' second blank-separated words; none when a number
// does not parse.
std::optional<ParallelPassage> passage_for_item(const QStringList &labels);

// The records of `verses` the passage keeps, in file order: the book's name matched exactly,
// chapter and verse as numbers.
std::vector<const Verse *> passage_verses(const VerseList &verses, const ParallelPassage &passage);

// The study text a column draws, as the reader's View menu sets it: the kinds shown, the red of
// the words of Jesus and the text's size in pixels.
struct ParallelStudyText
{
    StudyDisplay display;
    QString words_of_jesus = QStringLiteral("#b00000");
    int pixel_size = 0;
};

// One column: for a chapter its heading, then one parallel verse block per kept record, a tagged
// version's Strong's numbers raised or hidden after `strongs_numbers`.
struct ParallelColumn
{
    QString html;
    bool has_verses = false;
};
ParallelColumn parallel_column(const VerseList &verses,
                               const ParallelPassage &passage,
                               const QString &version,
                               const QSet<QString> &bookmarks,
                               const HighlightColors &colors,
                               const QString &font_family,
                               bool strongs_numbers = false,
                               const ParallelStudyText &study = {});

// One column of a search typed as into the reader's search box: the verses search_passages()
// finds, as parallel verse blocks; a chapter found under its heading as in the chapter view.
ParallelColumn parallel_search_column(const VerseList &verses,
                                      const PassageQuery &query,
                                      const QString &version,
                                      const QSet<QString> &bookmarks,
                                      const HighlightColors &colors,
                                      const QString &font_family,
                                      bool strongs_numbers = false,
                                      const ParallelStudyText &study = {});

// What a column shows for a version whose file is not there.
QString parallel_not_installed_html(const QString &version);

// The heading over a chapter: "{book} Chapter {n} ({version})" in steel blue.
QString parallel_chapter_heading(const QString &book,
                                 int chapter,
                                 const QString &version,
                                 const QString &font_family);

} // namespace orvane
