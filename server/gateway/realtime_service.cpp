#include "server/gateway/realtime_service.h"

#include "server/gateway/phoenix_frame.h"

#include <map>
#include <set>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

const std::set<std::string> changeEvents{"*", "INSERT", "UPDATE", "DELETE"};

struct JoinRefusal {
  std::string reason;
};

// A text member of a subscription entry, `fallback` when it is absent or null.
std::string textOf(const nlohmann::json& entry, const char* key, const char* fallback) {
  auto found = entry.find(key);
  if (found == entry.end() || found->is_null()) return fallback;
  if (!found->is_string()) throw JoinRefusal{std::string("InvalidConfig: ") + key + " must be a text"};
  return found->get<std::string>();
}

class Session {
public:
  Session(RealtimeHub& hub, const Catalogue& catalogue, const Gatekeeper& gatekeeper,
          std::shared_ptr<WebSocketConnection> connection)
      : hub(hub), catalogue(catalogue), gatekeeper(gatekeeper), connection(std::move(connection)) {}

  ~Session() {
    for (const auto& [topic, channel] : joined) hub.remove(*channel);
  }

  asio::awaitable<void> handle(const PhoenixFrame& frame) {
    if (frame.topic == "phoenix" && frame.event == "heartbeat")
      co_return answer(PhoenixFrame::reply(frame, "ok", nlohmann::json::object()));
    if (frame.event == "phx_join") co_return co_await join(frame);
    auto channel = joined.find(frame.topic);
    if (channel == joined.end()) co_return answer(PhoenixFrame::reply(frame, "error", {{"reason", "unmatched topic"}}));
    if (frame.event == "phx_leave") {
      leave(frame.topic);
      answer(PhoenixFrame::reply(frame, "ok", nlohmann::json::object()));
      co_return answer({frame.topic, "phx_close", nlohmann::json::object(), frame.ref, frame.joinRef});
    }
    if (frame.event == "access_token") {
      // A local, not a temporary: g++ 12 mishandles temporaries inside co_await expressions.
      nlohmann::json token = frame.payload.value("access_token", nlohmann::json());
      co_await renew(*channel->second, token);
    }
  }

private:
  void answer(const PhoenixFrame& frame) { connection->send(frame.text()); }

  asio::awaitable<void> join(const PhoenixFrame& frame) {
    if (!frame.topic.starts_with("realtime:"))
      co_return answer(PhoenixFrame::reply(frame, "error", {{"reason", "UnknownTopic: topics start with realtime:"}}));
    leave(frame.topic);
    auto channel = std::make_shared<RealtimeChannel>();
    channel->connection = connection;
    channel->topic = frame.topic;
    channel->joinRef = frame.joinRef.is_null() ? frame.ref : frame.joinRef;
    nlohmann::json token = frame.payload.value("access_token", nlohmann::json());
    try {
      channel->identity = identityOf(token);
      channel->subscriptions = subscriptionsOf(frame.payload);
    } catch (const JoinRefusal& refusal) {
      co_return answer(PhoenixFrame::reply(frame, "error", {{"reason", refusal.reason}}));
    }
    // In the hub before the session is asked after, so no change committed
    // meanwhile is missed; each delivery asks after the session too.
    joined[frame.topic] = channel;
    hub.add(channel);
    std::string text = token.get<std::string>();
    Admission live = co_await gatekeeper.admitToken(text, Freshness::Now);
    if (!live.identity) {
      leave(frame.topic);
      co_return answer(PhoenixFrame::reply(frame, "error", {{"reason", "InvalidJWTToken: " + live.problem}}));
    }
    nlohmann::json granted = nlohmann::json::array();
    for (const ChangeSubscription& subscription : channel->subscriptions)
      granted.push_back({{"id", subscription.id},
                         {"event", subscription.event},
                         {"schema", "public"},
                         {"table", subscription.table},
                         {"filter", ""}});
    answer(PhoenixFrame::reply(frame, "ok", {{"postgres_changes", granted}}));
    if (!channel->subscriptions.empty())
      channel->push("system", {{"message", "Subscribed to PostgreSQL"},
                               {"status", "ok"},
                               {"extension", "postgres_changes"},
                               {"channel", channel->name()}});
  }

