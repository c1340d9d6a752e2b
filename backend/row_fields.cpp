/*
 * Reads ids and integers out of backend JSON rows and fixes the letter case of ids. The readers
 * stack: the platform variants call the plain UUID readers, which call the text readers of the
 * model and add the UUID check, so a bad id throws before its case is changed.
 */
#include "backend/row_fields.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/uuid.h"

namespace quorvel {

std::string lowercased(std::string_view text) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values other
  // than EOF, which bytes above 127 would be where char is signed.
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
  return lower;
}

std::string platformUUIDText(std::string_view id) {
  std::string text(id);
  if (!isUUID(text)) return text;
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char character) { return static_cast<char>(std::toupper(character)); });
  return text;
}

}  // namespace quorvel

namespace quorvel::json {

std::string requireUUID(const Json& object, std::string_view key) {
  std::string text = requireText(object, key);
  if (!isUUID(text)) throw DecodingError("\"" + std::string(key) + "\" is not a UUID");
  return text;
}

std::optional<std::string> optionalUUID(const Json& object, std::string_view key) {
  std::optional<std::string> text = optionalText(object, key);
  // Absence skips the check, but a present text that is no UUID throws instead of passing as
  // absent.
  if (text && !isUUID(*text)) throw DecodingError("\"" + std::string(key) + "\" is not a UUID");
  return text;
}

std::string requirePlatformUUID(const Json& object, std::string_view key) {
  return platformUUIDText(requireUUID(object, key));
}

std::optional<std::string> optionalPlatformUUID(const Json& object, std::string_view key) {
  std::optional<std::string> text = optionalUUID(object, key);
  if (text) return platformUUIDText(*text);
  return std::nullopt;
}

std::optional<int> optionalInteger(const Json& object, std::string_view key) {
  const auto member = object.find(key);
  // Only absence and null give an empty result; a value of another kind goes on to requireInteger.
  if (member == object.end() || member->is_null()) return std::nullopt;
  return requireInteger(object, key);
}

Json textOrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace quorvel::json
