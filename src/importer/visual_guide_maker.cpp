/*
 * Counts the text of the KJV book by book and draws the counts as charts, each a picture with a
 * title, a quoted verse and a caption. The figures are counted once and then only read: a chart
 * function lays the frame with Canvas, paints inside chart_area, quotes its verse and closes the
 * painter as it hands the picture back. The entry point at the end reads the inputs, has all
 * pictures drawn in memory, saves them, and writes the XML list last. Failures while counting or
 * quoting travel as exceptions up to that function, which reports them as text.
 */
#include "importer/visual_guide_maker.h"

#include "common/app_paths.h"
#include "common/safe_file.h"
#include "importer/xml_output.h"
#include "reference/lexicon_data.h"
#include "scripture/bible_reference.h"
#include "scripture/version_catalog.h"
#include "scripture/version_reader.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace orvane {

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int W = GUIDE_PICTURE_WIDTH;
constexpr int H = GUIDE_PICTURE_HEIGHT;
// The chart stands from y = 280 to 1540, between the title's rule at 245 and the quotation's rule
// at 1565. A change to its height has to be matched in Canvas and in the fixed margins of the
// charts.
const QRect chart_area(120, 280, W - 240, 1260);

const QColor paper(0xf8, 0xf4, 0xea);
const QColor ink(0x2d, 0x36, 0x40);
const QColor muted(0x6b, 0x72, 0x80);
const QColor rule(0xd9, 0xd0, 0xbd);

// Section colours, chosen to stay apart for readers with the common colour-vision deficiencies.
const QColor palette[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
                          QColor(0x2c, 0xa0, 0x2c), QColor(0x94, 0x67, 0xbd),
                          QColor(0x8c, 0x56, 0x4b), QColor(0x17, 0xbe, 0xcf)};

// Sizes are in pixels, not points, so that text keeps its proportion to the fixed pixel layout
// whatever the screen's resolution. Qt needs a QGuiApplication before fonts can be used, even
// though the drawing goes to an image.
QFont font(const QString &family, int pixels, bool bold = false, bool italic = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont sans(int pixels, bool bold = false)
{
    return font(u"DejaVu Sans"_s, pixels, bold);
}

QFont serif(int pixels, bool bold = false, bool italic = false)
{
    return font(u"DejaVu Serif"_s, pixels, bold, italic);
}

// A section of the canon: its name and how many books of the canonical order it takes.
struct Section
{
    QString name;
    int books;
};

// The counts cut the canonical order into runs, so they must add up to the testament's books: 5 +
// 12 + 5 + 5 + 12 = 39. The tiles and the bar colours both walk the books by these numbers, and a
// wrong one would shift the books after it into another section.
const std::vector<Section> old_testament_sections = {
    {u"Law"_s, 5},
    {u"History"_s, 12},
    {u"Poetry and Wisdom"_s, 5},
    {u"Major Prophets"_s, 5},
    {u"Minor Prophets"_s, 12},
};
// 4 + 1 + 13 + 8 + 1 = 27. The thirteen letters of Paul run from Romans to Philemon, so Hebrews
// falls under the General Letters.
const std::vector<Section> new_testament_sections = {
    {u"Gospels"_s, 4},         {u"History"_s, 1},  {u"Letters of Paul"_s, 13},
    {u"General Letters"_s, 8}, {u"Prophecy"_s, 1},
};

// What the generator counts in the KJV, per book in canonical order.
struct BookFigures
{
    QString name;
    // Counts just the chapters that have verses, so it is smaller than chapter_verses.size() when
    // the text skips a chapter.
    int chapters = 0;
    int verses = 0;
    int words = 0;
    std::vector<int> chapter_verses; // verses of chapter 1, 2, ...
    // Keys keep their case and lose a possessive ending, so “LORD” and “Lord” are two keys. A
    // capital that opens a sentence counts as well, so ordinary words such as “And” are in here
    // too.
    QHash<QString, int> names;       // occurrences of capitalised words
};

// The words of a verse: runs of letters, an apostrophe inside a word kept ("LORD’s").
template<typename Visit> void for_each_word(const QString &text, Visit visit)
{
    // Start of the word being read, or -1 between words. `i` runs one past the end, where a space
    // stands in for a character, so that a word ending the text is still handed over.
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const QChar c = i < text.size() ? text[i] : QChar(u' ');
        // An apostrophe counts just inside a word, so an opening quotation mark never starts one.
        // Any other character that is not a letter ends the word: “Beer-sheba” gives two words,
        // and digits give none.
        const bool apostrophe = (c == u'\'' || c == u'’') && start >= 0;
        if (c.isLetter() || apostrophe) {
            if (start < 0)
                start = i;
            continue;
        }
        if (start >= 0) {
            QStringView word = QStringView(text).sliced(start, i - start);
            // A closing quotation mark can't be told from an apostrophe until the word is over, so
            // it is taken off here: “sons’” gives “sons”.
            while (!word.isEmpty() && (word.back() == u'\'' || word.back() == u'’'))
                word.chop(1);
            // The view points into `text`; a visitor that keeps the word has to copy it, as
            // count() does with toString().
            visit(word);
            start = -1;
        }
    }
}

// The possessive ending dropped, so "David’s" counts as "David".
QStringView base_word(QStringView word)
{
    // A text may hold the curly or the straight apostrophe, and either ending is two UTF-16 units
    // long. A plural possessive has already lost its apostrophe in for_each_word(), so it passes
    // unchanged.
    if (word.endsWith(u"’s") || word.endsWith(u"'s"))
        word.chop(2);
    return word;
}

// Holds the counts together with a pointer to the verses they came from. The pointer is borrowed:
// the VerseList must outlive the Figures, which holds in draw_visual_guide() because the figures
// last no longer than that call.
struct Figures
{
    std::vector<BookFigures> books;  // the sixty-six, canonical order
    QHash<QString, int> frequencies; // lower-cased words over the whole Bible
    const VerseList *verses = nullptr;

    // A reference that does not parse, one without a verse number, and a verse that is absent or
    // empty all end in the same exception, so a chart never shows an empty quotation.
    QString verse_text(const QString &reference) const
    {
        const std::optional<ParsedReference> parsed = parse_reference(reference);
        const std::optional<QString> text =
            parsed && parsed->verse
                ? get_verse_text(*verses, parsed->book, parsed->chapter, *parsed->verse)
                : std::nullopt;
        if (!text || text->isEmpty())
            throw std::runtime_error((u"the KJV has no verse "_s + reference).toStdString());
        return *text;
    }
};

