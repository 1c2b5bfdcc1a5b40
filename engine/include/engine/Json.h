#pragma once
// JSON values for data files and stored records. A value read from a document knows its
// source and its place in it ("/units/2/radius"), so that every wrong value is reported
// where it is. Values have value semantics: changing a copy never changes the original.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Outside data that does not have the expected form. The message names the source, the
// place and what was expected.
class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Json {
  public:
    Json();  // null
    Json(std::nullptr_t);
    Json(bool value);
    template <std::integral T>
    requires(!std::same_as<T, bool>) Json(T value)
        : Json(Whole{static_cast<std::int64_t>(value)}) {}
    Json(float value);
    Json(double value);
    Json(const char* value);
    Json(std::string_view value);
    Json(const std::string& value);
    Json(const Json& other);
    Json(Json&& other) noexcept;
    Json& operator=(const Json& other);
    Json& operator=(Json&& other) noexcept;
    ~Json();

    static Json Object();
    static Json Array();
    // Throws DataError "<source>: line L, column C: <what was expected>".
    static Json Parse(std::string_view text, std::string_view sourceName);

    // A member asked for with operator[] that the object lacks reads as null and missing;
    // converting it throws the "missing member" error.
    bool IsMissing() const;
    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsInteger() const;  // a number written without fraction or exponent
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    // Members of an object or elements of an array; DataError for anything else.
    std::size_t Size() const;
    bool Has(std::string_view key) const;
    std::vector<std::string> Keys() const;  // in document order
    std::vector<Json> Elements() const;     // of an array

    // Children carry their path. The object checks throw DataError.
    Json operator[](std::string_view key) const;  // missing → a missing value
    Json Get(std::string_view key) const;         // missing → DataError "missing member"
    std::optional<Json> TryGet(std::string_view key) const;
    Json At(std::size_t index) const;  // out of range → DataError

    // Checked conversions: DataError "<source>: at <path>: expected a number, found a string".
    float AsFloat() const;
    double AsDouble() const;
    int AsInt() const;  // any number with a whole value within int
    bool AsBool() const;
    std::string AsString() const;

    const std::string& Source() const;
    std::string Path() const;   // "" for the top level
    std::string Where() const;  // "<source>: at <path>"
    // Reports a check of the caller's own at this value: DataError "<Where()>: <what>".
    [[noreturn]] void Fail(std::string_view what) const;

    // Building. Set on null makes an object, Push on null an array; on another kind they
    // throw DataError. Set keeps the place of a key that is already there.
    Json& Set(std::string_view key, Json value);
    Json& Push(Json value);

    // Compact, without blanks: {"Level":3}.
    std::string Dump() const;
    std::string Dump(int indent) const;

    bool operator==(const Json& other) const;

  private:
    struct Whole {
        std::int64_t value;
    };
    explicit Json(Whole value);

    struct Impl;
    friend struct JsonAccess;
    explicit Json(std::unique_ptr<Impl> impl);
    Impl& Own();
    std::unique_ptr<Impl> impl_;  // null reads as a plain null value
};

}  // namespace Engine
