#pragma once
// Reading backend rows: the members the record helpers of the model lack. A required
// member that is missing, null or of another kind fails the whole row.

#include <optional>
#include <string>
#include <string_view>

#include "model/json_fields.h"

namespace quorvel::json {

// A UUID text in either case, kept as received.
std::string requireUUID(const Json& object, std::string_view key);
std::optional<std::string> optionalUUID(const Json& object, std::string_view key);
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
