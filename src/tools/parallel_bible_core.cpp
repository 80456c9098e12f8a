/*
 * Turns the verse list of one Bible version into a navigation tree and into the HTML of one
 * display column. A version is read through load_json() with the options of
 * parallel_read_options(), which also rename the books of nested files. The labels of a tree item
 * become a ParallelPassage, passage_verses() picks the matching records, and parallel_column()
 * joins them into HTML; a typed search takes the parallel path through parallel_search_column().
 * Both column builders get their study marks from study_text_html(). The verse lists are passed by
 * reference and the selections are pointers into them, so a list must outlive the selections made
 * from it.
 */
#include "tools/parallel_bible_core.h"

#include "scripture/version_cache.h"
#include "scripture/version_catalog.h"

#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// The size is written out, so a new pair needs a larger number; a number above the count of pairs
// would leave blank pairs at the end.
constexpr std::array<std::pair<QStringView, QStringView>, 18> numeral_names = {{
    {u"I Samuel", u"1 Samuel"},
    {u"II Samuel", u"2 Samuel"},
    {u"I Kings", u"1 Kings"},
    {u"II Kings", u"2 Kings"},
    {u"I Chronicles", u"1 Chronicles"},
    {u"II Chronicles", u"2 Chronicles"},
    {u"I Corinthians", u"1 Corinthians"},
    {u"II Corinthians", u"2 Corinthians"},
    {u"I Thessalonians", u"1 Thessalonians"},
    {u"II Thessalonians", u"2 Thessalonians"},
    {u"I Timothy", u"1 Timothy"},
    {u"II Timothy", u"2 Timothy"},
    {u"I Peter", u"1 Peter"},
    {u"II Peter", u"2 Peter"},
    {u"I John", u"1 John"},
    {u"II John", u"2 John"},
    {u"III John", u"3 John"},
    {u"Revelation of John", u"Revelation"},
}};

