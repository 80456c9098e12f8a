#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace orvane {

// One piece of a parsed query. Words are kept folded (search_text.h), as the index holds them.
struct QueryNode
{
    enum class Kind {
        Phrase, // words in a row; one word alone is a phrase of one; `prefix`: the last is a prefix
        Number, // a Strong's number, `words` holds its key ("G26")
        Near,   // `children` (phrases, or numbers) within `distance` words of one another
        And,    // every child
        Or,     // any child
        Not,    // the first child without the second
    };

    Kind kind = Kind::Phrase;
    QStringList words;
    bool prefix = false;
    int distance = 10;
    std::vector<QueryNode> children;
};

// What the user typed, read: either a query or a one-line explanation of why it is none.
struct SearchQuery
{
    QueryNode root;
    QString error; // set when the text is no query; the window shows it instead of results

    bool ok() const { return error.isEmpty(); }
};

// Longer queries are refused rather than parsed: nobody types a thousand characters.
inline constexpr int MAX_QUERY_LENGTH = 1000;
// Words, phrases and numbers in one query.
inline constexpr int MAX_QUERY_TERMS = 64;
inline constexpr int MAX_QUERY_NESTING = 16;
inline constexpr int MAX_NEAR_DISTANCE = 1000;

// The query language: words (all must match), "a phrase", OR, NOT (between two terms), AND,
// parentheses, prefix*, NEAR(a b, 5) and Strong's numbers (G26, h0157). Operators are written in
// capitals; in lower case they are words. NOT binds tighter than AND, AND tighter than OR.
SearchQuery parse_search_query(const QString &text);

// The full-text index's own query for a parsed one: every word quoted, so no text of the user's
// reaches the index's parser unquoted. `words_column` and `numbers_column` name the columns.
QString fts_query(const QueryNode &node,
                  const QString &words_column = QStringLiteral("words"),
                  const QString &numbers_column = QStringLiteral("numbers"));

} // namespace orvane
