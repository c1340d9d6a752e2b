#include "backend/auth_session.h"

#include "model/json_fields.h"
#include "platform/foundation/uuid.h"

namespace quorvel {

namespace {

double requireNumber(const json::Json& object, std::string_view key) {
  const json::Json& member = json::requireMember(object, key);
  if (!member.is_number()) throw json::DecodingError("\"" + std::string(key) + "\" is not a number");
  return member.get<double>();
}

}  // namespace

AuthUser decodeAuthUser(const json::Json& user) {
  json::requireObject(user, "the user");
  // The id becomes `AuthService.userID`, where an empty or foreign text would pass for a user.
  std::string id = json::requireText(user, "id");
  if (!isUUID(id)) throw json::DecodingError("the user's \"id\" is not a UUID");
  return {std::move(id), json::optionalText(user, "email")};
}

AuthSession decodeAuthSession(std::string_view body, double nowUnixSeconds) {
  const json::Json reply = json::Json::parse(body, nullptr, false);
  json::requireObject(reply, "the session reply");
  AuthSession session;
  session.accessToken = json::requireText(reply, "access_token");
  session.refreshToken = json::requireText(reply, "refresh_token");
  // The lifetime counts on this device's clock, which may differ from the service's:
  // only a stored session, which has no lifetime, keeps the end it was given.
  if (reply.contains("expires_in") && !reply["expires_in"].is_null())
    session.expiresAt = nowUnixSeconds + requireNumber(reply, "expires_in");
  else session.expiresAt = requireNumber(reply, "expires_at");
  session.user = decodeAuthUser(json::requireMember(reply, "user"));
  return session;
}

std::string encodeAuthSession(const AuthSession& session) {
  json::Json user = {{"id", session.user.id}};
  json::putIfPresent(user, "email", session.user.email);
  return json::Json{{"access_token", session.accessToken},
                    {"refresh_token", session.refreshToken},
                    {"expires_at", session.expiresAt},
                    {"user", user}}
      .dump();
}

}  // namespace quorvel
