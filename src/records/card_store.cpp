/*
 * Turns stored JSON into memorization cards, schedules their reviews and writes the deck back.
 * Reading reduces odd intervals to an int, and a rating derives the next interval and due date
 * from the card's current interval. Changes to the file go through modify_cards(), which hands the
 * re-read deck to a callback, so positions taken from an earlier read_cards() may not fit it.
 */
#include "records/card_store.h"

#include "records/record_file.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace orvane {

namespace {

constexpr int int_max = std::numeric_limits<int>::max();
constexpr int int_min = std::numeric_limits<int>::min();

// The bounds are tested before the cast because converting an out-of-range floating value to int
// is undefined. NaN passes both tests, so callers must exclude it.
int saturate(long double value)
{
    if (value >= int_max)
        return int_max;
    if (value <= int_min)
        return int_min;
    return int(value);
}

int digits_to_int(const std::string &text)
{
    if (text.empty())
        return 1;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 1;
        // Clamping at each digit keeps the product well inside long long however long the text is,
        // while later characters are still checked: "30" gives 30, "-5" gives 1.
        value = std::min<long long>(value * 10 + (c - '0'), int_max);
    }
    return int(value);
}

// A whole number, a fraction (truncated toward zero) or a text of decimal digits; numbers too
// large for the deck's arithmetic are held at the limit instead of wrapping.
int read_interval(const Json &object)
{
    if (!object.is_object())
        return 1;
    const auto it = object.find("interval_days");
    if (it == object.end())
        return 1;
    // Unsigned comes first because is_number_integer() is also true for unsigned values, and one
    // beyond the int64 range would turn negative if read as signed.
    if (it->is_number_unsigned())
        return saturate(static_cast<long double>(it->get<std::uint64_t>()));
    if (it->is_number_integer())
        return saturate(static_cast<long double>(it->get<std::int64_t>()));
    if (it->is_number_float()) {
        const double value = it->get<double>();
        return std::isnan(value) ? 1 : saturate(std::trunc(value));
    }
    if (it->is_string())
        return digits_to_int(it->get_ref<const std::string &>());
    return 1;
}

} // namespace

Card Card::from_json(const Json &value)
{
    Card c;
    c.reference = json_string(value, "reference");
    c.text = json_string(value, "text");
    c.interval_days = read_interval(value);
    c.next_due = json_string(value, "next_due");
    c.last_review = json_string(value, "last_review");
    c.source = value;
    return c;
}

Json Card::to_json() const
{
    return record_to_json(*this);
}

void Card::put_members(Json &object, bool all) const
{
    put_text_member(object, "reference", reference, all);
    put_text_member(object, "text", text, all);
    // Compares with what the stored member reads as, so a stored 2.5, read as 2, is left alone
    // until the interval changes.
    if (all || interval_days != read_interval(object))
        object["interval_days"] = interval_days;
    put_text_member(object, "next_due", next_due, all);
    put_text_member(object, "last_review", last_review, all);
}

bool Card::is_due(const QDate &today) const
{
    return next_due.isEmpty() || next_due <= iso_date(today);
}

Card make_card(const QString &reference, const QString &text, const QDate &today)
{
    Card c;
    c.reference = reference;
    c.text = text;
    c.interval_days = 1;
    c.next_due = iso_date(today);
    return c;
}

std::optional<CardRating> card_rating_from_name(const QString &name)
{
    if (name == u"again")
        return CardRating::Again;
    if (name == u"good")
        return CardRating::Good;
    if (name == u"easy")
        return CardRating::Easy;
    return std::nullopt;
}

int next_interval(int interval, CardRating rating, const QDate &today)
{
    // 64 bits hold tripled intervals that would overflow int. The floors matter for stored zero or
    // negative intervals: Good on 0 gives 2.
    qint64 next = 1;
    if (rating == CardRating::Good)
        next = std::max<qint64>(2, 2 * qint64(interval));
    else if (rating == CardRating::Easy)
        next = std::max<qint64>(3, 3 * qint64(interval));
    // Past 9999-12-31 the date has five digits: date handling fails and text comparison with
    // today's date no longer tells which comes first.
    const qint64 room = std::max<qint64>(0, today.daysTo(QDate(9999, 12, 31)));
    // On 9999-12-30 room is 1, so Easy on 5 gives 1 instead of 15; on the last day even Again
    // gives 0.
    return int(std::min(next, room));
}

void review_card(Card &card, CardRating rating, const QDateTime &now)
{
    const QDate today = now.date();
    card.interval_days = next_interval(card.interval_days, rating, today);
    // Must follow the interval update: Good on 4 makes it 8, and the card falls due eight days
    // from today.
    card.next_due = iso_date(today.addDays(card.interval_days));
    card.last_review = iso_datetime(now);
}

QString cards_file_name()
{
    return QStringLiteral("memorization_cards.json");
}

std::vector<Card> read_cards()
{
    return records_from_json<Card>(read_json_array_file(cards_file_name()).array);
}

QByteArray cards_to_json(const std::vector<Card> &cards)
{
    return dump_user_json(records_to_json(cards));
}

StoreResult modify_cards(const std::function<int(std::vector<Card> &)> &change)
{
    return modify_record_file<Card>(cards_file_name(), change);
}

StoreResult add_memorization_cards(const std::vector<Card> &cards)
{
    std::vector<Card> candidates;
    // Filtered first, so a card without text cannot claim a reference ahead of one that has text.
    std::copy_if(cards.begin(), cards.end(), std::back_inserter(candidates),
                 [](const Card &card) { return !card.text.isEmpty(); });
    return modify_cards(
        [&](std::vector<Card> &deck) { return append_new_references(deck, candidates); });
}

} // namespace orvane
