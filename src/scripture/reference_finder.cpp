#include "scripture/reference_finder.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

// The pattern is ([1-3]?\s?[A-Za-z]+(?:\s[A-Za-z]+)*)\s(\d+):(\d+), written with possessive
// quantifiers. They only drop backtracking that can never succeed: every run of letters is
// followed by white space and every run of chapter digits by a colon, which a given-back letter
// or digit cannot be, and giving back a "\s word" leaves a letter where \s\d is needed. The
// matches are the same; a whole book in one paragraph is searched about twice as fast.
const QRegularExpression &reference_pattern()
{
    static const QRegularExpression pattern = [] {
        QRegularExpression re(u"([1-3]?\\s?[A-Za-z]++(?:\\s[A-Za-z]++)*+)\\s(\\d++):(\\d+)"_s,
                              QRegularExpression::UseUnicodePropertiesOption);
        re.optimize();
        return re;
    }();
    return pattern;
}

QString reference_from_match(const QRegularExpressionMatch &match)
{
    return match.captured(1).trimmed() + u' ' + match.captured(2) + u':' + match.captured(3);
}

QStringList extract_references(const QString &text)
{
    QString spaced = text;
    spaced.replace(QChar::ParagraphSeparator, u' ').replace(QChar::LineSeparator, u' ');

    QStringList references;
    QSet<QString> seen;
    auto it = reference_pattern().globalMatch(spaced);
    while (it.hasNext()) {
        QString reference = reference_from_match(it.next());
        if (!seen.contains(reference)) {
            seen.insert(reference);
            references.append(std::move(reference));
        }
    }
    return references;
}

std::optional<QString> get_reference_at_cursor(const QString &block_text, qsizetype offset)
{
    if (block_text.isEmpty())
        return std::nullopt;

    std::optional<QRegularExpressionMatch> first;
    std::optional<QRegularExpressionMatch> last_before;
    auto it = reference_pattern().globalMatch(block_text);
    while (it.hasNext()) {
        QRegularExpressionMatch match = it.next();
        if (!first)
            first = match;
        if (match.capturedStart() <= offset && offset <= match.capturedEnd())
            return reference_from_match(match);
        if (match.capturedStart() > offset)
            break; // matches come in order, so none after this one holds the offset
        last_before = std::move(match);
    }
    if (last_before)
        return reference_from_match(*last_before);
    if (first)
        return reference_from_match(*first);
    return std::nullopt;
}

} // namespace orvane