// Goes over the verses once. The books are set up first, in canonical order and with zero counts,
// so an index into `books` means the same book to each chart, even if the text lacks that book.
Figures count(const VerseList &kjv)
{
    Figures figures;
    figures.verses = &kjv;
    QHash<QString, std::size_t> index;
    for (const QStringView book : BOOK_ORDER) {
        index.insert(book.toString(), figures.books.size());
        BookFigures figures_of;
        figures_of.name = book.toString();
        figures.books.push_back(std::move(figures_of));
    }
    for (const Verse &verse : kjv) {
        const auto found = index.constFind(verse.book_name);
        // Verses of books outside the canonical list and chapters outside 1 to 1000 are passed
        // over. The upper bound keeps a stray number from growing chapter_verses without limit;
        // the lower keeps chapter - 1 from falling below zero.
        if (found == index.constEnd() || verse.chapter < 1 || verse.chapter > 1000)
            continue;
        BookFigures &book = figures.books[*found];
        // The list grows to the highest chapter seen, with 0 for those not met yet, so chapters
        // may come in any order: chapter 5 first makes the list 5 long, with a 1 at index 4.
        if (std::size_t(verse.chapter) > book.chapter_verses.size())
            book.chapter_verses.resize(std::size_t(verse.chapter), 0);
        ++book.chapter_verses[std::size_t(verse.chapter) - 1];
        ++book.verses;
        // The word adds to the book's total, and its base form to the other two counts: “David’s”
        // adds one to the names under “David” and one to the frequencies under “david”.
        for_each_word(verse.text, [&](QStringView word) {
            ++book.words;
            const QStringView base = base_word(word);
            if (base.isEmpty())
                return;
            if (base.front().isUpper())
                ++book.names[base.toString()];
            ++figures.frequencies[base.toString().toLower()];
        });
    }
    // An entry of 0 is a gap left by resize(), not a chapter, so it is not counted.
    for (BookFigures &book : figures.books)
        book.chapters = int(std::count_if(book.chapter_verses.begin(), book.chapter_verses.end(),
                                          [](int n) { return n > 0; }));
    // The first and the last book are tested in place of the whole list: a file holding one
    // testament alone is refused here, before any drawing. It also ensures that the total of
    // verses is above zero, which testaments() divides by.
    if (figures.books.front().verses == 0 || figures.books.back().verses == 0)
        throw std::runtime_error("the KJV lacks Genesis or Revelation");
    return figures;
}

// A picture with its frame drawn: title, subtitle, the quoted verse at the foot and the source.
class Canvas
{
public:
    // The painter stays open on the image from here until finish(), and the charts draw through it
    // directly. They set their own pen and font before drawing, as the frame leaves its last ones
    // in place.
    Canvas(const QString &title, const QString &subtitle) : image(W, H, QImage::Format_RGB32)
    {
        image.fill(paper);
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(ink);
        painter.setFont(serif(72, true));
        painter.drawText(QRect(0, 50, W, 100), Qt::AlignHCenter | Qt::AlignVCenter, title);
        painter.setPen(muted);
        painter.setFont(sans(34));
        painter.drawText(QRect(100, 160, W - 200, 60), Qt::AlignHCenter | Qt::AlignVCenter,
                         subtitle);
        painter.setPen(QPen(rule, 3));
        painter.drawLine(300, 245, W - 300, 245);
    }

    // The verse at the foot, in the KJV's words, with its reference.
    void quote(const Figures &figures, const QString &reference)
    {
        const QString text = figures.verse_text(reference);
        const QRect box(160, 1580, W - 320, 150);
        painter.setPen(QPen(rule, 3));
        painter.drawLine(300, 1565, W - 300, 1565);
        painter.setPen(ink);
        painter.setFont(serif(34, false, true));
        // The no-break spaces keep a reference such as “2 Timothy 3:16” together when the text
        // wraps.
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         u"“"_s + text + u"”  — "_s +
                             QString(reference).replace(u' ', QChar::Nbsp));
        painter.setPen(muted);
        painter.setFont(sans(22));
        painter.drawText(QRect(0, H - 60, W - 60, 40), Qt::AlignRight | Qt::AlignVCenter,
                         u"Counted from the King James Version by Orvane Lite"_s);
        // Kept for the caption, where draw_visual_guide() sets it in brackets.
        citations.append(reference);
    }

    // Ends the painter before the image is handed out, so nothing may be drawn afterwards. The
    // chart functions call it as the last member of their braced result; such a list is evaluated
    // from left to right, so the citations are copied before it.
    QImage finish()
    {
        painter.end();
        return image;
    }

    // Declared before the painter, so it is built first and destroyed last. This matters when
    // quote() throws before finish(): the painter is still active then and has to be gone before
    // its image.
    QImage image;
    QPainter painter;
    QStringList citations;
};

// Puts commas in from the right, so that an insertion never moves the places still to come:
// 1234567 becomes 1234,567 and then 1,234,567. Meant for counts; a minus sign would be taken for a
// digit.
QString thousands(int number)
{
    QString digits = QString::number(number);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return digits;
}

int total_books(const std::vector<Section> &sections)
{
    int total = 0;
    for (const Section &section : sections)
        total += section.books;
    return total;
}

// Tiles of books, one row per section: each tile names the book and its chapters.
void draw_book_tiles(Canvas &canvas,
                     const Figures &figures,
                     std::size_t first_book,
                     const std::vector<Section> &sections)
{
    QPainter &p = canvas.painter;
    // All rows share the tile width of the fullest section, so the books line up in columns: 12 to
    // a row for the Old Testament. There must be a section with at least one book, as the sizes
    // below are divided by both numbers.
    int widest = 0;
    for (const Section &section : sections)
        widest = std::max(widest, section.books);
    const int label_width = 330;
    const int gap = 14;
    const int tile_width = (chart_area.width() - label_width - gap * widest) / widest;
    // Five sections give rows of 1260 / 5 = 252 pixels, in which a tile is 252 - 14 - 16 = 222
    // high.
    const int row_height = chart_area.height() / int(sections.size());
    // One size for every name: the largest at which each word of each name fits its tile.
    int name_size = 24;
    // The size only goes down from one word to the next, so it ends as the largest that suits them
    // all, with 12 as the floor. Words are measured singly because a tile can wrap “1 Samuel” at
    // its space but not break “Deuteronomy”. The 12 pixels taken off the tile's width are the
    // margins of 6 at each side in the drawing below.
    for (std::size_t b = first_book; b < first_book + std::size_t(total_books(sections)); ++b) {
        for (const QString &word : figures.books[b].name.split(u' ')) {
            while (name_size > 12 &&
                   QFontMetrics(sans(name_size, true)).horizontalAdvance(word) > tile_width - 12)
                --name_size;
        }
    }
    std::size_t book = first_book;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const QColor colour = palette[s % std::size(palette)];
        const int top = chart_area.top() + int(s) * row_height;
        p.setPen(colour.darker(130));
        p.setFont(sans(34, true));
        p.drawText(QRect(chart_area.left(), top, label_width - 20, row_height - gap),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   sections[s].name + u"\n"_s + QString::number(sections[s].books) +
                       (sections[s].books == 1 ? u" book"_s : u" books"_s));
        // `book` runs on across the rows while `i` starts anew in each, which is how the section
        // sizes are laid over the canonical order.
        for (int i = 0; i < sections[s].books; ++i, ++book) {
            const BookFigures &figures_of = figures.books[book];
            const QRect tile(chart_area.left() + label_width + i * (tile_width + gap), top + 8,
                             tile_width, row_height - gap - 16);
            QPainterPath path;
            path.addRoundedRect(tile, 14, 14);
            p.fillPath(path, colour.lighter(175));
            p.setPen(QPen(colour, 3));
            p.drawPath(path);
            p.setPen(ink);
            p.setFont(sans(name_size, true));
            p.drawText(tile.adjusted(6, 10, -6, -tile.height() / 2),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, figures_of.name);
            p.setFont(sans(46, true));
            p.setPen(colour.darker(150));
            p.drawText(tile.adjusted(4, tile.height() / 2 - 20, -4, -30), Qt::AlignCenter,
                       QString::number(figures_of.chapters));
            p.setFont(sans(20));
            p.setPen(muted);
            p.drawText(tile.adjusted(4, 0, -4, -10), Qt::AlignHCenter | Qt::AlignBottom,
                       figures_of.chapters == 1 ? u"chapter"_s : u"chapters"_s);
        }
    }
}

