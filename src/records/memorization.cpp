/*
 * Supplies a card trainer with its version names, list rows and verse texts. It changes no card;
 * verse lookups go through load_bible_data(), and their failures come back as an empty optional
 * instead of an error.
 */
#include "records/memorization.h"

#include "scripture/bible_reference.h"

namespace orvane {

QStringList memorization_versions()
{
    return {QStringLiteral("KJV"),     QStringLiteral("NET"),         QStringLiteral("WEB"),
            QStringLiteral("BBE"),     QStringLiteral("YLT"),         QStringLiteral("ASV"),
            QStringLiteral("Tyndale"), QStringLiteral("KJV_Strongs"), QStringLiteral("Tagalog"),
            QStringLiteral("Korean"),  QStringLiteral("Japanese"),    QStringLiteral("Chinese"),
            QStringLiteral("Hebrew"),  QStringLiteral("Greek"),       QStringLiteral("Spanish"),
            QStringLiteral("Arabic"),  QStringLiteral("African"),     QStringLiteral("Thai"),
            QStringLiteral("German"),  QStringLiteral("Portuguese"),  QStringLiteral("Hindi"),
            QStringLiteral("French"),  QStringLiteral("Viet"),        QStringLiteral("Czech"),
            QStringLiteral("Dutch"),   QStringLiteral("Hungarian"),   QStringLiteral("Indonesian"),
            QStringLiteral("Italian"), QStringLiteral("Maori"),       QStringLiteral("Persian"),
            QStringLiteral("Polish"),  QStringLiteral("Romanian"),    QStringLiteral("Russian"),
            QStringLiteral("Turkish")};
}

QString card_row_text(const Card &card, const QDate &today)
{
    // A card the program made always has its reference; one read from the file may lack it.
    const bool has_reference = card.source.is_discarded() ||
                               (card.source.is_object() && card.source.contains("reference") &&
                                card.source["reference"].is_string());
    // Only a missing or non-string member gives "Unknown"; an empty reference text is shown empty.
    const QString reference = has_reference ? card.reference : QStringLiteral("Unknown");
    if (card.is_due(today))
        return reference + QStringLiteral(" (due)");
    // Passing both texts in one arg() call fills the places in a single pass, so a "%2" inside the
    // reference is left alone.
    return QStringLiteral("%1 (next %2)").arg(reference, card.next_due);
}

std::optional<QString> fetch_verse_text(const QString &version, const QString &reference)
{
    const LoadResult<SharedVerseList> verses = load_bible_data(version);
    // The load can fail, or succeed with a null list; both must be ruled out before the double
    // dereference below, which unwraps first the result and then the shared pointer.
    if (!verses || !*verses)
        return std::nullopt;
    return verse_text_for_reference(**verses, reference);
}

} // namespace orvane