  Identity identityOf(const nlohmann::json& token) const {
    if (!token.is_string()) throw JoinRefusal{"Unauthorized: joining needs the access token of a signed-in user"};
    Admission admission = gatekeeper.checkToken(token.get<std::string>());
    if (admission.refusal == Admission::Refusal::ExpiredToken)
      throw JoinRefusal{"InvalidJWTExpiration: " + admission.problem};
    if (!admission.identity) throw JoinRefusal{"InvalidJWTToken: " + admission.problem};
    if (!admission.identity->signedIn())
      throw JoinRefusal{"Unauthorized: joining needs the access token of a signed-in user"};
    return *admission.identity;
  }

  std::vector<ChangeSubscription> subscriptionsOf(const nlohmann::json& payload) {
    std::vector<ChangeSubscription> subscriptions;
    auto config = payload.value("config", nlohmann::json::object());
    auto wanted =
        config.is_object() ? config.value("postgres_changes", nlohmann::json::array()) : nlohmann::json::array();
    if (!wanted.is_array()) throw JoinRefusal{"InvalidConfig: postgres_changes must be a list"};
    for (const auto& entry : wanted) {
      if (!entry.is_object()) throw JoinRefusal{"InvalidConfig: each postgres_changes entry must be an object"};
      std::string schema = textOf(entry, "schema", "public");
      std::string table = textOf(entry, "table", "");
      std::string event = textOf(entry, "event", "*");
      std::string filter = textOf(entry, "filter", "");
      const TableInfo* info = schema == "public" ? catalogue.table(table) : nullptr;
      if (!info || !info->published)
        throw JoinRefusal{"UnableToSubscribe: " + schema + "." + table + " does not publish its changes"};
      if (!changeEvents.contains(event)) throw JoinRefusal{"UnableToSubscribe: unknown event \"" + event + "\""};
      if (!filter.empty())
        throw JoinRefusal{"UnableToSubscribe: row filters are not supported; policies decide what you see"};
      subscriptions.push_back({hub.nextSubscriptionId(), table, event});
    }
    return subscriptions;
  }

  // Frames are handled one at a time, so the channel is still joined when the check ends.
  asio::awaitable<void> renew(RealtimeChannel& channel, nlohmann::json token) {
    Admission admission;
    if (token.is_string()) {
      std::string text = token.get<std::string>();
      admission = co_await gatekeeper.admitToken(text, Freshness::Now);
    }
    if (admission.identity && admission.identity->signedIn()) {
      channel.identity = *admission.identity;
      co_return;
    }
    channel.close(admission.refusal == Admission::Refusal::ExpiredToken ? "Token has expired"
                                                                        : "Invalid token: " + admission.problem);
    leave(channel.topic);
  }

  void leave(const std::string& topic) {
    auto channel = joined.find(topic);
    if (channel == joined.end()) return;
    hub.remove(*channel->second);
    joined.erase(channel);
  }

  RealtimeHub& hub;
  const Catalogue& catalogue;
  const Gatekeeper& gatekeeper;
  std::shared_ptr<WebSocketConnection> connection;
  std::map<std::string, std::shared_ptr<RealtimeChannel>> joined;
};

}  // namespace

asio::awaitable<void> RealtimeService::serve(std::shared_ptr<WebSocketConnection> connection,
                                             const HttpRequest& upgrade) {
  if (!gatekeeper.knownApiKey(upgrade)) {
    connection->close();
    co_return;
  }
  Session session(hub, catalogue, gatekeeper, connection);
  while (auto text = co_await connection->receive()) {
    if (auto frame = PhoenixFrame::parse(*text)) co_await session.handle(*frame);
  }
}

}  // namespace quorvel::server
