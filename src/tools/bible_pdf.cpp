/*
 * Turns a version's verse list into a PDF book: load_printable_bible reads the verses,
 * prepare_bible_pdf pairs them with a registered font, and write_bible_pdf builds a story of page
 * items and renders it. The building order matters, because the title part goes in first, the
 * contents table is then inserted in front of it, and the text goes on the end. The verses are
 * passed on by shared pointer, so a job does not copy the list.
 */
#include "tools/bible_pdf.h"

#include "reference/term_list.h"
#include "scripture/version_catalog.h"
#include "scripture/version_reader.h"
#include "tools/word_count.h"

#include <QSet>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

constexpr qreal title_size = 80;
constexpr qreal chapter_heading_size = 22;
constexpr qreal text_size = 12;
constexpr qreal contents_size = 10;

} // namespace

// An UnknownShape file counts as Loaded but leaves `verses` null and fills print_error, so the
// refusal comes from prepare_bible_pdf when the user prints. A missing file and the remaining
// errors return early, which keeps the success text at the end from replacing their status.
BibleLoad load_printable_bible(const QString &version)
{
    BibleLoad load;
    auto read = read_version_file(version, lower_case_version_options());
    if (read) {
        load.outcome = BibleLoad::Outcome::Loaded;
        load.bible.verses = std::make_shared<const VerseList>(std::move(read).value());
    } else if (read.error().kind == LoadErrorKind::UnknownShape) {
        // Valid JSON that is not a list of verses: it loads, and printing it then fails.
        load.outcome = BibleLoad::Outcome::Loaded;
        load.bible.print_error = u"The %1 file holds no \"verses\" list."_s.arg(version);
    } else if (read.error().kind == LoadErrorKind::MissingFile) {
        load.outcome = BibleLoad::Outcome::NotFound;
        load.status = version + u" Bible JSON not found."_s;
        return load;
    } else {
        load.outcome = BibleLoad::Outcome::Failed;
        load.status = u"Error loading "_s + version + u": "_s + read.error_message();
        return load;
    }
    load.status = version + u" Bible JSON loaded successfully."_s;
    return load;
}

QString pdf_text_font_name(const QString &version)
{
    static const QSet<QString> arial_versions{u"Japanese"_s, u"Chinese"_s, u"Korean"_s, u"Hebrew"_s,
                                              u"Russian"_s};
    return arial_versions.contains(version) ? u"Arial"_s : u"DejaVu"_s;
}

QStringList table_of_contents_books(const VerseList &verses)
{
    QSet<QString> present;
    QString last;
    for (const Verse &verse : verses) {
        // Comparing with the last name spares a set insertion for each verse of a run, and the set
        // still absorbs a book that comes back later. The isEmpty() test lets in a first verse
        // whose book name is empty, which would otherwise equal the initial `last`.
        if (verse.book_name != last || present.isEmpty()) {
            last = verse.book_name;
            present.insert(last);
        }
    }
    QStringList books;
    // remove() gives true just for a book that is present and takes it out, so what stays in the
    // set afterwards is the names outside BOOK_ORDER.
    for (QStringView book : BOOK_ORDER) {
        if (present.remove(book.toString()))
            books.append(book.toString());
    }
    QStringList others(present.begin(), present.end());
    std::sort(others.begin(), others.end(), code_point_less);
    return books + others;
}

void create_intro_page(PdfStory &story, const QString &version)
{
    PdfParagraphStyle title = pdf_heading_style(pdf_builtin_font(u"Helvetica-Bold"_s, title_size));
    title.alignment = Qt::AlignHCenter;
    title.keep_with_next = false;
    const int style = story.add_style(title);
    // Once the table is in front, the order is table, gap, page break, title, page break, so the
    // title has a page to itself and the text starts on a fresh one.
    story.items.emplace_back(PdfSpacer{300});
    story.items.emplace_back(PdfPageBreak{});
    story.items.emplace_back(PdfParagraph{version + u" Bible"_s, 0, style});
    story.items.emplace_back(PdfPageBreak{});
}

