// memorization_cards.json: a rewrite keeps every card as stored, and rating any card read from
// any file gives a valid due date and a positive interval.

#include "fuzz_support.h"
#include "records/card_store.h"
#include "records/record_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace orvane;
    const QByteArray bytes = fuzz::input(data, size);
    const std::optional<Json> value = parse_json(bytes);
    if (!value || !value->is_array())
        return 0;
    std::vector<Card> cards = records_from_json<Card>(*value);
    FUZZ_CHECK(records_to_json(cards) == *value);
    const std::optional<Json> again = parse_json(cards_to_json(cards));
    FUZZ_CHECK(again && *again == *value);

    const QDateTime now(QDate(2024, 3, 5), QTime(14, 7, 9));
    for (const CardRating rating : {CardRating::Again, CardRating::Good, CardRating::Easy}) {
        for (Card card : cards) {
            review_card(card, rating, now);
            FUZZ_CHECK(card.interval_days >= 1);
            const QDate due = QDate::fromString(card.next_due, Qt::ISODate);
            FUZZ_CHECK(due.isValid() && due > now.date() && due.year() <= 9999);
            // What was rated is written and read back as rated.
            const Card read = Card::from_json(card.to_json());
            FUZZ_CHECK(read.interval_days == card.interval_days && read.next_due == card.next_due);
        }
    }
    return 0;
}
