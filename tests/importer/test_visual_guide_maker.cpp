// The visual guide orvane-import draws from the imported KJV and lexicons: what the guide's
// window will find, and every verse it quotes.

#include "importer/visual_guide_maker.h"
#include "reference/visual_guide_data.h"
#include "scripture/bible_reference.h"
#include "scripture/reference_finder.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QTest>

#include <stdexcept>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

class TestVisualGuideMaker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A guide that cannot be opened fails this test; it is not skipped.
    void the_imported_guide_holds_large_pictures_quoting_real_verses()
    {
        const QString folder = qEnvironmentVariable("ORVANE_TEST_DATA_DIR");
        QFile file(QDir(folder).filePath(u"bible_visualguide.xml"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const GuideData guide = parse_visual_guide(file.readAll(), folder);
        // Must come before items is dereferenced, and shows the parser's own message.
        QVERIFY2(guide.items, qPrintable(guide.error));
        QVERIFY(guide.items->size() >= 10);

        const LoadResult<SharedVerseList> kjv = load_bible_data(u"KJV"_s, folder);
        QVERIFY2(kjv, qPrintable(kjv.error_message()));
        QSet<QString> names;
        for (const GuideItem &item : *guide.items) {
            // No two items may share a name.
            QVERIFY2(!names.contains(item.name), qPrintable(item.name));
            names.insert(item.name);
            // QImageReader gives an invalid size of -1 by -1 when it cannot read one, so a missing
            // or broken picture fails the same check as a small one.
            const QSize size = QImageReader(item.image_path).size();
            QVERIFY2(size.width() >= 2000 && size.height() >= 1500, qPrintable(item.image_path));

            const QStringList cited = extract_references(item.caption);
            QVERIFY2(!cited.isEmpty(), qPrintable(item.caption));
            for (const QString &reference : cited) {
                const std::optional<ParsedReference> parsed = parse_reference(reference);
                // A citation of a whole chapter fails here, which also makes it sound to
                // dereference the verse below.
                QVERIFY2(parsed && parsed->verse, qPrintable(reference));
                QVERIFY2(get_verse_text(**kjv, parsed->book, parsed->chapter, *parsed->verse),
                         qPrintable(reference + u" is not in the KJV"_s));
            }
        }
    }

    void a_quoted_verse_missing_from_the_text_is_an_error()
    {
        const LoadResult<SharedVerseList> kjv =
            load_bible_data(u"KJV"_s, qEnvironmentVariable("ORVANE_TEST_DATA_DIR"));
        QVERIFY(kjv);
        VerseList without_luke;
        // Copies everything but Luke, so that a missing quotation is the one thing wrong with the
        // text.
        for (const Verse &verse : **kjv) {
            if (verse.book_name != u"Luke"_s)
                without_luke.push_back(verse);
        }
        // Passes only if std::runtime_error is thrown; returning normally or throwing an unrelated
        // type fails.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 draw_visual_guide(without_luke, nullptr, nullptr));
    }
};

// Qt's fonts and pixmaps need a QGuiApplication, which QTEST_GUILESS_MAIN would not create.
QTEST_MAIN(TestVisualGuideMaker)
#include "test_visual_guide_maker.moc"