// Horizontal bars, one per label, in as many columns as needed; colour per bar.
void draw_bars(Canvas &canvas,
               const std::vector<std::pair<QString, int>> &bars,
               const std::vector<QColor> &colours,
               int columns)
{
    QPainter &p = canvas.painter;
    // Rounded up, so that no bar is left over: 66 books in 3 columns give 22 rows, 40 words in 2
    // give 20. A column is filled from top to bottom before the next begins. Neither `bars` nor
    // `colours` may be empty, as the code divides by their sizes.
    const int per_column = int((bars.size() + std::size_t(columns) - 1) / std::size_t(columns));
    const int column_width = chart_area.width() / columns;
    const int row_height = chart_area.height() / per_column;
    const int label_width = 270;
    // Starts at 1, so that values that are all zero do not lead to a division by zero.
    int largest = 1;
    for (const auto &[label, value] : bars)
        largest = std::max(largest, value);
    // Leaves 150 pixels beside the longest bar for its number.
    const int bar_room = column_width - label_width - 150;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int column = int(i) / per_column;
        const int row = int(i) % per_column;
        const int left = chart_area.left() + column * column_width;
        const int top = chart_area.top() + row * row_height;
        p.setPen(ink);
        p.setFont(sans(std::min(row_height - 8, 26)));
        p.drawText(QRect(left, top, label_width - 16, row_height),
                   Qt::AlignRight | Qt::AlignVCenter, bars[i].first);
        // Lengths go by the largest value of the whole chart, not of the column, so bars compare
        // across columns. At least 2 pixels are drawn: with 800 pixels of room and a largest of
        // 40000, a value of 60 comes to 1.2 and is raised to 2.
        const int length = std::max(2, int(double(bars[i].second) / largest * bar_room));
        // A row 57 high has 57 / 6 = 9 pixels above the bar and a bar of 57 * 2 / 3 = 38, which
        // leaves a gap before the next.
        const QRect bar(left + label_width, top + row_height / 6, length, row_height * 2 / 3);
        p.fillRect(bar, colours[i % colours.size()]);
        p.setPen(muted);
        p.drawText(QRect(bar.right() + 10, top, 150, row_height), Qt::AlignLeft | Qt::AlignVCenter,
                   thousands(bars[i].second));
    }
}

// The colour of each canonical book: its section's colour.
std::vector<QColor> section_colours()
{
    std::vector<QColor> colours;
    // Runs on from one testament to the next, and as there are ten sections for six colours, they
    // come round again: the Gospels at 5 take the last colour, Acts at 6 takes the first. The tile
    // pictures count from 0 for each testament, so there the Gospels have the first colour.
    int s = 0;
    for (const auto *sections : {&old_testament_sections, &new_testament_sections}) {
        for (const Section &section : *sections) {
            for (int i = 0; i < section.books; ++i)
                colours.push_back(palette[s % std::size(palette)]);
            ++s;
        }
    }
    return colours;
}

// From pale to deep blue as `value` goes from 0 to `largest`.
QColor heat(int value, int largest)
{
    // Zero gets a sandy tone off the blue scale, so that “none” is not mistaken for “few”.
    if (value <= 0)
        return QColor(0xee, 0xe8, 0xda);
    // A square-root scale, so the many short chapters are told apart as well as the few long.
    const double t = std::sqrt(std::min(1.0, double(value) / std::max(largest, 1)));
    // With 176 as the largest, a chapter of 44 verses has t = sqrt(0.25) = 0.5 and lands halfway,
    // at a red of 198 - 95 = 103. Values above `largest` are held at the deep end, which
    // names_through_the_books() makes use of.
    const QColor low(0xc6, 0xdb, 0xef);
    const QColor high(0x08, 0x30, 0x6b);
    return QColor(int(low.red() + t * (high.red() - low.red())),
                  int(low.green() + t * (high.green() - low.green())),
                  int(low.blue() + t * (high.blue() - low.blue())));
}

// Paints the scale one pixel column at a time through heat() itself, so the legend follows any
// change to the cells' colours. The values begin at 1 and leave out the tone for zero: with a
// largest of 176 the first column shows 1 and the last, x = 499, shows 1 + 175 = 176.
void draw_heat_legend(QPainter &p, int largest, const QString &what, int top)
{
    const QRect scale(W - 760, top, 500, 26);
    for (int x = 0; x < scale.width(); ++x)
        p.fillRect(scale.left() + x, scale.top(), 1, scale.height(),
                   heat(1 + x * largest / scale.width(), largest));
    p.setPen(ink);
    p.setFont(sans(24));
    p.drawText(QRect(scale.left() - 420, top - 4, 400, 34), Qt::AlignRight | Qt::AlignVCenter,
               what);
    p.drawText(QRect(scale.left(), top + 28, 100, 30), Qt::AlignLeft, u"1"_s);
    p.drawText(QRect(scale.right() - 100, top + 28, 100, 30), Qt::AlignRight,
               QString::number(largest));
}

// The steps are those of the other charts: frame, drawing, quotation, result. quote() has to come
// before the result, because it fills the citations copied there and because the last member
// closes the painter.
GuidePicture old_testament_books(const Figures &figures)
{
    Canvas canvas(u"Books of the Old Testament"_s,
                  u"Thirty-nine books in five sections, with the number of chapters of each"_s);
    draw_book_tiles(canvas, figures, 0, old_testament_sections);
    canvas.quote(figures, u"Luke 24:44"_s);
    return {u"Books of the Old Testament"_s, u"01_old_testament_books.png"_s,
            u"The thirty-nine books from Genesis to Malachi grouped as law, history, poetry and "
            "the prophets, each with its chapters in the KJV"_s,
            canvas.citations, canvas.finish()};
}

