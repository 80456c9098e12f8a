/*
 * Turns the text a user types into a tree of QueryNode and that tree into an SQLite FTS5 match
 * expression. Reading runs in one direction: characters are checked, lex() cuts the text into
 * tokens, and Parser builds the tree by recursive descent, with OR binding loosest, then AND
 * (written or implied by two terms side by side), then NOT. A mistake at any stage is thrown by
 * fail() and ends up as the error line of the returned SearchQuery. fts_query() then walks a
 * finished tree and relies on the shapes the parser guarantees, such as a NEAR having at least two
 * children of one kind.
 */
#include "search/search_query.h"

#include "search/search_text.h"

#include <QChar>

#include <optional>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// One piece of the query. For a phrase the text is what stood between the quotation marks; for a
// word it has lost its trailing asterisks, which are recorded in prefix instead.
struct Token
{
    enum class Kind { Word, Phrase, Open, Close, Comma, Or, And, Not, Near };
    Kind kind = Kind::Word;
    QString text;
    bool prefix = false;
};

// Why a query is no query; thrown inside the parser, caught once at its entrance.
struct QueryError
{
    QString text;
};

// Being noreturn lets the parser's functions end in a call to it without a return value, and lets
// the cases in parse_term() stand without a break.
[[noreturn]] void fail(const QString &text)
{
    throw QueryError{text};
}

// The user's text as an explanation quotes it: on one line, and short.
QString quoted_back(const QString &text)
{
    QString line = text.simplified();
    for (QChar &c : line) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return line.size() > 40 ? line.left(40) + u"..."_s : line;
}

// Tab and line breaks are control characters by category, so check_characters() asks this first
// and lets them through; lex() then treats the same set as separators.
bool is_blank(QChar c)
{
    return c.isSpace() || c == u'\t' || c == u'\n' || c == u'\r';
}

void check_characters(const QString &text)
{
    if (text.size() > MAX_QUERY_LENGTH)
        fail(u"The query is too long: at most %1 characters."_s.arg(MAX_QUERY_LENGTH));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A proper surrogate pair is one character in two units, so both are stepped over
        // together. Any surrogate that reaches the test below is therefore a lone half.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            fail(u"The query holds a character that is not valid text."_s);
        if (c.category() == QChar::Other_Control && !is_blank(c))
            fail(u"The query holds a control character."_s);
    }
}

// Operators are recognised in capitals and as whole words, so "or" is searched for as a word. An
// asterisk does not end a word, which is how "lov*" arrives in one piece.
std::vector<Token> lex(const QString &text)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    const auto ends_word = [&text](qsizetype at) {
        const QChar c = text[at];
        return is_blank(c) || c == u'"' || c == u'(' || c == u')' || c == u',';
    };
    while (i < text.size()) {
        const QChar c = text[i];
        if (is_blank(c)) {
            ++i;
        } else if (c == u'(') {
            tokens.push_back({Token::Kind::Open, {}, false});
            ++i;
        } else if (c == u')') {
            tokens.push_back({Token::Kind::Close, {}, false});
            ++i;
        } else if (c == u',') {
            tokens.push_back({Token::Kind::Comma, {}, false});
            ++i;
        } else if (c == u'"') {
            // A phrase runs to the next quotation mark, with no way to escape one inside it.
            // Operators, commas and parentheses between the marks are plain text.
            const qsizetype close = text.indexOf(u'"', i + 1);
            if (close < 0)
                fail(u"A quotation mark is not closed: put a second \" after the phrase."_s);
            Token phrase{Token::Kind::Phrase, text.mid(i + 1, close - i - 1), false};
            i = close + 1;
            // The asterisk must touch the closing mark to make the phrase a prefix search.
            if (i < text.size() && text[i] == u'*') {
                phrase.prefix = true;
                ++i;
            }
            tokens.push_back(std::move(phrase));
        } else {
            const qsizetype start = i;
            while (i < text.size() && !ends_word(i))
                ++i;
            QString word = text.mid(start, i - start);
            if (word == u"OR"_s) {
                tokens.push_back({Token::Kind::Or, word, false});
            } else if (word == u"AND"_s) {
                tokens.push_back({Token::Kind::And, word, false});
            } else if (word == u"NOT"_s) {
                // NEAR is an operator when its parenthesis follows at once; otherwise it is an
                // ordinary word. parse_near() depends on this when it skips two tokens without
                // looking.
                tokens.push_back({Token::Kind::Not, word, false});
            } else if (word == u"NEAR"_s && i < text.size() && text[i] == u'(') {
                tokens.push_back({Token::Kind::Near, word, false});
            } else {
                bool prefix = false;
                // The operators were compared before this, so "OR*" becomes the word OR with
                // prefix set.
                while (word.endsWith(u'*')) {
                    word.chop(1);
                    prefix = true;
                }
                tokens.push_back({Token::Kind::Word, word, prefix});
            }
        }
    }
    return tokens;
}

