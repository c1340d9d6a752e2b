#pragma once
// Reading backend rows: the members the record helpers of the model lack, and ids in
// the platform's form. A required member that is missing, null or of another kind
// fails the whole row.

#include <optional>
#include <string>
#include <string_view>

#include "model/json_fields.h"

namespace quorvel {

// An id as the platform's UUID formatter writes it (upper case); texts that are not
// UUIDs stay as received.
std::string platformUUIDText(std::string_view id);
std::string lowercased(std::string_view text);

}  // namespace quorvel

namespace quorvel::json {

// A UUID text in either case, kept as received.
std::string requireUUID(const Json& object, std::string_view key);
std::optional<std::string> optionalUUID(const Json& object, std::string_view key);
// The same, written as the platform writes a UUID (upper case), so that identifiers of
// different replies compare equal whatever case the backend used.
std::string requirePlatformUUID(const Json& object, std::string_view key);
std::optional<std::string> optionalPlatformUUID(const Json& object, std::string_view key);
// A whole number that may be absent or null.
std::optional<int> optionalInteger(const Json& object, std::string_view key);
// Fails unless the reply is an array, each of whose elements `decode` turns into a row.
template <class Row, class Decode>
std::vector<Row> decodeRows(const Json& reply, std::string_view what, Decode decode) {
  if (!reply.is_array()) throw DecodingError(std::string(what) + " is not a JSON array");
  std::vector<Row> rows;
  rows.reserve(reply.size());
  for (const Json& element : reply) rows.push_back(decode(element));
  return rows;
}

// Writes the text, or null when there is none.
Json textOrNull(const std::optional<std::string>& text);

}  // namespace quorvel::json
