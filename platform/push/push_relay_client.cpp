/*
 * Runs one session with the push relay and converts what it needs before and after.
 * `receivePushes` sends the join frame, then reads text frames until the socket closes, calling
 * back for an accepted join and for each well-formed push. It makes a single attempt and leaves
 * retrying to its caller.
 */
#include "platform/push/push_relay_client.h"

#include <memory>

#include "platform/websocket/websocket_connection.h"

namespace quorvel {

namespace {

constexpr double connectSeconds = 10;

// A missing key or a value of another type gives an empty string instead of an exception.
std::string text(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::string pushRelayURL(const std::string& serviceURL) {
  std::string url = serviceURL;
  if (url.starts_with("https://")) url.replace(0, 5, "wss");
  else if (url.starts_with("http://")) url.replace(0, 4, "ws");
  while (url.ends_with('/')) url.pop_back();
  return url + "/push/v1/device";
}

// The parameters are taken by value because the coroutine can outlive the caller's arguments
// across its awaits. Callbacks run inside the read loop, so the next frame is read only after they
// return.
Awaitable<void> receivePushes(std::string relayURL, std::string apiKey, std::string tokenHex, PushCallbacks callbacks) {
  // Built before the first await: g++ 12 destroys the temporaries of a co_await expression twice.
  std::vector<HttpHeader> headers;
  headers.push_back({"apikey", apiKey});
  std::string join = nlohmann::json{{"type", "join"}, {"token", tokenHex}}.dump();
  std::unique_ptr<WebSocketConnection> relay = co_await WebSocketConnection::connect(relayURL, headers, connectSeconds);
  co_await relay->sendText(std::move(join));
  while (std::optional<std::string> message = co_await relay->receiveText()) {
    // With exceptions off, bad JSON yields a discarded value, which is not an object and is
    // skipped below.
    const nlohmann::json frame = nlohmann::json::parse(*message, nullptr, false);
    if (!frame.is_object()) continue;
    const std::string type = text(frame, "type");
    if (type == "error") throw PushTokenRefused();
    if (type == "joined" && callbacks.onJoined) callbacks.onJoined();
    const auto payload = frame.find("notification");
    if (type == "push" && payload != frame.end() && payload->is_object() && callbacks.onPush)
      callbacks.onPush(text(frame, "id"), *payload);
  }
}

NotificationRequest pushNotificationRequest(const std::string& id, const nlohmann::json& payload) {
  NotificationRequest request{.identifier = "push." + id};
  request.content.userInfo = payload;
  const auto aps = payload.find("aps");
  if (aps == payload.end() || !aps->is_object()) return request;
  if (const auto alert = aps->find("alert"); alert != aps->end() && alert->is_object()) {
    request.content.title = text(*alert, "title");
    request.content.subtitle = text(*alert, "subtitle");
    request.content.body = text(*alert, "body");
  } else if (alert != aps->end() && alert->is_string()) {
    request.content.body = alert->get<std::string>();
  }
  // Only the presence of the key counts, not its value.
  request.content.sound = aps->contains("sound");
  request.content.threadIdentifier = text(*aps, "thread-id");
  return request;
}

}  // namespace quorvel
