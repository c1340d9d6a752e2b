/*
 * Reads typed members out of JSON objects and turns dates into JSON numbers. A reader first looks
 * the member up through presentMember, where null counts as absent, then passes it to a converter
 * that checks its kind. The "require" readers throw DecodingError for an absent member, while the
 * "optional" ones return none; both throw for a member of the wrong kind. The key travels along
 * with the value so that the error can name it.
 */
#include "model/json_fields.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace quorvel::json {

namespace {

// The member, or nullptr when it is absent or null.
const Json* presentMember(const Json& object, std::string_view key) {
  // For a value that is not an object, find gives end(), so its members merely look absent;
  // requireObject is what reports the wrong kind.
  const auto member = object.find(key);
  if (member == object.end() || member->is_null()) return nullptr;
  // Points into the object, so the result holds only as long as the object lives and the member
  // stays in place.
  return &*member;
}

// Being noreturn lets wholeNumber end in a call to it without returning a value.
[[noreturn]] void fail(std::string_view key, std::string_view expected) {
  throw DecodingError("\"" + std::string(key) + "\" is not " + std::string(expected));
}

std::string textValue(const Json& value, std::string_view key) {
  if (!value.is_string()) fail(key, "a text");
  return value.get<std::string>();
}

// Whole numbers only, also when written with a fraction of zero (3.0), within a
// signed 64-bit integer; flags and texts are not numbers.
std::int64_t wholeNumber(const Json& value, std::string_view key) {
  // Must be tested before is_number_integer, which is also true for unsigned values. A number
  // above the signed maximum, such as 9223372036854775808, then falls through to fail instead of
  // wrapping to a negative one.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return static_cast<std::int64_t>(number);
  } else if (value.is_number_integer()) {
    return value.get<std::int64_t>();
  } else if (value.is_number_float()) {
    // -2^63 is exact as a double; 2^63 is the first value past the range.
    const double number = value.get<double>();
    // 3.0 passes and 3.5 does not. NaN fails the first comparison because it never equals itself,
    // and an infinity fails the range, so the cast sees only values that fit.
    if (std::trunc(number) == number && number >= -9223372036854775808.0 && number < 9223372036854775808.0)
      return static_cast<std::int64_t>(number);
  }
  fail(key, "a whole number");
}

int integerValue(const Json& value, std::string_view key) {
  const std::int64_t number = wholeNumber(value, key);
  // 3000000000 fits in 64 bits but not in a 32-bit int, and is refused rather than cut short.
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) fail(key, "a whole number");
  return static_cast<int>(number);
}

std::vector<std::int64_t> wholeNumbers(const Json& value, std::string_view key) {
  if (!value.is_array()) fail(key, "a list of whole numbers");
  std::vector<std::int64_t> numbers;
  numbers.reserve(value.size());
  // One bad element fails the whole list, and the error names the list's key, not the element's
  // position. An empty array gives an empty list.
  for (const Json& element : value) numbers.push_back(wholeNumber(element, key));
  return numbers;
}

}  // namespace

void requireObject(const Json& value, std::string_view what) {
  if (!value.is_object()) throw DecodingError(std::string(what) + " is not a JSON object");
}

// The reference points into `object` and must not outlive it. A null member is reported as
// missing, just like an absent one.
const Json& requireMember(const Json& object, std::string_view key) {
  const Json* member = presentMember(object, key);
  if (!member) throw DecodingError("\"" + std::string(key) + "\" is missing");
  return *member;
}

std::string requireText(const Json& object, std::string_view key) { return textValue(requireMember(object, key), key); }

std::optional<std::string> optionalText(const Json& object, std::string_view key) {
  const Json* member = presentMember(object, key);
  if (!member) return std::nullopt;
  return textValue(*member, key);
}

int requireInteger(const Json& object, std::string_view key) { return integerValue(requireMember(object, key), key); }

std::vector<std::int64_t> requireIntegers(const Json& object, std::string_view key) {
  return wholeNumbers(requireMember(object, key), key);
}

std::optional<std::vector<std::int64_t>> optionalIntegers(const Json& object, std::string_view key) {
  const Json* member = presentMember(object, key);
  // None means absent or null; an empty array comes back as an empty list instead.
  if (!member) return std::nullopt;
  return wholeNumbers(*member, key);
}

std::optional<bool> optionalBoolean(const Json& object, std::string_view key) {
  const Json* member = presentMember(object, key);
  if (!member) return std::nullopt;
  if (!member->is_boolean()) fail(key, "true or false");
  return member->get<bool>();
}

bool requireBoolean(const Json& object, std::string_view key) {
  // Called only for its exception: once it returns, the member is present and not null, so
  // optionalBoolean either throws or holds a value and the dereference below is valid.
  requireMember(object, key);
  return *optionalBoolean(object, key);
}

namespace {

std::vector<std::string> textsValue(const Json& value, std::string_view key) {
  if (!value.is_array()) fail(key, "a list of texts");
  std::vector<std::string> texts;
  texts.reserve(value.size());
  for (const Json& element : value) texts.push_back(textValue(element, key));
  return texts;
}

Date dateValueOf(const Json& value, std::string_view key) {
  // Accepts whole and fractional numbers alike, so 12 and 12.5 both read as seconds.
  if (!value.is_number()) fail(key, "a date");
  return Date{value.get<double>()};
}

}  // namespace

std::vector<std::string> requireTexts(const Json& object, std::string_view key) {
  return textsValue(requireMember(object, key), key);
}

std::optional<std::vector<std::string>> optionalTexts(const Json& object, std::string_view key) {
  const Json* member = presentMember(object, key);
  if (!member) return std::nullopt;
  return textsValue(*member, key);
}

Date requireDate(const Json& object, std::string_view key) { return dateValueOf(requireMember(object, key), key); }

std::optional<Date> optionalDate(const Json& object, std::string_view key) {
  const Json* member = presentMember(object, key);
  if (!member) return std::nullopt;
  return dateValueOf(*member, key);
}

Json dateValue(Date date) {
  const double seconds = date.secondsSinceReferenceDate;
  // Below 9e15, which is under 2^53, whole doubles are exact and fit the integer type: 700000000.0
  // is written as 700000000. Fractions, larger values, NaN and infinities stay doubles.
  if (std::trunc(seconds) == seconds && std::abs(seconds) < 9e15) return static_cast<std::int64_t>(seconds);
  return seconds;
}

}  // namespace quorvel::json
