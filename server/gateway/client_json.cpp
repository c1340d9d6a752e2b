#include "server/gateway/client_json.h"

namespace quorvel::server {

namespace {

// Counts brackets and separators outside strings: each value and member
// after the first in a container follows a comma, so the count bounds the
// number of values the text would make.
bool withinBounds(std::string_view text) {
  size_t depth = 0;
  size_t items = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > clientJsonDepth || ++items > clientJsonItems) return false;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      case ',':
        if (++items > clientJsonItems) return false;
        break;
      default: break;
    }
  }
  return true;
}

}  // namespace

nlohmann::json parseClientJson(std::string_view text) {
  if (!withinBounds(text)) return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace quorvel::server
