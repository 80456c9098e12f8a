/*
 * Cleans selected text in one pass, character by character.
 */
#include "common/selection_text.h"

namespace orvane {

QString clean_selection_for_note(const QString &selected)
{
    QString out;
    out.reserve(selected.size());
    bool pending_space = false;
    for (const QChar c : selected) {
        const char16_t u = c.unicode();
        if (u == u'\u00B6' || u == u'\u201D' || u == u'\u201C' || u == u'\u2019')
            continue;
        if (c.isSpace()) {
            // The space is owed until a kept character follows, so leading and trailing runs
            // vanish: "a ¶ b" gives "a b".
            pending_space = !out.isEmpty();
            continue;
        }
        if (pending_space) {
            out.append(QLatin1Char(' '));
            pending_space = false;
        }
        out.append(c);
    }
    return out;
}

} // namespace orvane