GuidePicture new_testament_books(const Figures &figures)
{
    Canvas canvas(u"Books of the New Testament"_s,
                  u"Twenty-seven books in five sections, with the number of chapters of each"_s);
    // OLD_TESTAMENT_BOOKS serves as the index of Matthew, the first book after the Old Testament.
    // Paul's letters are the fullest row here, so the tiles are sized for 13 to a row.
    draw_book_tiles(canvas, figures, OLD_TESTAMENT_BOOKS, new_testament_sections);
    canvas.quote(figures, u"2 Timothy 3:16"_s);
    return {u"Books of the New Testament"_s, u"02_new_testament_books.png"_s,
            u"The twenty-seven books from Matthew to Revelation: gospels, history, letters and "
            "prophecy, each with its chapters in the KJV"_s,
            canvas.citations, canvas.finish()};
}

// Draws two of the pictures: `in_words` picks the value, the wording, the verse and the file name.
// The bars stay in canonical order, one for each book, because section_colours() is matched to
// them by index alone.
GuidePicture book_lengths(const Figures &figures, bool in_words)
{
    const QString what = in_words ? u"words"_s : u"verses"_s;
    int total = 0;
    std::vector<std::pair<QString, int>> bars;
    for (const BookFigures &book : figures.books) {
        const int value = in_words ? book.words : book.verses;
        bars.emplace_back(book.name, value);
        total += value;
    }
    Canvas canvas(
        u"The Length of Each Book in "_s + (in_words ? u"Words"_s : u"Verses"_s),
        u"%1 %2 in all, counted book by book; colours mark the sections of the canon"_s.arg(
            thousands(total), what));
    draw_bars(canvas, bars, section_colours(), 3);
    canvas.quote(figures, in_words ? u"John 21:25"_s : u"John 20:31"_s);
    return {u"Length of each book in "_s + what,
            in_words ? u"04_book_words.png"_s : u"03_book_verses.png"_s,
            u"How many %1 each of the sixty-six books has in the KJV"_s.arg(what), canvas.citations,
            canvas.finish()};
}

GuidePicture chapter_map(const Figures &figures)
{
    // `widest` is the highest chapter number in a book and sets the number of columns; `largest`
    // is the most verses in a chapter and sets the deep end of the shading. In the KJV both come
    // from Psalms: 150 and 176.
    int widest = 0;
    int largest = 0;
    int chapters = 0;
    for (const BookFigures &book : figures.books) {
        widest = std::max(widest, int(book.chapter_verses.size()));
        chapters += book.chapters;
        for (int n : book.chapter_verses)
            largest = std::max(largest, n);
    }
    Canvas canvas(
        u"Every Chapter of the Bible"_s,
        u"%1 chapters, one cell each, shaded by the number of verses"_s.arg(thousands(chapters)));
    QPainter &p = canvas.painter;
    const int label_width = 250;
    const QRect grid = chart_area.adjusted(label_width, 0, 0, -60);
    // Cell sizes are kept as fractions: 1200 / 66 is 18.18, and rounding down to 18 would leave
    // the last book 12 pixels short of the grid's foot. The type size below then comes to min(17,
    // 18 - 2) = 16.
    const double cell_width = double(grid.width()) / widest;
    const double cell_height = double(grid.height()) / double(figures.books.size());
    p.setFont(sans(std::min(17, int(cell_height) - 2)));
    for (std::size_t b = 0; b < figures.books.size(); ++b) {
        const BookFigures &book = figures.books[b];
        const double top = grid.top() + double(b) * cell_height;
        p.setPen(ink);
        p.drawText(QRectF(chart_area.left(), top, label_width - 12, cell_height),
                   Qt::AlignRight | Qt::AlignVCenter, book.name);
        // Cells go up to the book's last chapter, and beyond that the paper shows. Taking 1 pixel
        // off each side leaves a gap of 2 between neighbours.
        for (std::size_t c = 0; c < book.chapter_verses.size(); ++c)
            p.fillRect(QRectF(grid.left() + double(c) * cell_width + 1, top + 1, cell_width - 2,
                              cell_height - 2),
                       heat(book.chapter_verses[c], largest));
    }
    p.setPen(muted);
    p.setFont(sans(22));
    // Chapter c is column c - 1. The box reaches 30 pixels past the cell on both sides, so the
    // number stays centred on its column even where it is wider than the cell.
    for (int c = 10; c <= widest; c += 10)
        p.drawText(
            QRectF(grid.left() + (c - 1) * cell_width - 30, grid.bottom() + 4, 60 + cell_width, 30),
            Qt::AlignHCenter | Qt::AlignTop, QString::number(c));
    draw_heat_legend(p, largest, u"verses in a chapter"_s, grid.bottom() + 44);
    canvas.quote(figures, u"Psalms 119:105"_s);
    return {u"Every chapter of the Bible"_s, u"05_chapter_map.png"_s,
            u"All the chapters of the sixty-six books, each shaded by its number of verses in "
            "the KJV"_s,
            canvas.citations, canvas.finish()};
}