void generate_table_of_contents(PdfStory &story, const VerseList &verses)
{
    PdfTable table;
    table.column_widths = {400, 100};
    table.cell.font = pdf_builtin_font(u"Helvetica"_s, contents_size);
    table.cell.color = Qt::blue;
    table.cell.alignment = Qt::AlignLeft;
    table.cell.padding_bottom = 12;
    table.cell.padding_left = 0;
    table.cell.padding_right = 0;
    const QStringList books = table_of_contents_books(verses);
    table.rows.reserve(size_t(books.size()));
    for (qsizetype i = 0; i < books.size(); ++i)
        table.rows.push_back({books[i], QString::number(i + 1)});
    story.items.insert(story.items.begin(), PdfFlowable(std::move(table)));
}

void generate_bible_content(PdfStory &story, const VerseList &verses, const QFont &text_font)
{
    const int heading = story.add_style(
        pdf_heading_style(pdf_builtin_font(u"Helvetica-Bold"_s, chapter_heading_size)));
    QFont body_font = text_font;
    body_font.setPointSizeF(text_size);
    const int body = story.add_style(pdf_body_style(body_font));

    story.items.reserve(story.items.size() + verses.size() * 2 + 2 * 1200);
    const Verse *previous = nullptr;
    for (const Verse &verse : verses) {
        // The chapter number alone is not enough: from Obadiah 1 to Jonah 1 it stays the same and
        // only the book name shows the change.
        if (!previous || verse.book_name != previous->book_name ||
            verse.chapter != previous->chapter) {
            if (previous)
                story.items.emplace_back(PdfSpacer{14});
            story.items.emplace_back(
                PdfParagraph{verse.book_name + u' ' + QString::number(verse.chapter), 0, heading});
        }
        QString number = QString::number(verse.verse) + u'.';
        // The count covers the number and its full stop but not the space after them: verse 12
        // gives "12." and so 3.
        const int bold = int(number.size());
        story.items.emplace_back(PdfParagraph{number + u' ' + verse.text, bold, body});
        story.items.emplace_back(PdfSpacer{12});
        previous = &verse;
    }
}

PreparedJob prepare_bible_pdf(const PrintableBible &bible,
                              const QString &version,
                              const QString &path,
                              const PdfFonts &fonts)
{
    if (!bible.verses)
        return {std::nullopt,
                bible.print_error.isEmpty() ? u"No Bible is loaded."_s : bible.print_error};
    const QString font_name = pdf_text_font_name(version);
    const auto font = fonts.font(font_name, text_size);
    if (!font)
        return {std::nullopt, fonts.missing_reason(font_name)};
    return {BiblePdfJob{bible, version, *font, path}, {}};
}

PdfRenderResult write_bible_pdf(const BiblePdfJob &job,
                                const std::function<void(int)> &progress,
                                const std::atomic_bool *cancel)
{
    // Starts below any real percentage so that the first report gets through; a value equal to the
    // one before it is dropped.
    int shown = -1;
    const auto report = [&](int percent) {
        if (progress && percent != shown) {
            shown = percent;
            progress(percent);
        }
    };
    if (!job.bible.verses) {
        PdfRenderResult failed;
        failed.error = job.bible.print_error;
        return failed;
    }
    const VerseList &verses = *job.bible.verses;
    PdfStory story;
    report(25);
    create_intro_page(story, job.version);
    report(50);
    generate_table_of_contents(story, verses);
    report(75);
    generate_bible_content(story, verses, job.text_font);
    report(90);

    PdfPageSetup setup;
    setup.title = job.version + u" Bible"_s;
    // The rendered share fills the last tenth of the scale: 0.57 gives 90 + 5 = 95. `cancel` is
    // passed on here only, so the building steps above run to their end.
    PdfRenderResult result = render_pdf_story(
        story, job.path, setup, [&](double share) { report(90 + int(share * 10)); }, cancel);
    if (result.outcome == PdfOutcome::Written)
        report(100);
    return result;
}

} // namespace orvane
