#pragma once
// What the social suites share: named users made friends behind the API's back,
// database function calls as a user, and a device joined to the push relay.
//
//   SocialUser ann = socialUser(backend, "ann");
//   befriend(backend, ann, bob);
//   nlohmann::json reply = rpc(backend, ann, "list_meetups");
//   PushDevice phone(backend, bob);   // registered and joined

#include "platform/foundation/json.h"
#include "server/gateway/testing/backend_fixture.h"
#include "server/gateway/testing/websocket_client.h"

#include <chrono>
#include <optional>
#include <string>

namespace quorvel::server::testing {

struct SocialUser {
  Session session;
  std::string id;  // lower case
  std::string name;
};

// A signed-in user with a display name; the address is unique to the test run.
SocialUser socialUser(const Backend& backend, const std::string& name);
void befriend(const Backend& backend, const SocialUser& first, const SocialUser& second);
void block(const Backend& backend, const SocialUser& blocker, const SocialUser& blocked);

HttpReply call(const Backend& backend, const SocialUser& user, const std::string& function,
               const nlohmann::json& parameters = nlohmann::json::object());
// The reply's JSON; fails the test when the call was refused.
nlohmann::json rpc(const Backend& backend, const SocialUser& user, const std::string& function,
                   const nlohmann::json& parameters = nlohmann::json::object());

// A meetup proposed by the organiser to the invitees, starting in a day; its id.
std::string proposeMeetup(const Backend& backend, const SocialUser& organizer,
                          const std::vector<const SocialUser*>& invitees, const std::string& place = "Library");

// A device of the user: a fresh token registered with register_device and joined to the relay.
class PushDevice {
public:
  PushDevice(const Backend& backend, const SocialUser& owner);
  // Joins with a token, registered or not; `joined` tells how the relay answered.
  PushDevice(const Backend& backend, std::string token);

  const std::string& token() const { return deviceToken; }
  bool joined() const { return wasJoined; }
  // The next push's notification, or nothing when none came within the wait.
  std::optional<nlohmann::json> next(std::chrono::seconds wait = std::chrono::seconds(10));
  WebSocketClient& socket() { return connection; }

private:
  std::string deviceToken;
  WebSocketClient connection;
  bool wasJoined = false;
};

std::string newDeviceToken();

}  // namespace quorvel::server::testing
