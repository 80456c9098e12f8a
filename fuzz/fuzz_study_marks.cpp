// A version's marks file as the views read it: whatever it holds, a verse drawn with every kind
// of study text shown keeps its words, one paragraph, and copies them in their order.

#include "fuzz_support.h"
#include "reference/verse_document.h"
#include "scripture/study_marks.h"

#include <QGuiApplication>
#include <QTextBlock>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace orvane;
    const auto marks =
        std::make_shared<const StudyMarks>(StudyMarks::parse(fuzz::input(data, size)));
    const Verse verse{QStringLiteral("John"), 3, 16, QStringLiteral("For God so loved the world")};
    // Titles are words of their own, on lines of their own; everything else leaves the copy as
    // the verse's words.
    for (const bool titles : {false, true}) {
        VerseDisplay display;
        if (MarkSource source = study_mark_source(marks, {true, true, true, titles, true}))
            display.sources.push_back(std::move(source));

        const MarkedVerse shown = marked_verse(verse, display.sources);
        FUZZ_CHECK(shown.text == verse.text);
        for (const TextMark &mark : shown.marks)
            FUZZ_CHECK(mark.start >= 0 && mark.length >= 0 &&
                       mark.start + mark.length <= shown.text.size());

        VerseDocument document;
        append_reader_verse_paragraphs(document, {&verse}, {},
                                       {QStringLiteral("#fbbc04"), QStringLiteral("black")}, false,
                                       display);
        FUZZ_CHECK(document.blockCount() == 1);
        const QString copy =
            words_only(document, 0, document.characterCount()).value_or(document.toPlainText());
        // A title may hold the dagger as its own text; the note markers themselves never copy.
        qsizetype daggers_in_titles = 0;
        if (titles)
            for (const TextMark &mark : shown.marks)
                if (mark.kind == TextMark::Kind::Title)
                    daggers_in_titles += mark.text.count(NOTE_MARKER);
        FUZZ_CHECK(copy.count(NOTE_MARKER) <= daggers_in_titles);
        if (titles) {
            // A title may stand inside a verse (a closing line, a glossary's heading), on a line
            // of its own; the verse's words still all copy, in their order.
            const QString words = QStringLiteral("John 3:16\nFor God so loved the world");
            qsizetype at = 0;
            for (const QChar c : words) {
                at = copy.indexOf(c, at);
                FUZZ_CHECK(at >= 0);
                ++at;
            }
        }
        else
            FUZZ_CHECK(copy == QStringLiteral("John 3:16\nFor God so loved the world\n\n"));
    }
    return 0;
}
