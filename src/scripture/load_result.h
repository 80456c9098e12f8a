#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace orvane {

enum class LoadErrorKind {
    MissingFile,  // no file under the name (or names) tried
    Unreadable,   // the file exists but could not be read, or is too large
    NotJson,      // the bytes are not JSON; the message is the parser's
    UnknownShape, // JSON, but neither of the accepted shapes
    BadRecord,    // a verse record lacks a member or holds one of the wrong type
};

struct LoadError
{
    LoadErrorKind kind = LoadErrorKind::MissingFile;
    QString message;
};

// Either a loaded value or the reason there is none. A failed load never hands out a partial
// value, so a caller that keeps its previous data on failure cannot replace it by accident.
template<typename T> class LoadResult
{
public:
    LoadResult(T value) : state(std::in_place_index<0>, std::move(value)) {}
    LoadResult(LoadError error) : state(std::in_place_index<1>, std::move(error)) {}

    bool has_value() const { return state.index() == 0; }
    explicit operator bool() const { return has_value(); }

    // Precondition: has_value(). Asking a failed result for its value throws.
    const T &value() const & { return std::get<0>(state); }
    T &&value() && { return std::get<0>(std::move(state)); }
    const T &operator*() const & { return value(); }
    T &&operator*() && { return std::move(*this).value(); }
    const T *operator->() const { return &value(); }

    // Precondition: !has_value().
    const LoadError &error() const { return std::get<1>(state); }
    // The error text, or an empty string on success.
    QString error_message() const { return has_value() ? QString() : error().message; }

private:
    std::variant<T, LoadError> state;
};

} // namespace orvane
