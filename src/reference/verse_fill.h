#pragma once

#include "reference/verse_block_html.h"
#include "reference/verse_document.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTextDocument>
#include <QTimer>

#include <vector>

namespace orvane {

// Fills a document with the reader's verse blocks (append_reader_verse_paragraphs) in steps from
// the event loop, so a view that lays out only what it shows paints its first screen at once and
// keeps answering input while a result of thousands of verses goes in. A result of up to
// STEP verses goes in whole at start(); a longer one starts with FIRST_STEP verses, a screen
// and more, then STEP verses per zero-length timer, each step a few milliseconds.
//
// The fill points into the caller's verse list, which must outlive it or see it finished or
// cancelled first (a whole-Bible result would otherwise hold megabytes of copies). Deleting the
// fill stops it; the document stays as far as it got. Interface thread only.
class VerseFill : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype FIRST_STEP = 60;
    static constexpr qsizetype STEP = 800;

    // `after_heading` and `display` as for append_reader_verse_paragraphs(). The fill does not own `document`.
    VerseFill(QTextDocument *document,
              const std::vector<const Verse *> &verses,
              QSet<QString> bookmarks,
              HighlightColors colors,
              bool after_heading,
              VerseDisplay display = {},
              QObject *parent = nullptr);

    // Appends the first step and schedules the rest.
    void start();
    // Appends everything that is left at once, for an action that needs the whole result.
    void finish();
    // Stops the steps; the document keeps what it got.
    void cancel();

    bool is_done() const { return next == verses.size(); }
    qsizetype filled() const { return qsizetype(next); }
    qsizetype size() const { return qsizetype(verses.size()); }
    QTextDocument *target() const { return document; }
    const std::vector<const Verse *> &all_verses() const { return verses; }

Q_SIGNALS:
    // The last verse is in.
    void finished();

private:
    void append(size_t count);
    void step();

    QPointer<QTextDocument> document;
    std::vector<const Verse *> verses;
    QSet<QString> bookmarks;
    HighlightColors colors;
    bool after_heading;
    VerseDisplay display;
    size_t next = 0;
    QTimer timer;
};

} // namespace orvane