GuidePicture psalms(const Figures &figures)
{
    // Psalms is the nineteenth book, so index 18: five books of law, twelve of history, then Job
    // at 17.
    const BookFigures &book = figures.books[18];
    const std::vector<int> &lengths = book.chapter_verses;
    // Of equal lengths the first is taken, in both searches. The distance from the start is an
    // index, so the psalm's number is that plus 1.
    const auto longest = std::max_element(lengths.begin(), lengths.end());
    const auto shortest = std::min_element(lengths.begin(), lengths.end());
    Canvas canvas(u"The Psalms, Psalm by Psalm"_s,
                  u"The verses of each of the %1 psalms: the longest is Psalm %2 with %3, the "
                  "shortest Psalm %4 with %5"_s.arg(lengths.size())
                      .arg(longest - lengths.begin() + 1)
                      .arg(*longest)
                      .arg(shortest - lengths.begin() + 1)
                      .arg(*shortest));
    QPainter &p = canvas.painter;
    const QRect plot = chart_area.adjusted(60, 20, 0, -70);
    const double bar_width = double(plot.width()) / double(lengths.size());
    p.setPen(QPen(rule, 2));
    p.setFont(sans(22));
    // One line for every 25 verses up to the longest psalm: 176 gives seven, from 25 to 175. They
    // are drawn before the bars, which therefore cover them.
    for (int mark = 25; mark <= *longest; mark += 25) {
        const double y = plot.bottom() - double(mark) / *longest * plot.height();
        p.setPen(QPen(rule, 2));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(muted);
        p.drawText(QRectF(plot.left() - 70, y - 15, 60, 30), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(mark));
    }
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        // The longest psalm fills the plot's height and the others take their share of it: 88
        // verses out of 176 stand half as high.
        const double height = double(lengths[i]) / *longest * plot.height();
        // Compared by position and not by length, so that psalms that tie with the longest or
        // shortest stay unmarked and the chart agrees with the one named in the subtitle.
        const bool marked =
            int(i) == longest - lengths.begin() || int(i) == shortest - lengths.begin();
        p.fillRect(QRectF(plot.left() + double(i) * bar_width + 1, plot.bottom() - height,
                          bar_width - 2, height),
                   marked ? palette[1] : palette[0]);
    }
    p.setPen(muted);
    for (int n = 10; n <= int(lengths.size()); n += 10)
        p.drawText(
            QRectF(plot.left() + (n - 1) * bar_width - 30, plot.bottom() + 8, 60 + bar_width, 30),
            Qt::AlignHCenter | Qt::AlignTop, QString::number(n));
    p.setPen(ink);
    p.drawText(QRect(plot.left(), plot.bottom() + 40, plot.width(), 30), Qt::AlignHCenter,
               u"psalm number"_s);
    canvas.quote(figures, u"Psalms 150:6"_s);
    return {u"The Psalms, psalm by psalm"_s, u"06_psalms.png"_s,
            u"The number of verses of every psalm, the longest and the shortest marked"_s,
            canvas.citations, canvas.finish()};
}

// Small words that carry no subject of their own: left out of the frequency chart.
const QSet<QString> &function_words()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The entries must be in lower case, as they are looked up with the lower-cased keys of
    // Figures::frequencies.
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *word :
             {"a",       "about",  "according", "after", "again",     "against", "all",
              "also",    "am",     "among",     "an",    "and",       "any",     "are",
              "art",     "as",     "at",        "away",  "be",        "because", "been",
              "before",  "behold", "being",     "bring", "brought",   "but",     "by",
              "came",    "come",   "days",      "did",   "do",        "doth",    "down",
              "even",    "every",  "for",       "forth", "from",      "gave",    "give",
              "given",   "go",     "great",     "had",   "hast",      "hath",    "have",
              "he",      "her",    "him",       "his",   "how",       "i",       "if",
              "in",      "into",   "is",        "it",    "know",      "let",     "like",
              "made",    "make",   "many",      "may",   "me",        "mine",    "more",
              "much",    "my",     "neither",   "no",    "nor",       "not",     "now",
              "o",       "of",     "on",        "one",   "or",        "other",   "our",
              "out",     "over",   "own",       "pass",  "put",       "said",    "saith",
              "same",    "say",    "saying",    "see",   "shall",     "shalt",   "she",
              "should",  "so",     "some",      "such",  "take",      "than",    "that",
              "the",     "thee",   "their",     "them",  "then",      "there",   "therefore",
              "thereof", "these",  "they",      "thine", "this",      "those",   "thou",
              "through", "thus",   "thy",       "to",    "took",      "two",     "unto",
              "up",      "upon",   "us",        "very",  "was",       "we",      "went",
              "were",    "what",   "when",      "where", "wherefore", "which",   "who",
              "whom",    "why",    "will",      "with",  "without",   "would",   "ye",
              "yet",     "you",    "your"})
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words;
}

