#pragma once

#include "common/user_json.h"
#include "records/store_result.h"

#include <QDate>
#include <QDateTime>

#include <functional>
#include <optional>
#include <vector>

namespace orvane {

// One entry of memorization_cards.json. Missing members or members of another type read as the
// defaults: "" for the texts (a missing "next_due" counts as today), 1 for "interval_days".
struct Card
{
    QString reference;
    QString text;
    int interval_days = 1; // saturated when the stored number does not fit
    QString next_due;      // ISO date; empty when missing
    QString last_review;   // ISO local date-time of the last rating; "" before the first

    // The value as read; unknown members and untouched members keep their stored form.
    // Records made by the program have none, and get every member in the stored order.
    Json source = Json(Json::value_t::discarded);

    static Card from_json(const Json &value);
    Json to_json() const;
    void put_members(Json &object, bool all) const; // see record_to_json()

    // ISO dates compare correctly as text.
    bool is_due(const QDate &today) const;

    // Equal in every member, as the trainer's delete compares them.
    bool operator==(const Card &other) const { return to_json() == other.to_json(); }
};

// A new card: interval 1, due today, never reviewed.
Card make_card(const QString &reference,
               const QString &text,
               const QDate &today = QDate::currentDate());

enum class CardRating { Again, Good, Easy };

// "again", "good" or "easy".
std::optional<CardRating> card_rating_from_name(const QString &name);

// Again: 1; good: max(2, 2 * interval); easy: max(3, 3 * interval); never beyond the last day
// a four-digit ISO date can name, so the due date stays valid and comparable as text.
int next_interval(int interval, CardRating rating, const QDate &today);

// Sets the new interval, "next_due" and "last_review" of one card.
void review_card(Card &card,
                 CardRating rating,
                 const QDateTime &now = QDateTime::currentDateTime());

QString cards_file_name(); // "memorization_cards.json"

// The whole deck in stored order; empty when the file is missing, unreadable or unparsable.
std::vector<Card> read_cards();

QByteArray cards_to_json(const std::vector<Card> &cards);

// Re-reads the file, applies `change` (which returns its count) and writes the deck back whole.
StoreResult modify_cards(const std::function<int(std::vector<Card> &)> &change);

// Appends, in order, each card that has a text and whose reference no card has yet;
// count = cards added. The file is written even when none was added.
StoreResult add_memorization_cards(const std::vector<Card> &cards);

} // namespace orvane