// A word or a quoted phrase as the index reads it: a Strong's number, or the folded words. A
// word of punctuation alone gives nothing.
std::optional<QueryNode> term(const Token &token)
{
    if (token.kind == Token::Kind::Word) {
        // Numbers are looked for in unquoted words alone, so a Strong's number inside quotation
        // marks is searched for as text.
        const QString key = strongs_key(token.text);
        if (!key.isEmpty()) {
            if (token.prefix)
                fail(u"A Strong's number cannot end in *: write %1."_s.arg(key));
            return QueryNode{QueryNode::Kind::Number, {key}, false, 10, {}};
        }
    }
    // When search_words() cuts one typed word into several, they stay in one node and so must
    // stand next to each other, as in a quoted phrase.
    QueryNode phrase;
    for (const SearchWord &word : search_words(token.text))
        phrase.words.append(word.folded);
    if (phrase.words.isEmpty()) {
        if (token.kind == Token::Kind::Phrase)
            fail(u"The phrase \"%1\" holds no word to search for."_s.arg(quoted_back(token.text)));
        return std::nullopt;
    }
    phrase.prefix = token.prefix;
    return phrase;
}

class Parser
{
public:
    explicit Parser(std::vector<Token> all) : tokens(std::move(all)) {}

    QueryNode parse()
    {
        // Words of punctuation alone are dropped before parsing, as if they were blanks.
        // So are commas, but for the one that gives NEAR its distance.
        std::vector<Token> kept;
        int near_depth = 0; // parentheses open since NEAR(, while inside one
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            // near_depth is -1 between NEAR and its parenthesis, 1 just inside it, and back to 0
            // after it closes. In "NEAR(faith hope, 5)" the comma is met at 1 and kept; in "faith,
            // hope" it is met at 0 and dropped, leaving two terms joined by an implied AND.
            Token &token = tokens[i];
            if (token.kind == Token::Kind::Near)
                near_depth = -1;
            else if (token.kind == Token::Kind::Open && near_depth != 0)
                near_depth = near_depth < 0 ? 1 : near_depth + 1;
            else if (token.kind == Token::Kind::Close && near_depth > 0)
                --near_depth;
            // Dropping these words here is what allows parse_term() and parse_near() to
            // dereference term() unchecked. A Strong's number with an asterisk already fails at
            // this point, ahead of any error of syntax.
            if (token.kind == Token::Kind::Word && !term(token))
                continue;
            if (token.kind == Token::Kind::Comma && near_depth <= 0)
                continue;
            kept.push_back(std::move(token));
        }
        tokens = std::move(kept);
        if (tokens.empty())
            fail(u"The query has no word to search for."_s);
        QueryNode root = parse_or();
        // parse_or() stops at the first token it cannot use. Without this test "faith) hope" would
        // quietly search for faith alone.
        if (at < tokens.size()) {
            if (peek(Token::Kind::Close))
                fail(u"A closing parenthesis has no opening one."_s);
            fail(u"The query could not be read from \"%1\" on."_s.arg(quoted_back(describe(tokens[at]))));
        }
        return root;
    }