GuidePicture frequent_words(const Figures &figures)
{
    std::vector<std::pair<QString, int>> words;
    for (auto it = figures.frequencies.cbegin(); it != figures.frequencies.cend(); ++it) {
        // The keys are lower-cased and freed of “’s”, so “LORD”, “Lord” and “lord’s” are one word
        // here. Single letters are dropped whether or not they are in the list.
        if (it.key().size() > 1 && !function_words().contains(it.key()))
            words.emplace_back(it.key(), it.value());
    }
    // Equal counts fall back on the alphabet. A QHash gives its entries in no fixed order, so
    // without this the order of ties, and even which word comes fortieth, could change from run to
    // run.
    std::sort(words.begin(), words.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    // Taking the smaller number keeps resize() from filling a short list up with empty words.
    words.resize(std::min<std::size_t>(words.size(), 40));
    Canvas canvas(u"The Most Frequent Words"_s,
                  u"The forty commonest words of the KJV, small joining words such as “the”, "
                  "“and” and “unto” left aside"_s);
    // The two colours alternate from row to row and say nothing about the words.
    draw_bars(canvas, words, {palette[0], palette[2]}, 2);
    canvas.quote(figures, u"Isaiah 40:8"_s);
    return {u"The most frequent words"_s, u"07_frequent_words.png"_s,
            u"The forty words the KJV uses most, without the small joining words"_s,
            canvas.citations, canvas.finish()};
}

// Counts of a few names in every book, as a grid of shaded cells.
GuidePicture names_through_the_books(const Figures &figures)
{
    const QStringList names = {u"Abraham"_s, u"Moses"_s,     u"David"_s, u"Solomon"_s, u"Elijah"_s,
                               u"Israel"_s,  u"Jerusalem"_s, u"Jesus"_s, u"Peter"_s,   u"Paul"_s};
    // The largest count in one cell sets the shading of the whole grid, so cells compare across
    // names as well as across books. QHash::value() gives 0 for a name that a book does not have.
    int largest = 0;
    for (const BookFigures &book : figures.books) {
        for (const QString &name : names)
            largest = std::max(largest, book.names.value(name));
    }
    Canvas canvas(u"Names Through the Books"_s,
                  u"How often ten names occur in each book, Genesis at the left, Revelation at "
                  "the right"_s);
    QPainter &p = canvas.painter;
    const int label_width = 230;
    const QRect grid = chart_area.adjusted(label_width, 0, 0, -250);
    const double cell_width = double(grid.width()) / double(figures.books.size());
    const double cell_height = double(grid.height()) / names.size();
    for (int r = 0; r < names.size(); ++r) {
        const double top = grid.top() + r * cell_height;
        int total = 0;
        for (std::size_t b = 0; b < figures.books.size(); ++b) {
            const int n = figures.books[b].names.value(names[r]);
            total += n;
            const QRectF cell(grid.left() + double(b) * cell_width + 1, top + 1, cell_width - 2,
                              cell_height - 2);
            // Half the largest is passed, so that a few very high counts do not leave the rest
            // pale: with a largest of 200, counts from 100 up share the deepest blue.
            p.fillRect(cell, heat(n, largest / 2));
            if (n > 0) {
                // Above a quarter of the largest, heat() has gone more than 0.7 of the way to dark
                // blue (50 on a scale of 100 gives sqrt(0.5)), so the digits turn white to stay
                // readable.
                p.setPen(n > largest / 4 ? Qt::white : ink);
                // Three digits take smaller type, as the columns are narrow.
                p.setFont(sans(n >= 100 ? 13 : 15));
                p.drawText(cell, Qt::AlignCenter, QString::number(n));
            }
        }
        p.setPen(ink);
        p.setFont(sans(28, true));
        p.drawText(QRectF(chart_area.left(), top, label_width - 16, cell_height / 2 + 10),
                   Qt::AlignRight | Qt::AlignBottom, names[r]);
        p.setFont(sans(20));
        p.setPen(muted);
        p.drawText(QRectF(chart_area.left(), top + cell_height / 2 + 10, label_width - 16,
                          cell_height / 2 - 10),
                   Qt::AlignRight | Qt::AlignTop, thousands(total) + u" times"_s);
    }
    // Book names written upwards below their column.
    p.setFont(sans(17));
    p.setPen(ink);
    for (std::size_t b = 0; b < figures.books.size(); ++b) {
        // save() and restore() confine the shift and the turn to one name; without them each name
        // would be placed relative to the one before it.
        p.save();
        p.translate(grid.left() + (double(b) + 0.5) * cell_width + 6, grid.bottom() + 12);
        // After this quarter turn text runs up the page and negative x points down it. The box
        // from -230 to -4, aligned right, thus puts the end of each name just below the grid, and
        // long names reach further down than short ones.
        p.rotate(-90);
        p.drawText(QRectF(-230, -12, 226, 24), Qt::AlignRight | Qt::AlignVCenter,
                   figures.books[b].name);
        p.restore();
    }
    canvas.quote(figures, u"Hebrews 11:32"_s);
    return {u"Names through the books"_s, u"08_names.png"_s,
            u"How often Abraham, Moses, David, Solomon, Elijah, Israel, Jerusalem, Jesus, Peter "
            "and Paul are named in each book of the KJV"_s,
            canvas.citations, canvas.finish()};
}

// Vertical bars with a large letter below each.
void draw_letter_bars(Canvas &canvas, const std::vector<std::pair<QString, int>> &bars, bool rtl)
{
    QPainter &p = canvas.painter;
    // The 60 pixels at the top are for the number over the tallest bar, the 170 at the foot for
    // the letters.
    const QRect plot = chart_area.adjusted(40, 60, -40, -170);
    int largest = 1;
    for (const auto &bar : bars)
        largest = std::max(largest, bar.second);
    const double slot = double(plot.width()) / double(bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // From right to left, the first letter takes the last slot: with 22 letters, aleph at i =
        // 0 goes to slot 21. Values, letters and colours still go by `i`; just the place changes.
        const std::size_t at = rtl ? bars.size() - 1 - i : i;
        const double height = double(bars[i].second) / largest * plot.height();
        const QRectF bar(plot.left() + double(at) * slot + slot * 0.15, plot.bottom() - height,
                         slot * 0.7, height);
        p.fillRect(bar, palette[i % 2 == 0 ? 0 : 5]);
        p.setPen(muted);
        p.setFont(sans(22));
        p.drawText(QRectF(bar.left() - 20, bar.top() - 34, bar.width() + 40, 30),
                   Qt::AlignHCenter | Qt::AlignBottom, thousands(bars[i].second));
        p.setPen(ink);
        p.setFont(font(u"DejaVu Sans"_s, 64));
        p.drawText(QRectF(plot.left() + double(at) * slot, plot.bottom() + 10, slot, 90),
                   Qt::AlignCenter, bars[i].first);
    }
}

// Decomposing splits an accented letter into the bare letter and its marks, so a word starting
// with “ἀ” comes out as “α”. A word without any letter gives a null QChar, which letter_counts()
// does not find in its alphabet and so passes over.
QChar base_letter(const QString &word)
{
    const QString plain = word.normalized(QString::NormalizationForm_D);
    for (const QChar c : plain) {
        if (c.isLetter())
            return c.toLower();
    }
    return {};
}

// The words counted by first letter, final forms folded into their letter: one bar per letter
// of `alphabet`, and how many words were counted.
std::pair<std::vector<std::pair<QString, int>>, int>
letter_counts(const QString &alphabet, const QStringList &words, const QHash<QChar, QChar> &finals)
{
    std::map<QChar, int> counts;
    int counted = 0;
    for (const QString &word : words) {
        QChar first = base_letter(word);
        // `first` is also the default, so a letter that is not a final form passes unchanged.
        first = finals.value(first, first);
        // A word that starts outside the alphabet is left out of the total too, so the number in
        // the subtitle is the sum of the bars.
        if (alphabet.contains(first)) {
            ++counts[first];
            ++counted;
        }
    }
    std::vector<std::pair<QString, int>> bars;
    // Goes by the alphabet and not by the map, so the bars keep the order given, and a letter
    // without words still gets its slot: operator[] puts in a 0 for it.
    for (const QChar letter : alphabet)
        bars.emplace_back(QString(letter), counts[letter]);
    return {bars, counted};
}

GuidePicture greek_letters(const Figures &figures, const GreekLexicon &greek)
{
    QStringList words;
    for (const GreekLexiconEntry &entry : greek.entries().entries()) {
        // The Greek word is optional in an entry; one without it has no first letter to count.
        if (entry.greek)
            words.append(entry.greek->unicode);
    }
    const auto [bars, entries] =
        letter_counts(u"αβγδεζηθικλμνξοπρστυφχψω"_s, words, {{u'ς', u'σ'}});
    Canvas canvas(u"Strong’s Greek Lexicon by Letter"_s,
                  u"%1 words of the New Testament, counted by the letter they begin with"_s.arg(
                      thousands(entries)));
    draw_letter_bars(canvas, bars, false);
    canvas.quote(figures, u"Revelation 1:8"_s);
    return {u"Strong’s Greek lexicon by letter"_s, u"09_greek_letters.png"_s,
            u"How many words of Strong’s Greek dictionary begin with each letter from alpha to "
            "omega"_s,
            canvas.citations, canvas.finish()};
}

GuidePicture hebrew_letters(const Figures &figures, const HebrewLexicon &hebrew)
{
    QStringList words;
    for (const HebrewLexiconEntry &entry : hebrew.entries().entries())
        words.append(entry.lemma);
    // The alphabet holds just the ordinary forms, so the five final forms are mapped onto them;
    // one left unmapped would drop out of the count.
    const auto [bars, entries] =
        letter_counts(u"אבגדהוזחטיכלמנסעפצקרשת"_s, words,
                      {{u'ך', u'כ'}, {u'ם', u'מ'}, {u'ן', u'נ'}, {u'ף', u'פ'}, {u'ץ', u'צ'}});
    Canvas canvas(u"Strong’s Hebrew Lexicon by Letter"_s,
                  u"%1 words of the Old Testament by their first letter, read from right to "
                  "left as Hebrew is"_s.arg(thousands(entries)));
    draw_letter_bars(canvas, bars, true);
    canvas.quote(figures, u"Nehemiah 8:8"_s);
    return {u"Strong’s Hebrew lexicon by letter"_s, u"10_hebrew_letters.png"_s,
            u"How many words of Strong’s Hebrew dictionary begin with each letter from aleph to "
            "tav"_s,
            canvas.citations, canvas.finish()};
}

// Four small panels side by side, one bar per book in each.
GuidePicture gospels(const Figures &figures)
{
    // The gospels open the New Testament, so gospel g is the book at first + g.
    const std::size_t first = OLD_TESTAMENT_BOOKS;
    // Pairs a heading with the way to get its number from a book, so that one loop draws all the
    // panels. The panel width follows from the length of the list, so another entry makes each
    // panel narrower.
    struct Panel
    {
        QString title;
        std::function<int(const BookFigures &)> value;
    };
    const std::vector<Panel> panels = {
        {u"Chapters"_s,
         [](const BookFigures &b) {
             return b.chapters;
         }},
        {u"Verses"_s,
         [](const BookFigures &b) {
             return b.verses;
         }},
        {u"Words"_s,
         [](const BookFigures &b) {
             return b.words;
         }},
        {u"“Jesus” named"_s,
         [](const BookFigures &b) {
             // The possessives “Jesus’” and “Jesus’s” have been folded into this key during the
             // count.
             return b.names.value(u"Jesus"_s);
         }},
    };
    Canvas canvas(u"The Four Gospels Side by Side"_s,
                  u"Matthew, Mark, Luke and John compared in chapters, verses, words and how "
                  "often each names Jesus"_s);
    QPainter &p = canvas.painter;
    const int panel_width = chart_area.width() / int(panels.size());
    for (std::size_t k = 0; k < panels.size(); ++k) {
        const QRect area(chart_area.left() + int(k) * panel_width + 30, chart_area.top(),
                         panel_width - 60, chart_area.height() - 40);
        p.setPen(ink);
        p.setFont(sans(38, true));
        p.drawText(QRect(area.left(), area.top(), area.width(), 60), Qt::AlignCenter,
                   panels[k].title);
        const QRect plot = area.adjusted(0, 130, 0, -70);
        // Found anew for each panel, as words outnumber chapters by far. Heights therefore compare
        // the four books within a panel, not one panel with another.
        int largest = 1;
        for (std::size_t g = 0; g < 4; ++g)
            largest = std::max(largest, panels[k].value(figures.books[first + g]));
        const double slot = plot.width() / 4.0;
        for (std::size_t g = 0; g < 4; ++g) {
            const BookFigures &book = figures.books[first + g];
            const int value = panels[k].value(book);
            const double height = double(value) / largest * plot.height();
            const QRectF bar(plot.left() + double(g) * slot + slot * 0.12, plot.bottom() - height,
                             slot * 0.76, height);
            p.fillRect(bar, palette[g]);
            p.setPen(ink);
            p.setFont(sans(26, true));
            p.drawText(QRectF(bar.left() - 30, bar.top() - 40, bar.width() + 60, 36),
                       Qt::AlignHCenter | Qt::AlignBottom, thousands(value));
            p.setFont(sans(26));
            p.drawText(QRectF(plot.left() + double(g) * slot, plot.bottom() + 10, slot, 40),
                       Qt::AlignHCenter | Qt::AlignTop, book.name);
        }
    }
    canvas.quote(figures, u"Luke 1:1"_s);
    return {u"The four gospels side by side"_s, u"11_gospels.png"_s,
            u"Matthew, Mark, Luke and John compared by chapters, verses, words and mentions of "
            "Jesus in the KJV"_s,
            canvas.citations, canvas.finish()};
}

GuidePicture testaments(const Figures &figures)
{
    struct Totals
    {
        int books = 0, chapters = 0, verses = 0, words = 0;
    };
    // Index 0 is the Old Testament and 1 the New; the same index picks the title, the place of the
    // card and its colour below.
    Totals totals[2];
    for (std::size_t b = 0; b < figures.books.size(); ++b) {
        Totals &t = totals[b < std::size_t(OLD_TESTAMENT_BOOKS) ? 0 : 1];
        ++t.books;
        t.chapters += figures.books[b].chapters;
        t.verses += figures.books[b].verses;
        t.words += figures.books[b].words;
    }
    Canvas canvas(u"The Two Testaments in Numbers"_s,
                  u"Books, chapters, verses and words of the Old and the New Testament"_s);
    QPainter &p = canvas.painter;
    const QStringList titles = {u"Old Testament"_s, u"New Testament"_s};
    const int rows = 4;
    const QStringList labels = {u"books"_s, u"chapters"_s, u"verses"_s, u"words"_s};
    for (int t = 0; t < 2; ++t) {
        const QRect card(chart_area.left() + 60 + t * (chart_area.width() / 2), chart_area.top(),
                         chart_area.width() / 2 - 120, 820);
        QPainterPath path;
        path.addRoundedRect(card, 24, 24);
        p.fillPath(path, palette[t].lighter(180));
        p.setPen(QPen(palette[t], 4));
        p.drawPath(path);
        p.setPen(palette[t].darker(140));
        p.setFont(serif(60, true));
        p.drawText(QRect(card.left(), card.top() + 30, card.width(), 90), Qt::AlignCenter,
                   titles[t]);
        const int values[] = {totals[t].books, totals[t].chapters, totals[t].verses,
                              totals[t].words};
        for (int r = 0; r < rows; ++r) {
            // The last row starts at 160 + 3 * 160 = 640 and is 140 high, so it ends at 780,
            // within the card's 820.
            const int top = card.top() + 160 + r * 160;
            p.setPen(ink);
            p.setFont(sans(86, true));
            // Numbers are aligned right up to 120 pixels past the card's middle and the labels
            // start 30 pixels further on, so numbers of different lengths end in line.
            p.drawText(QRect(card.left(), top, card.width() / 2 + 120, 140),
                       Qt::AlignRight | Qt::AlignVCenter, thousands(values[r]));
            p.setFont(sans(44));
            p.setPen(muted);
            p.drawText(
                QRect(card.left() + card.width() / 2 + 150, top, card.width() / 2 - 150, 140),
                Qt::AlignLeft | Qt::AlignVCenter, labels[r]);
        }
    }
    // One band split by verses, to show the share of each.
    const QRect band(chart_area.left() + 60, chart_area.top() + 900, chart_area.width() - 120, 110);
    const int all = totals[0].verses + totals[1].verses;
    // With 23,145 and 7,957 verses, the usual numbers for the KJV, the share is 23145 / 31102 =
    // 0.744, and the parts are labelled 74% and 26%. The right part takes whatever width the split
    // leaves, so cutting to whole pixels opens no gap.
    const int split = int(double(totals[0].verses) / all * band.width());
    p.fillRect(QRect(band.left(), band.top(), split, band.height()), palette[0]);
    p.fillRect(QRect(band.left() + split, band.top(), band.width() - split, band.height()),
               palette[1]);
    p.setPen(Qt::white);
    p.setFont(sans(40, true));
    p.drawText(QRect(band.left(), band.top(), split, band.height()), Qt::AlignCenter,
               u"%1% of the verses"_s.arg(qRound(100.0 * totals[0].verses / all)));
    p.drawText(QRect(band.left() + split, band.top(), band.width() - split, band.height()),
               Qt::AlignCenter, u"%1%"_s.arg(qRound(100.0 * totals[1].verses / all)));
    canvas.quote(figures, u"Jeremiah 31:31"_s);
    return {u"The two testaments in numbers"_s, u"12_testaments.png"_s,
            u"The books, chapters, verses and words of each testament in the KJV, and its share "
            "of the verses"_s,
            canvas.citations, canvas.finish()};
}

} // namespace

