#pragma once
// The parts of the app's profile and card records the widgets use, decoded leniently:
// a profile object never fails on its fields, each falls back on its own.
//
//   const std::optional<StoredProfile> profile = loadStored<StoredProfile>("quorvel.profile.v1");

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "stores/accent_id.h"

namespace quorvel {

struct StoredProfile {
  // `coral` when missing or not one of the six names.
  AccentID accent = AccentID::coral;
  std::optional<std::string> customAccent;
  std::string name;
  friend bool operator==(const StoredProfile&, const StoredProfile&) = default;
};

// Whether a student card is stored; the card's details are not read.
struct StoredCardFlag {
  bool hasCard = false;
  friend bool operator==(const StoredCardFlag&, const StoredCardFlag&) = default;
};

// A value that is no object fails; its fields never do.
void from_json(const nlohmann::ordered_json& value, StoredProfile& profile);
// Fails without a boolean `hasCard`.
void from_json(const nlohmann::ordered_json& value, StoredCardFlag& card);

}  // namespace quorvel
