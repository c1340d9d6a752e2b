/*
 * Sets up the social tests' users and their relations, partly over HTTP as a user and partly by
 * SQL that skips the API's own checks. Function calls go through one HTTP path, which either hands
 * back the raw reply or expects success and parses it. A push device holds its own relay
 * connection and filters what arrives there.
 */
#include "server/gateway/testing/social_helpers.h"

#include "server/gateway/crypto.h"

#include <gtest/gtest.h>

namespace quorvel::server::testing {

namespace {

bool joinedRelay(WebSocketClient& connection, const std::string& token) {
  connection.send({{"type", "join"}, {"token", token}});
  auto answer = connection.next();
  return answer && (*answer)["type"] == "joined";
}

}  // namespace

SocialUser socialUser(const Backend& backend, const std::string& name) {
  std::string local = name;
  // std::tolower is undefined for a negative char, so each byte passes through unsigned char
  // first.
  for (char& c : local) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Session session = backend.signIn(local + "-" + randomHex(4) + "@example.com");
  backend.sql("update public.profiles set name = $1 where id = $2", {name, session.userId});
  return {session, session.userId, name};
}

// Writes a single, already accepted row with the first user as requester; there is no mirrored
// row.
void befriend(const Backend& backend, const SocialUser& first, const SocialUser& second) {
  backend.sql("insert into public.friendships (requester_id, addressee_id, status) values ($1, $2, 'accepted')",
              {first.id, second.id});
}

void block(const Backend& backend, const SocialUser& blocker, const SocialUser& blocked) {
  backend.sql("insert into public.user_blocks (blocker_id, blocked_id) values ($1, $2)", {blocker.id, blocked.id});
}

// Hands back the reply whatever its status, so a test can examine a refusal.
HttpReply call(const Backend& backend, const SocialUser& user, const std::string& function,
               const nlohmann::json& parameters) {
  return backend.client().send("POST", "/rest/v1/rpc/" + function, Backend::as(user.session), parameters.dump());
}

nlohmann::json rpc(const Backend& backend, const SocialUser& user, const std::string& function,
                   const nlohmann::json& parameters) {
  HttpReply reply = call(backend, user, function, parameters);
  EXPECT_LT(reply.status, 300u) << function << ": " << reply.body;
  // An empty body becomes a null value, since there is nothing to parse.
  return reply.body.empty() ? nlohmann::json() : reply.json();
}

std::string proposeMeetup(const Backend& backend, const SocialUser& organizer,
                          const std::vector<const SocialUser*>& invitees, const std::string& place) {
  nlohmann::json ids = nlohmann::json::array();
  for (const SocialUser* invitee : invitees) ids.push_back(invitee->id);
  // The start comes from the database's clock, so it is a day ahead by the clock that now() reads
  // there.
  auto startsAt = *backend.sql(
      "select to_char((now() + interval '1 day') at time zone 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')")[0][0];
  auto reply = rpc(backend, organizer, "send_meetup",
                   {{"p_friend_ids", ids}, {"p_place", place}, {"p_starts_at", startsAt}, {"p_note", ""}});
  EXPECT_EQ(reply.value("status", ""), "sent") << reply;
  return reply.value("meetup_id", "");
}

std::string newDeviceToken() { return randomHex(32); }

PushDevice::PushDevice(const Backend& backend, const SocialUser& owner)
    : deviceToken(newDeviceToken()), connection(backend.port(), "/push/v1/device?apikey=" + Backend::publishableKey()) {
  // Registration comes before the join, because this constructor expects the relay to accept the
  // token.
  rpc(backend, owner, "register_device", {{"p_token", deviceToken}, {"p_environment", "sandbox"}});
  wasJoined = joinedRelay(connection, deviceToken);
  EXPECT_TRUE(wasJoined);
}

PushDevice::PushDevice(const Backend& backend, std::string token)
    : deviceToken(std::move(token)), connection(backend.port(), "/push/v1/device?apikey=" + Backend::publishableKey()) {
  wasJoined = joinedRelay(connection, deviceToken);
}

// Messages of other types are read and dropped, and the wait starts afresh after each one.
std::optional<nlohmann::json> PushDevice::next(std::chrono::seconds wait) {
  while (auto message = connection.next(wait)) {
    if ((*message)["type"] == "push") return (*message)["notification"];
  }
  return std::nullopt;
}

}  // namespace quorvel::server::testing
