/*
 * Parses a version file into verse records with simdjson's on-demand parser, and builds the plain
 * HTML list of Bible books. The parser reads the text as fields are asked for, so a record is
 * filled and stored while its part of the document is being walked. The two functions share no
 * state; the home-page floor program calls them one after the other in one timed step.
 */
#include "floor_work.h"

#include "scripture/version_catalog.h"

#include <simdjson.h>

#include <stdexcept>
#include <string>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

// fromUtf8() copies, which is needed because the view points into buffers that die with the
// parser.
QString utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

int integer(simdjson::ondemand::value value)
{
    return int(int64_t(value));
}

} // namespace

VerseList simdjson_verse_records(const QString &path)
{
    try {
        const simdjson::padded_string json = simdjson::padded_string::load(path.toStdString());
        simdjson::ondemand::parser parser;
        simdjson::ondemand::document document = parser.iterate(json);
        simdjson::ondemand::object root = document.get_object();
        VerseList verses;
        simdjson::ondemand::array flat;
        // get() hands back an error code instead of throwing, so a file without a top-level
        // "verses" array falls through to the nested shape below.
        if (root["verses"].get_array().get(flat) == simdjson::SUCCESS) {
            for (simdjson::ondemand::object record : flat) {
                Verse verse;
                verse.book_name = utf8(record["book_name"].get_string());
                verse.chapter = integer(record["chapter"]);
                verse.verse = integer(record["verse"]);
                verse.text = utf8(record["text"].get_string());
                verses.push_back(std::move(verse));
            }
            return verses;
        }
        for (simdjson::ondemand::object book : root["books"].get_array()) {
            const QString name = utf8(book["name"].get_string());
            for (simdjson::ondemand::object chapter : book["chapters"].get_array()) {
                const int number = integer(chapter["chapter"]);
                for (simdjson::ondemand::object record : chapter["verses"].get_array()) {
                    Verse verse{name, number, 0, {}};
                    verse.verse = integer(record["verse"]);
                    verse.text = utf8(record["text"].get_string());
                    verses.push_back(std::move(verse));
                }
            }
        }
        return verses;
    } catch (const simdjson::simdjson_error &error) {
        // simdjson_error is not a std::runtime_error, so it is converted to the type callers
        // catch.
        throw std::runtime_error(error.what());
    }
}

QString home_page_html()
{
    QString html = u"<h1>Books of the Bible</h1>"_s;
    for (const Testament &testament : normal_book_order()) {
        html += u"<h2>"_s + testament.name.toString() + u"</h2>"_s;
        // arg() replaces both %1 at once: Genesis gives href='book:Genesis' and the link text
        // Genesis.
        for (const QStringView book : testament.books)
            html += u"<a href='book:%1'>%1</a><br>"_s.arg(book);
        html += u"<br>"_s;
    }
    return html;
}

} // namespace orvane::bench
