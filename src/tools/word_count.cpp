/*
 * Counts the verses of a Bible version that hold a word or phrase and words the answer for the
 * user. count_words normalises the input, reads the version through the cache and passes its
 * verses to count_verses_containing, which relies on the query being in lower case already.
 * Failures come back as an outcome with a text, not as exceptions.
 */
#include "tools/word_count.h"

#include "scripture/version_cache.h"

#include <QStringMatcher>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

qsizetype count_verses_containing(const VerseList &verses, const QString &query)
{
    // An ASCII query in an ASCII text: a case-blind search finds what lower-casing the text
    // would, without making a lower-cased copy of every verse. Any other text is lower-cased,
    // since lower-casing can turn other letters into ASCII ones (the Kelvin sign into "k").
    const bool ascii_query = QtPrivate::isAscii(QStringView(query));
    // Built once for all verses, so the search pattern is prepared a single time.
    const QStringMatcher matcher(query, Qt::CaseInsensitive);
    qsizetype count = 0;
    for (const Verse &verse : verses) {
        if (verse.text.isEmpty())
            continue;
        if (ascii_query && QtPrivate::isAscii(QStringView(verse.text))) {
            if (matcher.indexIn(verse.text) >= 0)
                ++count;
        } else if (verse.text.toLower().contains(query)) {
            ++count;
        }
    }
    return count;
}

VersionReadOptions lower_case_version_options()
{
    VersionReadOptions options;
    options.file_name = FileNameRule::LowerCase;
    options.mapped_fallback = true;
    options.shapes = AcceptedShapes::FlatOnly;
    options.other_shape = OtherShape::Fail;
    return options;
}

WordCountOutcome count_words(const QString &input, const QString &version)
{
    WordCountOutcome outcome;
    // Input of nothing but spaces ends up empty here and returns the default kind, EmptyQuery,
    // before any file is read.
    const QString query = input.toLower().trimmed();
    if (query.isEmpty())
        return outcome;

    const auto verses = read_version_file_cached(version, lower_case_version_options());
    if (!verses) {
        outcome.kind = WordCountOutcome::Kind::Failed;
        // Two kinds have a wording of their own; the others pass on the reader's message.
        switch (verses.error().kind) {
        case LoadErrorKind::MissingFile:
            outcome.text = u"Error: "_s + version + u".json not found."_s;
            break;
        case LoadErrorKind::NotJson:
            outcome.text = u"Error decoding "_s + version + u".json."_s;
            break;
        default:
            outcome.text = u"Error reading file: "_s + verses.error().message;
            break;
        }
        return outcome;
    }

    outcome.kind = WordCountOutcome::Kind::Counted;
    // The first star takes the value out of the result, the second follows the pointer it holds.
    outcome.count = count_verses_containing(**verses, query);
    const QString quoted = u'"' + query + u'"';
    // With "grace" in 3 verses of KJV this reads: Word "grace" found 3 times in KJV.
    outcome.text = outcome.count > 0
                       ? u"Word "_s + quoted + u" found "_s + QString::number(outcome.count) +
                             u" times in "_s + version
                       : u"Word "_s + quoted + u" not found in "_s + version;
    return outcome;
}

} // namespace orvane
