/*
 * Writes sharing settings as the columns of a profile row and reads push preferences back from
 * one. Decoding is strict, so a caller gets the full set of preferences or an exception.
 */
#include "backend/sharing_records.h"

#include "model/json_fields.h"

namespace quorvel {

json::Json encode(const SharingUpdate& update) {
  return {{"share_mode", update.shareMode}, {"paused", update.paused}, {"same_class_alert", update.sameClassAlert}};
}

std::map<std::string, bool> decodePushPrefs(const json::Json& row) {
  json::requireObject(row, "the push preferences row");
  const json::Json& prefs = json::requireMember(row, "push_prefs");
  json::requireObject(prefs, "\"push_prefs\"");
  // One bad value discards the rest: `{"a": true, "b": 1}` throws instead of returning `a` alone.
  std::map<std::string, bool> decoded;
  for (const auto& [category, enabled] : prefs.items()) {
    if (!enabled.is_boolean()) throw json::DecodingError("\"push_prefs\" holds a value that is not a Boolean");
    decoded.emplace(category, enabled.get<bool>());
  }
  return decoded;
}

}  // namespace quorvel
