/*
 * Checks that CachedSizeLabel gives the same size hints and heights as a plain QLabel with the
 * same settings, while labels share their measured sizes through a LabelSizeCache. One test
 * compares both kinds of label over several texts and widths and counts the cache entries. The
 * other changes text, font and margin on both labels in step, then lets two labels share one entry
 * through a layout key.
 */
#include "common/ui/sized_label.h"

#include <QFont>
#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// Long enough to wrap at ordinary widths, so that its height depends on the width.
const QString long_text =
    u"Persecution spreads the gospel to the gentiles, and the word goes out from "
    "Jerusalem to Judea and Samaria, in every town along the coast."_s;

// A plain QLabel and a cached one with the same settings.
void configure(QLabel &label, const QString &text, Qt::TextFormat format)
{
    // Both labels go through the same calls, so a difference in size can come only from the
    // caching.
    label.setTextFormat(format);
    label.setWordWrap(true);
    label.setText(text);
}

} // namespace

class TestSizedLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizes_as_qlabel_data();
    void sizes_as_qlabel();
    void changes_reach_the_sizes();
};

void TestSizedLabel::sizes_as_qlabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::TextFormat>("format");
    QTest::newRow("one word") << u"Genesis"_s << Qt::PlainText;
    QTest::newRow("wrapped plain text") << long_text << Qt::PlainText;
    QTest::newRow("rich text links")
        << u"<a href=\"Luke 8:40-42\" style=\"color: #004d00; font-weight: bold;\">Luke "
           u"8:40-42</a>,"
           " <a href=\"Luke 49-56\">49-56</a> and a tail of words that wraps at narrow widths"_s
        << Qt::RichText;
}

void TestSizedLabel::sizes_as_qlabel()
{
    QFETCH(QString, text);
    QFETCH(Qt::TextFormat, format);
    LabelSizeCache cache;
    QLabel plain;
    configure(plain, text, format);
    // Two labels over one cache: the second one is answered from the first one's sizes.
    for (int pass = 0; pass < 2; ++pass) {
        CachedSizeLabel cached(&cache);
        configure(cached, text, format);
        QCOMPARE(cached.sizeHint(), plain.sizeHint());
        QCOMPARE(cached.minimumSizeHint(), plain.minimumSizeHint());
        // The widths run from no room at all to enough for the whole text on one line.
        for (int width : {0, 40, 120, 333, 1000, 4000})
            QCOMPARE(cached.heightForWidth(width), plain.heightForWidth(width));
    }
    // Two labels asked for two hints and six heights each leave a single entry: an entry stands
    // for one layout, not for one width.
    QCOMPARE(cache.size(), 1);
}

void TestSizedLabel::changes_reach_the_sizes()
{
    LabelSizeCache cache;
    CachedSizeLabel cached(&cache);
    QLabel plain;
    configure(cached, long_text, Qt::PlainText);
    configure(plain, long_text, Qt::PlainText);
    // This fills the cache before the changes below, so a label that kept using its old entry
    // would be caught.
    QCOMPARE(cached.heightForWidth(200), plain.heightForWidth(200));

    // Another text, a bigger font, a margin: each gives the sizes QLabel gives.
    cached.setText(long_text + long_text);
    plain.setText(long_text + long_text);
    QCOMPARE(cached.heightForWidth(200), plain.heightForWidth(200));
    QFont big = cached.font();
    big.setPointSize(big.pointSize() * 2);
    cached.setFont(big);
    plain.setFont(big);
    QCOMPARE(cached.heightForWidth(200), plain.heightForWidth(200));
    QCOMPARE(cached.sizeHint(), plain.sizeHint());
    cached.setMargin(12);
    plain.setMargin(12);
    QCOMPARE(cached.heightForWidth(200), plain.heightForWidth(200));

    // A stand-in key shares the sizes of texts that lay out alike.
    CachedSizeLabel red(&cache), green(&cache);
    for (auto [label, colour] : {std::pair{&red, u"red"_s}, std::pair{&green, u"green"_s}}) {
        configure(*label, u"<b style=\"color: %1\">Genesis 37, 41, 45</b>"_s.arg(colour),
                  Qt::RichText);
        // The markup differs in its colour, so the texts alone would not match; the key stands in
        // for them. It may be equal only for texts of equal layout, because sizes measured for one
        // label are handed to the other.
        label->set_layout_key(u"Genesis 37, 41, 45"_s);
    }
    // Counted after the setup and before a size is asked for. Whichever label is asked first adds
    // the entry and the other finds it, so the count grows by one, not two.
    const qsizetype before = cache.size();
    QCOMPARE(red.sizeHint(), green.sizeHint());
    QCOMPARE(cache.size(), before + 1);
}

QTEST_MAIN(TestSizedLabel)
#include "test_sized_label.moc"
