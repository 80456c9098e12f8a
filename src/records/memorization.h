#pragma once

#include "records/card_store.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// The versions the trainer offers for fetching a new card's text, in the order listed.
QStringList memorization_versions();

// A row of the trainer's list: "{reference} (due)", or "{reference} (next {next_due})";
// "Unknown" stands for a card that has no reference at all.
QString card_row_text(const Card &card, const QDate &today);

// The text of the verse `reference` names in `version` (from the application directory), for a
// card typed without one. None when the reference names no verse, the version cannot be loaded
// or has no such verse.
std::optional<QString> fetch_verse_text(const QString &version, const QString &reference);

} // namespace orvane
