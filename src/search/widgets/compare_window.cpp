/*
 * Shows one verse or chapter in several versions, one below the other, with Strong's numbers that
 * open their lexicon entries. The constructor builds the widgets and then calls fill, which does
 * the real work: it asks the index for the rows, writes them into the document and updates heading
 * and status. Switching between verse and chapter, or changing the theme, runs fill again from the
 * stored request. compare_request_for makes such a request from a reference, and
 * open_compare_window turns it into a window.
 */
#include "search/widgets/compare_window.h"

#include "common/app_paths.h"
#include "platform/entry_target.h"
#include "platform/window/tool_window.h"
#include "reference/strongs_hover.h"
#include "reference/strongs_lookup.h"
#include "reference/verse_document.h"
#include "scripture/bible_reference.h"
#include "scripture/study_marks.h"
#include "themes/contrast.h"
#include "themes/theme_manager.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTextEdit>
#include <QVBoxLayout>

#include <map>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// One connection for every comparison of a run: opening one checks the whole file, which over
// twenty versions takes longer than showing a chapter of each.
SearchIndex &shared_index(const QString &file)
{
    // Entries are never erased, so the reference handed out stays valid for the rest of the run.
    // The map has no lock; call this from one thread only.
    static std::map<QString, std::unique_ptr<SearchIndex>> opened;
    std::unique_ptr<SearchIndex> &slot = opened[file];
    if (!slot)
        slot = std::make_unique<SearchIndex>(file);
    // Tried again on every call, so an index that could not be opened earlier gets another chance
    // with the next window.
    if (!slot->is_open())
        slot->open();
    return *slot;
}

} // namespace

// `whole_chapter` reads `request`, not the moved-from `asked`, so the class must declare `request`
// before it: members are initialised in the order of their declaration.
CompareWindow::CompareWindow(const ToolContext &tool_context, CompareRequest asked,
                             const QString &index_file, QWidget *parent)
    : QWidget(parent), context(tool_context), request(std::move(asked)),
      index(&shared_index(index_file)), whole_chapter(request.verse == 0)
{
    setWindowTitle(COMPARE_VERSIONS_TITLE.toString());
    // The window deletes itself when closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 640);
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    heading = new QLabel(this);
    heading->setObjectName(u"compare_heading"_s);
    // Plain text keeps the label from guessing that a name is markup.
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    bar->addWidget(heading, 1);
    extent = new QComboBox(this);
    extent->setObjectName(u"compare_extent"_s);
    extent->setAccessibleName(u"Show"_s);
    extent->addItems({u"This Verse"_s, u"Whole Chapter"_s});
    // A request without a verse has no single verse to switch to, so the choice is locked on the
    // whole chapter.
    extent->setEnabled(request.verse > 0);
    extent->setCurrentIndex(whole_chapter ? 1 : 0);
    // `activated` comes only from the user's choice, so setting the index in code does not lead
    // back here.
    connect(extent, &QComboBox::activated, this, [this](int at) { show_chapter(at == 1); });
    bar->addWidget(extent);
    layout->addLayout(bar);

    text = make_read_only_view(this, u"compare_view"_s);
    text->setAccessibleName(u"Versions compared"_s);
    // A document that never loads what a verse's markup names.
    text->setDocument(new VerseDocument(text));
    // A tagged word's entry under the pointer and on a click, as in the reader.
    hover = new StrongsHover(text);
    // A word may carry several numbers; a click opens the first, and the context menu offers each
    // of them.
    hover->clicked = [this](const std::vector<StrongsNumber> &numbers) {
        open_strongs_entry(numbers.front());
    };
    connect(text, &QTextEdit::customContextMenuRequested, this, [this](const QPoint &position) {
        // The caller owns the standard menu. exec() below blocks until it closes, so it lives long
        // enough and is freed on return.
        std::unique_ptr<QMenu> menu(text->createStandardContextMenu());
        // The word under the pointer comes first; the text cursor is asked only when that word has
        // no number.
        std::vector<StrongsNumber> numbers = hover->numbers_at(position);
        if (numbers.empty())
            numbers = strongs_numbers_at(text->textCursor());
        for (const StrongsNumber &number : numbers) {
            menu->addAction(strongs_entry_label(number, strongs_lexicons()), this,
                            [this, number] { open_strongs_entry(number); });
            if (context.show_strongs_verses)
                menu->addAction(u"Verses with "_s + number.key(), this,
                                [this, number] { context.show_strongs_verses(number.key()); });
        }
        // The callbacks in `context` are optional, and an entry appears only when its callback is
        // set. The reference follows what is on show: "John 3:16" for one verse, "John 3" for the
        // chapter.
        if (context.open_reference) {
            const QString reference = request.verse > 0 && !whole_chapter
                                          ? u"%1 %2:%3"_s.arg(request.book).arg(request.chapter).arg(request.verse)
                                          : u"%1 %2"_s.arg(request.book).arg(request.chapter);
            menu->addAction(u"Open in Reader"_s, this, [this, reference] { context.open_reference(reference); });
        }
        menu->exec(text->viewport()->mapToGlobal(position));
    });
    layout->addWidget(text, 1);

    status = new QLabel(this);
    status->setObjectName(u"status_label"_s);
    status->setAccessibleName(u"Status"_s);
    status->setTextFormat(Qt::PlainText);
    layout->addWidget(status);

    if (!index->is_open())
        status->setText(index->error());
    // `shown` is still empty here, so this sets only the style and the document is filled once, by
    // the call after it.
    apply_theme(current_theme_key());
    fill();
}