private:
    bool peek(Token::Kind kind) const { return at < tokens.size() && tokens[at].kind == kind; }

    // Also decides where an AND is implied. NOT is left out, so "faith AND NOT works" is refused;
    // "faith NOT works" is the accepted form.
    bool starts_term() const
    {
        return peek(Token::Kind::Word) || peek(Token::Kind::Phrase) || peek(Token::Kind::Open)
               || peek(Token::Kind::Near);
    }

    static QString describe(const Token &token)
    {
        switch (token.kind) {
        case Token::Kind::Open:
            return u"("_s;
        case Token::Kind::Close:
            return u")"_s;
        case Token::Kind::Comma:
            return u","_s;
        case Token::Kind::Phrase:
            return u"\"%1\""_s.arg(token.text);
        default:
            return token.text;
        }
    }

    // A single child is handed back as it is, so a lone word or a redundant pair of parentheses
    // adds no level to the tree.
    QueryNode combine(QueryNode::Kind kind, std::vector<QueryNode> children)
    {
        if (children.size() == 1)
            return std::move(children.front());
        QueryNode node;
        node.kind = kind;
        node.children = std::move(children);
        return node;
    }

    QueryNode parse_or()
    {
        std::vector<QueryNode> alternatives{parse_and()};
        while (peek(Token::Kind::Or)) {
            ++at;
            if (!starts_term())
                fail(u"OR needs a word or phrase on each side: write love OR charity."_s);
            alternatives.push_back(parse_and());
        }
        return combine(QueryNode::Kind::Or, std::move(alternatives));
    }

    QueryNode parse_and()
    {
        std::vector<QueryNode> all{parse_not()};
        while (true) {
            if (peek(Token::Kind::And)) {
                ++at;
                if (!starts_term())
                    fail(u"AND needs a word or phrase on each side: write faith AND works."_s);
            } else if (!starts_term()) {
                break;
            }
            all.push_back(parse_not());
        }
        return combine(QueryNode::Kind::And, std::move(all));
    }

    // Chains group to the left: "a NOT b NOT c" becomes (a NOT b) NOT c. Each right side is one
    // term, so in "love NOT hate faith" the NOT covers hate, and faith is joined by AND.
    QueryNode parse_not()
    {
        QueryNode left = parse_term();
        while (peek(Token::Kind::Not)) {
            ++at;
            if (!starts_term())
                fail(u"NOT needs a word or phrase after it: write love NOT hate."_s);
            QueryNode node;
            node.kind = QueryNode::Kind::Not;
            node.children.push_back(std::move(left));
            node.children.push_back(parse_term());
            left = std::move(node);
        }
        return left;
    }

    QueryNode parse_term()
    {
        if (at >= tokens.size())
            fail(u"The query ends where a word or phrase should follow."_s);
        const Token &token = tokens[at];
        switch (token.kind) {
        case Token::Kind::Word:
        case Token::Kind::Phrase:
            ++at;
            count_term();
            return *term(token);
        case Token::Kind::Open: {
            // Bounds the recursion through parse_or(), which a long run of opening parentheses
            // would otherwise drive as deep as the query is long. NEAR's own parenthesis is not
            // counted.
            if (++depth > MAX_QUERY_NESTING)
                fail(u"The query nests parentheses too deeply."_s);
            ++at;
            if (peek(Token::Kind::Close))
                fail(u"A pair of parentheses holds nothing."_s);
            QueryNode inner = parse_or();
            if (!peek(Token::Kind::Close))
                fail(u"A parenthesis is not closed."_s);
            ++at;
            --depth;
            return inner;
        }
        case Token::Kind::Near:
            return parse_near();
        case Token::Kind::Not:
            fail(u"NOT needs a word or phrase before it: write love NOT hate."_s);
        case Token::Kind::Or:
            fail(u"OR needs a word or phrase on each side: write love OR charity."_s);
        case Token::Kind::And:
            fail(u"AND needs a word or phrase on each side: write faith AND works."_s);
        case Token::Kind::Close:
            fail(u"A closing parenthesis has no opening one."_s);
        case Token::Kind::Comma:
            break;
        }
        fail(u"A comma stands where a word or phrase should."_s);
    }

    QueryNode parse_near()
    {
        const QString usage = u"NEAR needs two or more words or phrases: write NEAR(faith hope, 5)."_s;
        at += 2; // NEAR and its parenthesis
        QueryNode near;
        near.kind = QueryNode::Kind::Near;
        while (peek(Token::Kind::Word) || peek(Token::Kind::Phrase)) {
            count_term();
            near.children.push_back(*term(tokens[at++]));
        }
        if (peek(Token::Kind::Comma)) {
            ++at;
            // toInt() writes its success back into number, so "five" or a value too large for an
            // int fails the same test as a missing distance. A prefix is refused first, since "5*"
            // has lost its asterisk by now.
            bool number = peek(Token::Kind::Word) && !tokens[at].prefix;
            const int distance = number ? tokens[at].text.toInt(&number) : 0;
            if (!number || distance < 0 || distance > MAX_NEAR_DISTANCE)
                fail(u"NEAR's distance is a number of words from 0 to %1: write NEAR(faith hope, 5)."_s
                         .arg(MAX_NEAR_DISTANCE));
            near.distance = distance;
            ++at;
        }
        if (!peek(Token::Kind::Close))
            fail(at < tokens.size() && tokens[at].kind != Token::Kind::Open ? usage
                                                                            : u"NEAR( is not closed."_s);
        ++at;
        if (near.children.size() < 2)
            fail(usage);
        const auto numbers = std::count_if(near.children.begin(), near.children.end(),
                                           [](const QueryNode &child) {
                                               return child.kind == QueryNode::Kind::Number;
                                           });
        // fts_query() puts a single column name before the whole NEAR group, and words and numbers
        // are in different columns.
        if (numbers != 0 && numbers != qsizetype(near.children.size()))
            fail(u"NEAR takes words or Strong's numbers, not both."_s);
        return near;
    }

    // Called for each word, phrase and number, including those within NEAR, but not for NEAR's
    // distance. Exactly MAX_QUERY_TERMS are allowed.
    void count_term()
    {
        if (++terms > MAX_QUERY_TERMS)
            fail(u"The query has more than %1 words, phrases and numbers."_s.arg(MAX_QUERY_TERMS));
    }

    std::vector<Token> tokens;
    // Index of the next token to read. Tokens are not changed once parsing begins, so references
    // into the list stay valid while this moves on.
    std::size_t at = 0;
    int depth = 0;
    int terms = 0;
};