// Counts once and passes the same figures to each chart. A null lexicon leaves its chart out; the
// numbers in the file names are fixed, so the other pictures keep theirs and the numbering shows a
// gap. Throws std::runtime_error when the text lacks Genesis, Revelation or a verse that a chart
// quotes.
std::vector<GuidePicture>
draw_visual_guide(const VerseList &kjv, const GreekLexicon *greek, const HebrewLexicon *hebrew)
{
    const Figures figures = count(kjv);
    std::vector<GuidePicture> pictures;
    pictures.push_back(old_testament_books(figures));
    pictures.push_back(new_testament_books(figures));
    pictures.push_back(book_lengths(figures, false));
    pictures.push_back(book_lengths(figures, true));
    pictures.push_back(chapter_map(figures));
    pictures.push_back(psalms(figures));
    pictures.push_back(frequent_words(figures));
    pictures.push_back(names_through_the_books(figures));
    if (greek)
        pictures.push_back(greek_letters(figures, *greek));
    if (hebrew)
        pictures.push_back(hebrew_letters(figures, *hebrew));
    pictures.push_back(gospels(figures));
    pictures.push_back(testaments(figures));
    // The folder becomes part of the file name here, so the XML list and the saving in
    // make_visual_guide() use the same relative path. The charts write their captions without a
    // full stop, because this step adds the citation and ends the sentence: “… in the KJV (Luke
    // 24:44).”
    for (GuidePicture &picture : pictures) {
        picture.file = u"visualguide/"_s + picture.file;
        picture.caption += u" ("_s + picture.citations.join(u"; "_s) + u")."_s;
    }
    return pictures;
}

