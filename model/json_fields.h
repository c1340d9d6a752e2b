#pragma once
// Reading and writing the members of stored JSON records the way the data already on
// devices was written: a required member must be present with a value of its kind; an
// optional one may be absent or null; a member of the wrong kind fails the whole
// value. Writers leave absent optionals out.
//
//   record.id = json::requireText(object, "id");
//   record.endDate = json::optionalText(object, "endDate");
//   json::putIfPresent(object, "endDate", record.endDate);

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/json_value.h"
#include "platform/foundation/date.h"
#include "platform/foundation/json.h"

namespace quorvel::json {

struct DecodingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Fails unless `value` is a JSON object; `what` names the record in the error.
void requireObject(const Json& value, std::string_view what);

std::string requireText(const Json& object, std::string_view key);
std::optional<std::string> optionalText(const Json& object, std::string_view key);

int requireInteger(const Json& object, std::string_view key);
// Lists of signed 64-bit whole numbers (reminder leads).
std::vector<std::int64_t> requireIntegers(const Json& object, std::string_view key);
std::optional<std::vector<std::int64_t>> optionalIntegers(const Json& object, std::string_view key);

bool requireBoolean(const Json& object, std::string_view key);
std::optional<bool> optionalBoolean(const Json& object, std::string_view key);

std::vector<std::string> requireTexts(const Json& object, std::string_view key);
std::optional<std::vector<std::string>> optionalTexts(const Json& object, std::string_view key);

// Instants are numbers of seconds since 2001-01-01T00:00:00Z, fractions allowed.
Date requireDate(const Json& object, std::string_view key);
std::optional<Date> optionalDate(const Json& object, std::string_view key);
// Whole seconds are written without a fraction, as the data already on devices has them.
Json dateValue(Date date);

// A member that must be present and not null, for records that decode it themselves.
const Json& requireMember(const Json& object, std::string_view key);

template <class Value>
void putIfPresent(Json& object, std::string_view key, const std::optional<Value>& value) {
  if (value) object[std::string(key)] = *value;
}

}  // namespace quorvel::json