// Reads the second blank-separated word, so "Chapter 3" gives 3. Later words are ignored, repeated
// blanks do not shift the position, and a lone word or a non-numeric second word gives no number.
std::optional<int> label_number(const QString &label)
{
    const QStringList words = label.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return std::nullopt;
    bool ok = false;
    const int number = words[1].toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

QString parallel_book_name(const QString &name)
{
    for (const auto &[numbered, plain] : numeral_names) {
        if (name == numbered)
            return plain.toString();
    }
    return name;
}

VersionReadOptions parallel_read_options()
{
    VersionReadOptions options;
    options.file_name = FileNameRule::Mapped;
    options.shapes = AcceptedShapes::FlatOrNested;
    options.other_shape = OtherShape::Empty;
    options.skip_bom = true;
    // Renaming during the read lets the exact name comparison in passage_verses() match one book
    // name against files of either shape.
    options.nested_book_name = parallel_book_name;
    options.nested_book_name_key = u"parallel numerals"_s;
    return options;
}

LoadResult<SharedVerseList> load_json(const QString &version)
{
    return read_version_file_cached(version, parallel_read_options());
}

std::vector<TreeBook> build_bible_tree(const VerseList &verses)
{
    std::vector<TreeBook> books;
    for (const Verse &verse : verses) {
        // Only the last book is compared, so a book whose records are interrupted by another book
        // gets a second entry. The records must already be grouped for a tidy tree.
        if (books.empty() || books.back().name != verse.book_name)
            books.push_back({verse.book_name, {}});
        // Taken after the possible push_back() above, which may move the books in memory; a
        // reference taken earlier could dangle.
        std::vector<TreeChapter> &chapters = books.back().chapters;
        if (chapters.empty() || chapters.back().number != verse.chapter)
            chapters.push_back({verse.chapter, {}});
        chapters.back().verses.push_back(verse.verse);
    }
    return books;
}

std::optional<ParallelPassage> passage_for_item(const QStringList &labels)
{
    // The list must hold at least one label, because last() below may not be called on an empty
    // list.
    if (labels.size() == 1)
        return ParallelPassage{ParallelPassage::View::Book, labels[0]};
    const QString &label = labels.last();
    // Two labels whose last one lacks "Chapter" pass both branches and end in the final return
    // without a passage.
    if (labels.size() == 2 && label.contains(u"Chapter"_s)) {
        const auto chapter = label_number(label);
        if (!chapter)
            return std::nullopt;
        return ParallelPassage{ParallelPassage::View::Chapter, labels[0], *chapter};
    }
    // For example "John", "Chapter 3", "Verse 16" gives the Verse view of John with chapter 3 and
    // verse 16. Both numbers must parse, or there is no passage.
    if (labels.size() == 3) {
        const auto verse = label_number(label);
        const auto chapter = label_number(labels[1]);
        if (!verse || !chapter)
            return std::nullopt;
        return ParallelPassage{ParallelPassage::View::Verse, labels[0], *chapter, *verse};
    }
    return std::nullopt;
}

// The pointers refer to elements of `verses` and are valid only while that list exists unchanged.
// An unknown book gives an empty result.
std::vector<const Verse *> passage_verses(const VerseList &verses, const ParallelPassage &passage)
{
    std::vector<const Verse *> kept;
    for (const Verse &verse : verses) {
        if (verse.book_name != passage.book)
            continue;
        // The Book view skips this test and the next, so the zero chapter and verse it carries
        // never filter anything out.
        if (passage.view != ParallelPassage::View::Book && verse.chapter != passage.chapter)
            continue;
        if (passage.view == ParallelPassage::View::Verse && verse.verse != passage.verse)
            continue;
        kept.push_back(&verse);
    }
    return kept;
}

QString parallel_chapter_heading(const QString &book,
                                 int chapter,
                                 const QString &version,
                                 const QString &font_family)
{
    // Book, version and font family are escaped because they are inserted into markup, where a
    // quote or angle bracket would break the heading.
    return u"<h2 style=\"color: #4682B4; font-family: "_s + escape_rich_text(font_family) +
           u";\">"_s + escape_rich_text(book) + u" Chapter "_s + QString::number(chapter) +
           u" ("_s + escape_rich_text(version) + u")</h2>"_s;
}

namespace {

// The version's marks are read only once a kind is shown.
StudyTextHtml study_text_html(const QString &version, const ParallelStudyText &study)
{
    StudyTextHtml html;
    html.words_of_jesus = study.words_of_jesus;
    html.pixel_size = study.pixel_size;
    if (study.display.any()) {
        // The marks are looked up with the directory from the same options that load_json() reads
        // the version with, so text and marks belong together.
        VersionReadOptions options = parallel_read_options();
        html.source = study_mark_source(StudyMarks::of_version(version, options.directory),
                                        study.display);
    }
    return html;
}

} // namespace

ParallelColumn parallel_column(const VerseList &verses,
                               const ParallelPassage &passage,
                               const QString &version,
                               const QSet<QString> &bookmarks,
                               const HighlightColors &colors,
                               const QString &font_family,
                               bool strongs_numbers,
                               const ParallelStudyText &study)
{
    ParallelColumn column;
    const StudyTextHtml marks = study_text_html(version, study);
    const std::vector<const Verse *> kept = passage_verses(verses, passage);
    column.has_verses = !kept.empty();
    // A rough allowance of 200 characters for each block and 200 for the heading, to save
    // reallocations; longer text still fits, as the string grows.
    column.html.reserve(qsizetype(kept.size()) * 200 + 200);
    // The heading is added even when no verse was kept, so the HTML may be non-empty while
    // has_verses is false. Callers should test the flag, not the text.
    if (passage.view == ParallelPassage::View::Chapter)
        column.html +=
            parallel_chapter_heading(passage.book, passage.chapter, version, font_family);
    for (const Verse *verse : kept)
        column.html += parallel_verse_block(*verse, bookmarks, colors, strongs_numbers, marks);
    return column;
}

ParallelColumn parallel_search_column(const VerseList &verses,
                                      const PassageQuery &query,
                                      const QString &version,
                                      const QSet<QString> &bookmarks,
                                      const HighlightColors &colors,
                                      const QString &font_family,
                                      bool strongs_numbers,
                                      const ParallelStudyText &study)
{
    ParallelColumn column;
    const StudyTextHtml marks = study_text_html(version, study);
    const PassageSearchResult result = search_passages(query, verses);
    column.has_verses = !result.verses.empty();
    // Unlike parallel_column(), a chapter without a match gets no heading, which leaves the
    // column's HTML empty.
    if (query.form == PassageQuery::Form::Chapter && column.has_verses)
        column.html = parallel_chapter_heading(query.book, query.chapter.value, version, font_family);
    // Reserved after the heading is assigned, since that assignment may replace the string's
    // buffer and lose an earlier reservation.
    column.html.reserve(column.html.size() + qsizetype(result.verses.size()) * 200);
    for (const Verse *verse : result.verses)
        column.html += parallel_verse_block(*verse, bookmarks, colors, strongs_numbers, marks);
    return column;
}

QString parallel_not_installed_html(const QString &version)
{
    return u"<p>"_s + escape_rich_text(version_not_installed_text(version)) + u"</p>"_s;
}

} // namespace orvane