CompareWindow::~CompareWindow() = default;

// G26 goes to the Greek lexicon under the key "G26"; any letter other than G goes to the Hebrew
// one. If no tool opens, or it takes no entries, the cast gives null and nothing more happens.
void CompareWindow::open_strongs_entry(const StrongsNumber &number)
{
    if (!context.open_tool)
        return;
    QWidget *lexicon = context.open_tool(number.letter == u'G' ? u"strongsgreek"_s
                                                                : u"strongshebrew"_s);
    if (auto *target = qobject_cast<EntryTarget *>(lexicon))
        target->show_entry(number.key());
}

// A request without a verse stays on the whole chapter whatever `whole` says. The box is set to
// match, with its signals held back.
void CompareWindow::show_chapter(bool whole)
{
    whole_chapter = whole || request.verse == 0;
    const QSignalBlocker quiet(extent);
    extent->setCurrentIndex(whole_chapter ? 1 : 0);
    fill();
}

void CompareWindow::apply_theme(const QString &theme_key)
{
    setStyleSheet(theme_manager().get_stylesheet(theme_key, 13));
    // The colours are written into the document's text, so a new style sheet alone would leave the
    // old ones there.
    if (!shown.empty())
        fill();
}

void CompareWindow::fill()
{
    const bool one_verse = request.verse > 0 && !whole_chapter;
    heading->setText(one_verse ? u"%1 %2:%3"_s.arg(request.book).arg(request.chapter).arg(request.verse)
                               : u"%1 %2"_s.arg(request.book).arg(request.chapter));
    // A request that names no versions compares every indexed one. `asked` is taken before the
    // cut, so the status line can tell how many were wanted.
    QStringList versions = request.versions.isEmpty() ? index->indexed_versions() : request.versions;
    const qsizetype asked = versions.size();
    if (versions.size() > MAX_COMPARED_VERSIONS)
        versions = versions.first(MAX_COMPARED_VERSIONS);
    shown = index->is_open() ? index->passage(request.book, request.chapter,
                                              one_verse ? request.verse : 0, versions)
                             : std::vector<VersionVerse>{};
    // The reader's verse block, headed by the version beside the reference, so each row says
    // whose text it is.
    std::vector<Verse> blocks;
    blocks.reserve(shown.size());
    for (const VersionVerse &row : shown)
        blocks.push_back({u"%1 \u00b7 %2"_s.arg(row.version, row.verse.book_name), row.verse.chapter,
                          row.verse.verse, row.verse.text});
    // Pointers are taken only once `blocks` is complete, as a vector that grows may move its
    // elements. `blocks` must also outlive the append below.
    std::vector<const Verse *> pointers;
    pointers.reserve(blocks.size());
    for (const Verse &block : blocks)
        pointers.push_back(&block);
    QTextDocument *document = text->document();
    document->clear();
    const Theme colors = theme_manager().get_theme_colors(current_theme_key());
    // The numbers raised or hidden, and the study text shown, as the reader shows them.
    VerseDisplay display{context.strongs_numbers, {}};
    display.words_of_jesus = QColor::fromString(words_of_jesus_color(colors));
    if (context.study.any()) {
        // Each row is its own version's verse: its marks come from that version's file, found
        // by the version the row's heading names.
        std::map<QString, MarkSource> by_version;
        // Versions without a mark source are left out of the map, and their rows simply get no
        // marks.
        for (const QString &version : versions)
            if (MarkSource source = study_mark_source(StudyMarks::of_version(version), context.study))
                by_version.emplace(version, std::move(source));
        if (!by_version.empty())
            display.sources.push_back([by_version = std::move(by_version)](const Verse &verse,
                                                                           MarkedVerse &marked) {
                const qsizetype dot = verse.book_name.indexOf(u" \u00b7 "_s);
                if (dot < 0)
                    return;
                const auto found = by_version.find(verse.book_name.left(dot));
                if (found == by_version.end())
                    return;
                // The source gets a copy with the bare book name, since the version in front
                // belongs only to the heading.
                Verse own = verse;
                own.book_name = verse.book_name.mid(dot + 3);
                found->second(own, marked);
            });
    }
    append_reader_verse_paragraphs(*document, pointers, {}, highlight_colors(colors), false,
                                   display);
    text->moveCursor(QTextCursor::Start);

    // A chapter gives many rows for each version, so the names go through a set: 3 versions of 36
    // verses are 108 rows but count as 3.
    QSet<QString> with_rows;
    for (const VersionVerse &row : shown)
        with_rows.insert(row.version);
    QString line = u"%1 of %2 versions"_s.arg(with_rows.size()).arg(asked);
    if (asked > MAX_COMPARED_VERSIONS)
        line += u"; at most %1 are compared"_s.arg(MAX_COMPARED_VERSIONS);
    // This replaces the count and the note about the limit, which say nothing useful when there
    // are no rows.
    if (shown.empty())
        line = u"No version holds %1."_s.arg(heading->text());
    status->setText(line);
}

// Returns null for a request without a book or a chapter. The new window has no parent and is not
// yet visible; showing it is left to the caller.
QWidget *open_compare_window(const ToolContext &context, const CompareRequest &request,
                             const QString &index_file)
{
    if (request.book.isEmpty() || request.chapter <= 0)
        return nullptr;
    const QString file = index_file.isEmpty()
                             ? QDir(get_base_path()).filePath(SEARCH_INDEX_FILE.toString())
                             : index_file;
    return new CompareWindow(context, request, file);
}

// "John 3:16" gives verse 16, while "John 3" gives verse 0, which the window takes as the whole
// chapter. A reference that cannot be read, or has no chapter, returns a default request with not
// even the versions filled in.
CompareRequest compare_request_for(const QString &reference, const QStringList &versions)
{
    CompareRequest request;
    const std::optional<ParsedReference> parsed = parse_reference(reference);
    if (!parsed || parsed->chapter <= 0)
        return request;
    request.book = parsed->book;
    request.chapter = parsed->chapter;
    request.verse = parsed->verse.value_or(0);
    request.versions = versions;
    return request;
}

} // namespace orvane
