#pragma once
// The signed-in user's sharing settings as written to their `profiles` row, and the
// push preferences as read back from its `push_prefs` column.

#include <map>
#include <string>

#include "model/json_value.h"

namespace quorvel {

// All three keys are always written.
struct SharingUpdate {
  std::string shareMode;  // "free" or "full", passed through unchanged
  bool paused = false;
  bool sameClassAlert = false;
};

json::Json encode(const SharingUpdate& update);

// The `push_prefs` member of a selected row: an object whose every value is a Boolean;
// every key is kept, known or not.
std::map<std::string, bool> decodePushPrefs(const json::Json& row);

}  // namespace quorvel
