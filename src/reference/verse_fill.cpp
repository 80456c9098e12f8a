/*
 * Feeds a verse list into a text document piece by piece. start() adds the first piece and, if
 * verses remain, starts a timer whose ticks run step(). Each path goes through append(), which
 * moves next forward, and finished() follows the piece that reaches the end.
 */
#include "reference/verse_fill.h"

#include "reference/verse_document.h"

#include <algorithm>

namespace orvane {

VerseFill::VerseFill(QTextDocument *target_document,
                     const std::vector<const Verse *> &shown,
                     QSet<QString> bookmark_set,
                     HighlightColors highlight,
                     bool heading,
                     VerseDisplay shown_marks,
                     QObject *parent)
    : QObject(parent)
    , document(target_document)
    , verses(shown)
    , bookmarks(std::move(bookmark_set))
    , colors(std::move(highlight))
    , after_heading(heading)
    , display(std::move(shown_marks))
{
    timer.setInterval(0);
    connect(&timer, &QTimer::timeout, this, &VerseFill::step);
}

void VerseFill::append(size_t count)
{
    if (!document)
        return;
    // With 1000 verses, start() adds indexes 0 to 59, the first step() 60 to 859 and the second
    // 860 to 999, because the end is capped at the list size.
    const size_t end = std::min(verses.size(), next + count);
    const std::vector<const Verse *> piece(verses.begin() + qsizetype(next),
                                           verses.begin() + qsizetype(end));
    append_reader_verse_paragraphs(*document, piece, bookmarks, colors, after_heading && next == 0,
                                   display);
    next = end;
}

void VerseFill::start()
{
    append(verses.size() <= size_t(STEP) ? size_t(STEP) : size_t(FIRST_STEP));
    if (is_done())
        Q_EMIT finished();
    else
        timer.start();
}

void VerseFill::step()
{
    if (!document)
        return;
    append(size_t(STEP));
    if (is_done()) {
        timer.stop();
        Q_EMIT finished();
    }
}

void VerseFill::cancel()
{
    timer.stop();
    document = nullptr;
}

void VerseFill::finish()
{
    // Returning when nothing is left keeps finished() from being emitted twice; after cancel() the
    // document is null, so nothing is added.
    if (is_done() || !document)
        return;
    timer.stop();
    append(verses.size() - next);
    Q_EMIT finished();
}

} // namespace orvane
