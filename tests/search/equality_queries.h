#pragma once

// The queries the index is held to the direct scan with, shared by the test that compares them
// and the benchmark that times them.

#include <QStringView>

#include <array>

namespace orvane::test {

struct EqualityQuery
{
    const char *tag;
    QStringView query;
    QStringView scope; // empty: the whole Bible
};

inline constexpr std::array<EqualityQuery, 26> EQUALITY_QUERIES = {{
    {"word", u"love", u""},
    {"common word", u"the", u""},
    {"two words", u"faith works", u""},
    {"accented word", u"jesús", u""},
    {"phrase", u"\"in the beginning\"", u""},
    {"long phrase", u"\"for god so loved the world\"", u""},
    {"or", u"charity OR love", u""},
    {"not", u"love NOT god", u""},
    {"prefix", u"righteous*", u""},
    {"short prefix", u"ab*", u""},
    {"near", u"NEAR(faith hope, 5)", u""},
    {"near with phrase", u"NEAR(\"the lord\" shepherd, 3)", u""},
    {"greek number", u"G26", u""},
    {"hebrew number, zeros", u"h0157", u""},
    {"two numbers", u"G1473 G1510", u""},
    {"number or word", u"G26 OR charity", u""},
    {"phrase and number", u"\"in the beginning\" H7225", u""},
    {"numbers near", u"NEAR(G2316 G26, 4)", u""},
    {"grouping", u"(faith OR hope) NOT charity", u""},
    {"old testament", u"love", u"Old Testament"},
    {"new testament", u"love", u"New Testament"},
    {"book", u"love", u"1 John"},
    {"chapter", u"love", u"John 15"},
    {"range", u"the", u"John 3:16-18"},
    {"list", u"god", u"John 1:1,14"},
    {"aliased chapter", u"lord", u"Psalm 23"},
}};

} // namespace orvane::test