// Writes an FTS5 string, in which a quotation mark is doubled. Quoting keeps a word from being
// read as FTS5 syntax or as an operator.
QString quoted(const QStringList &words)
{
    QString joined = words.join(u' ');
    joined.replace(u'"', u"\"\""_s);
    return u'"' + joined + u'"';
}

// The asterisk goes outside the quotation marks, where FTS5 takes it as a prefix mark on the last
// word; inside, it would be part of the text.
QString phrase_text(const QueryNode &node)
{
    if (node.kind == QueryNode::Kind::Number)
        return quoted({node.words.front().toLower()});
    return quoted(node.words) + (node.prefix ? u" *"_s : QString());
}

} // namespace

// On a mistake the root is an empty node and error is filled in, so callers need to look at error
// before using root. Exceptions other than QueryError pass through.
SearchQuery parse_search_query(const QString &text)
{
    SearchQuery query;
    try {
        check_characters(text);
        query.root = Parser(lex(text)).parse();
    } catch (const QueryError &error) {
        query.root = {};
        query.error = error.text;
    }
    return query;
}

// Each phrase, number or NEAR carries its own column filter, and each AND, OR and NOT is wrapped
// in parentheses, so the tree's grouping holds whatever FTS5's own precedence is. With columns w
// and n, "love NOT hate" gives (w : "love" NOT w : "hate"). The column names are inserted unquoted
// and must be valid there as they stand.
QString fts_query(const QueryNode &node, const QString &words_column, const QString &numbers_column)
{
    switch (node.kind) {
    case QueryNode::Kind::Phrase:
        return words_column + u" : "_s + phrase_text(node);
    case QueryNode::Kind::Number:
        return numbers_column + u" : "_s + phrase_text(node);
    case QueryNode::Kind::Near: {
        QStringList phrases;
        for (const QueryNode &child : node.children)
            phrases.append(phrase_text(child));
        // The first child speaks for all of them, because parse_near() refuses a mixture and fewer
        // than two.
        const bool numbers = node.children.front().kind == QueryNode::Kind::Number;
        return (numbers ? numbers_column : words_column) + u" : NEAR("_s + phrases.join(u' ')
               + u", "_s + QString::number(node.distance) + u')';
    }
    case QueryNode::Kind::And:
    case QueryNode::Kind::Or:
    case QueryNode::Kind::Not: {
        const QString op = node.kind == QueryNode::Kind::And  ? u" AND "_s
                           : node.kind == QueryNode::Kind::Or ? u" OR "_s
                                                              : u" NOT "_s;
        QStringList parts;
        for (const QueryNode &child : node.children)
            parts.append(fts_query(child, words_column, numbers_column));
        return u'(' + parts.join(op) + u')';
    }
    }
    return {};
}

} // namespace orvane
