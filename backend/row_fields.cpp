#include "backend/row_fields.h"

#include "platform/foundation/uuid.h"

namespace quorvel::json {

std::string requireUUID(const Json& object, std::string_view key) {
  std::string text = requireText(object, key);
  if (!isUUID(text)) throw DecodingError("\"" + std::string(key) + "\" is not a UUID");
  return text;
}

std::optional<std::string> optionalUUID(const Json& object, std::string_view key) {
  std::optional<std::string> text = optionalText(object, key);
  if (text && !isUUID(*text)) throw DecodingError("\"" + std::string(key) + "\" is not a UUID");
  return text;
}

Json textOrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace quorvel::json
