#pragma once
// The backend's mirror of the student card: one `student_cards` row per user naming
// the photo objects in the bucket `cards`, and the body of a details update. Every key
// is always written, empty optionals as null, so an upsert without a back photo clears it.

#include <optional>
#include <string>

#include "model/json_value.h"

namespace quorvel {

struct CardRow {
  std::string userId;
  std::string name;
  std::string number;
  std::optional<std::string> expires;
  std::string frontPath;
  std::optional<std::string> backPath;

  friend bool operator==(const CardRow&, const CardRow&) = default;
};

json::Json encode(const CardRow& row);
CardRow decodeCardRow(const json::Json& row);

struct CardDetailsUpdate {
  std::string name;
  std::string number;
  std::optional<std::string> expires;
};

json::Json encode(const CardDetailsUpdate& update);

}  // namespace quorvel
