// Verse text as the views show it: whatever markup a verse holds, it stays one paragraph, holds
// no picture, link or long unbroken word, and its HTML form shows the same text.

#include "fuzz_support.h"
#include "reference/verse_document.h"

#include <QGuiApplication>
#include <QTextBlock>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Set before the application is constructed, because Qt picks its platform plugin in that
    // constructor; the last argument replaces a value already in the environment, so the run needs
    // no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Fonts and text documents need a live QGuiApplication. It is created once and kept until the
    // process ends, so it outlives every input.
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace orvane;
    const QString text = QString::fromUtf8(fuzz::input(data, size));
    QString shown;
    for (const VerseRun &run : verse_text_runs(text)) {
        FUZZ_CHECK(!run.format.isAnchor() && !run.format.isImageFormat());
        FUZZ_CHECK(!run.text.contains(QChar::ObjectReplacementCharacter));
        shown += run.text;
    }
    // The count carries on across run boundaries, since a word split over two formats still shows
    // as one. A space or a zero-width space resets it: "ab", U+200B, "c" counts 1, 2, 0, 1.
    qsizetype word = 0;
    for (const QChar c : shown) {
        word = c.isSpace() || c.unicode() == 0x200B ? 0 : word + 1;
        FUZZ_CHECK(word <= LONG_WORD);
    }

    VerseDocument document;
    document.setHtml(confined_verse_html(text));
    FUZZ_CHECK(document.blockCount() == 1);
    QString from_html = document.firstBlock().text();
    // Zero-width spaces leave both sides, so the comparison does not depend on where either form
    // puts its break points.
    from_html.remove(QChar(0x200B));
    shown.remove(QChar(0x200B));
    if (from_html != shown && std::getenv("FUZZ_SHOW")) {
        qsizetype at = 0;
        while (at < shown.size() && at < from_html.size() && shown[at] == from_html[at])
            ++at;
        std::fprintf(stderr, "differ at %lld of %lld/%lld:", qlonglong(at), qlonglong(shown.size()),
                     qlonglong(from_html.size()));
        // Shows up to three units before the first difference and three after it, with 0000 past
        // an end.
        for (qsizetype i = std::max<qsizetype>(0, at - 3); i < at + 4; ++i)
            std::fprintf(stderr, " %04x/%04x", i < shown.size() ? shown[i].unicode() : 0,
                         i < from_html.size() ? from_html[i].unicode() : 0);
        std::fprintf(stderr, "\n");
    }
    FUZZ_CHECK(from_html == shown);
    return 0;
}
