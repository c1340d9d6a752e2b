/*
 * Reads the service's error replies leniently: the body becomes a JSON object, an empty one if
 * need be, and each decoder picks the texts it knows from it. Missing members and members of
 * another type read as empty or absent, so the status is kept in any case.
 */
#include "backend/error_replies.h"

#include "platform/foundation/json.h"

namespace quorvel {

namespace {

using Json = nlohmann::json;

Json parsedObject(std::string_view body) {
  // With exceptions turned off, broken text parses to a discarded value, which is no object and
  // ends as {} just like an array.
  Json value = Json::parse(body, nullptr, false);
  return value.is_object() ? value : Json::object();
}

std::string textMember(const Json& object, const char* key) {
  const auto member = object.find(key);
  return member != object.end() && member->is_string() ? member->get<std::string>() : std::string();
}

std::optional<std::string> optionalTextMember(const Json& object, const char* key) {
  const auto member = object.find(key);
  if (member == object.end() || !member->is_string()) return std::nullopt;
  return member->get<std::string>();
}

std::string firstText(const Json& object, std::initializer_list<const char*> keys) {
  // An empty text is passed over like a missing one.
  for (const char* key : keys)
    if (std::string text = textMember(object, key); !text.empty()) return text;
  return {};
}

}  // namespace

AuthError decodeAuthError(int status, std::string_view body) {
  const Json reply = parsedObject(body);
  // "error_code" goes first because "code" may be the numeric status, which textMember reads as
  // empty.
  std::string errorCode = textMember(reply, "error_code");
  if (errorCode.empty()) errorCode = textMember(reply, "code");
  if (errorCode.empty()) errorCode = textMember(reply, "error");
  return AuthError(status, std::move(errorCode), firstText(reply, {"msg", "message", "error_description"}));
}

RestError decodeRestError(int status, std::string_view body) {
  const Json reply = parsedObject(body);
  return RestError(status, textMember(reply, "code"), textMember(reply, "message"),
                   optionalTextMember(reply, "details"), optionalTextMember(reply, "hint"));
}

StorageError decodeStorageError(int status, std::string_view body) {
  const Json reply = parsedObject(body);
  std::string code = textMember(reply, "code");
  // Reached with the legacy form, which has no "code".
  if (code.empty()) code = textMember(reply, "error");
  return StorageError(status, std::move(code), textMember(reply, "message"));
}

}  // namespace quorvel
