/*
 * Loads both Strong's lexicons once per run and turns numbers into short summaries for tooltips
 * and menu labels. The first call to strongs_lexicons does the reading, and
 * read_strongs_lexicons_soon can start it early on a pool thread. strongs_glance does the lookup
 * and picks the fields; the tooltip and the label only format its result.
 */
#include "reference/strongs_lookup.h"

#include "common/app_paths.h"
#include "common/rich_text.h"

#include <QThreadPool>

#include <atomic>
#include <future>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// A tooltip stays a glance: the definition's first words, the lexicon window has the rest.
constexpr qsizetype SHORT_DEFINITION = 160;

QString shortened(QString text)
{
    // Collapsing white space first means the length counts visible text and no space can stand at
    // the front.
    text = text.simplified();
    if (text.size() <= SHORT_DEFINITION)
        return text;
    // The backward search starts at index 160, so a space there keeps 160 characters. With spaces
    // at 155 and 163 the text is cut to 155 plus the ellipsis; with no space up to 160 it is cut
    // at 160, inside the word.
    const qsizetype cut = text.lastIndexOf(u' ', SHORT_DEFINITION);
    return text.left(cut > 0 ? cut : SHORT_DEFINITION) + QChar(0x2026);
}

QString glance_html(const StrongsGlance &glance)
{
    if (!glance.found)
        return u"<p>No entry for "_s + glance.key + u"</p>"_s;
    QString html = u"<p><b>"_s + glance.key + u"</b>"_s;
    if (!glance.translit.isEmpty())
        html += u" &nbsp;<i>"_s + escape_rich_text(glance.translit) + u"</i>"_s;
    html += u"</p>"_s;
    // The lexicon's own texts are escaped, since a stray angle bracket would otherwise be read as
    // markup.
    if (!glance.headword.isEmpty())
        html += (glance.hebrew ? u"<p dir=\"rtl\" style=\"font-family: "_s
                               : u"<p style=\"font-family: "_s) +
                (glance.hebrew ? HEBREW_HEADWORD_FONTS : GREEK_HEADWORD_FONTS).toString() +
                u"; font-size: x-large;\">"_s + escape_rich_text(glance.headword) + u"</p>"_s;
    if (!glance.definition.isEmpty())
        html += u"<p>"_s + escape_rich_text(glance.definition) + u"</p>"_s;
    return html;
}

} // namespace

const StrongsLexicons &strongs_lexicons()
{
    // C++ initialises a local static once and makes other threads wait for it, so callers need no
    // lock.
    static const StrongsLexicons lexicons = [] {
        // Side by side, so the first entry waits for the larger file alone.
        std::future<std::optional<GreekLexicon>> greek =
            std::async(std::launch::async, [path = app_file(u"bible_strongsgreek.xml"_s)] {
                return GreekLexicon::read(path).lexicon;
            });
        StrongsLexicons read;
        read.hebrew = HebrewLexicon::read(app_file(u"bible_strongshebrew.xml"_s)).lexicon;
        // Hebrew is read on the calling thread while Greek runs on its own; get() then waits for
        // whatever remains of the Greek reading.
        read.greek = greek.get();
        return read;
    }();
    return lexicons;
}

void read_strongs_lexicons_soon()
{
    static std::atomic_bool started = false;
    // exchange returns the old value, so of several simultaneous callers just one sees false and
    // starts the worker.
    if (!started.exchange(true))
        QThreadPool::globalInstance()->start([] { strongs_lexicons(); });
}

StrongsGlance strongs_glance(const StrongsNumber &number, const StrongsLexicons &lexicons)
{
    StrongsGlance glance;
    glance.key = number.key();
    glance.hebrew = number.letter == u'H';
    // Any letter other than H is looked up as Greek. When the lexicon is absent, the glance keeps
    // its key and found stays false.
    if (!glance.hebrew && lexicons.greek) {
        if (const GreekLexiconEntry *entry = lexicons.greek->find(number)) {
            glance.found = true;
            // An entry without this part still counts as found; its headword and transliteration
            // stay empty.
            if (entry->greek) {
                glance.headword = entry->greek->unicode;
                glance.translit = entry->greek->translit;
            }
            glance.definition =
                shortened(entry->strongs_def.isEmpty() ? entry->kjv_def : entry->strongs_def);
        }
    } else if (glance.hebrew && lexicons.hebrew) {
        if (const HebrewLexiconEntry *entry = lexicons.hebrew->find(number)) {
            glance.found = true;
            glance.headword = entry->lemma;
            glance.translit = entry->xlit;
            // The explanation is the definition proper; a short entry has only its renderings.
            QString definition = entry->explanation;
            // Translation is tried before gloss, and a field holding only spaces counts as empty.
            for (const QString *other : {&entry->translation, &entry->gloss})
                if (definition.trimmed().isEmpty())
                    definition = *other;
            glance.definition = shortened(definition);
        }
    }
    return glance;
}

QString strongs_tooltip_html(const std::vector<StrongsNumber> &numbers,
                             const StrongsLexicons &lexicons)
{
    QString html;
    for (const StrongsNumber &number : numbers) {
        // The rule goes between entries, so a word with one number gets none.
        if (!html.isEmpty())
            html += u"<hr>"_s;
        html += glance_html(strongs_glance(number, lexicons));
    }
    return html;
}

QString strongs_entry_label(const StrongsNumber &number, const StrongsLexicons &lexicons)
{
    const StrongsGlance glance = strongs_glance(number, lexicons);
    QString label = u"Strong's "_s + glance.key;
    // The transliteration is not escaped here because the label is plain text, unlike the tooltip.
    if (!glance.translit.isEmpty())
        label += u": "_s + glance.translit;
    return label;
}

} // namespace orvane