// Writes one item for each picture, in the order given. It holds the path and not the picture's
// data, so the images have to be saved separately under the same names.
QByteArray visual_guide_xml(const std::vector<GuidePicture> &pictures)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("visualguide");
    for (const GuidePicture &picture : pictures) {
        pugi::xml_node item = root.append_child("item");
        item.append_child("name").text().set(xml_text(picture.name).c_str());
        item.append_child("image").text().set(xml_text(picture.file).c_str());
        item.append_child("caption").text().set(xml_text(picture.caption).c_str());
    }
    return xml_bytes(doc);
}

// Returns true also when an existing guide is kept. A failure is reported through `error` once
// before false is returned. Both callbacks are called without a check, so neither may be empty.
bool make_visual_guide(const QString &folder,
                       bool force,
                       const std::function<void(const QString &)> &progress,
                       const std::function<void(const QString &)> &error)
{
    const QString guide_file = u"bible_visualguide.xml"_s;
    progress(u"Visual guide (charts drawn from KJV.json and the Strong's lexicons)"_s);
    const QString xml_path = find_file_ci(folder, guide_file);
    // The list alone decides whether a guide is there; the pictures are not looked at. Because the
    // list is written last, a first run that broke off leaves none behind, and the next run starts
    // over.
    if (!force && QFileInfo::exists(xml_path)) {
        progress(u"  kept "_s + QFileInfo(xml_path).fileName());
        return true;
    }
    VersionReadOptions read_options;
    read_options.file_name = FileNameRule::AsGiven;
    read_options.directory = folder;
    const LoadResult<VerseList> kjv = read_version_file(u"KJV"_s, read_options);
    if (!kjv) {
        error(u"the visual guide needs KJV.json: "_s + kjv.error_message());
        return false;
    }
    // The lexicons are optional, unlike the KJV: where a result holds no lexicon, a null pointer
    // is passed on, its chart is left out and no error is reported.
    const LexiconFile<GreekLexicon> greek =
        GreekLexicon::read(find_file_ci(folder, u"bible_strongsgreek.xml"_s));
    const LexiconFile<HebrewLexicon> hebrew =
        HebrewLexicon::read(find_file_ci(folder, u"bible_strongshebrew.xml"_s));
    std::vector<GuidePicture> pictures;
    // All the drawing is done before anything is written, so a text that lacks a quoted verse
    // leaves the folder as it was.
    try {
        pictures = draw_visual_guide(*kjv, greek.lexicon ? &*greek.lexicon : nullptr,
                                     hebrew.lexicon ? &*hebrew.lexicon : nullptr);
    } catch (const std::exception &failure) {
        error(u"the visual guide could not be drawn: "_s + QString::fromUtf8(failure.what()));
        return false;
    }
    if (!QDir(folder).mkpath(u"visualguide"_s)) {
        error(u"cannot create the folder visualguide in "_s + folder);
        return false;
    }
    for (const GuidePicture &picture : pictures) {
        // Encoded in memory first, so that the file is saved from complete bytes and a picture
        // that fails to encode touches no file.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.image.save(&buffer, "PNG")) {
            error(u"cannot encode "_s + picture.file);
            return false;
        }
        // picture.file already begins with “visualguide/”, so it is joined to the outer folder. An
        // empty result means success. Pictures saved before a failure stay on disk, while the list
        // is left as it was.
        const QString failure = save_file_atomically(QDir(folder).filePath(picture.file), bytes);
        if (!failure.isEmpty()) {
            error(u"cannot write "_s + picture.file + u": "_s + failure);
            return false;
        }
    }
    // The list last: it only ever names pictures that are there.
    const QString failure = save_file_atomically(xml_path, visual_guide_xml(pictures));
    if (!failure.isEmpty()) {
        error(u"cannot write "_s + guide_file + u": "_s + failure);
        return false;
    }
    progress(u"  wrote %1 (%2 pictures in visualguide/)"_s.arg(QFileInfo(xml_path).fileName())
                 .arg(pictures.size()));
    return true;
}

} // namespace orvane
