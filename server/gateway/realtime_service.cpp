/*
 * Runs the realtime protocol on one websocket: each frame is read, handled to its end and only
 * then followed by the next. A join is checked in process, put into the hub, checked against the
 * database and given one of its user's slots before it is answered. Whatever ends a channel, be it
 * a leave, a failed join, a bad token or the end of the connection, takes it out of the hub and
 * gives its slot back.
 */
#include "server/gateway/realtime_service.h"

#include "server/gateway/pg_error.h"
#include "server/gateway/phoenix_frame.h"

#include <map>
#include <set>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

// Compared as written: "insert" in lower case is refused.
const std::set<std::string> changeEvents{"*", "INSERT", "UPDATE", "DELETE"};

// Thrown by the checks a join makes and caught in `join`, which sends the reason as an error
// reply. Code outside that try block must not let one escape.
struct JoinRefusal {
  std::string reason;
};

// The postgres_changes bindings a join asks for, as sent.
nlohmann::json requestedBindings(const nlohmann::json& payload) {
  // A `config` that is no object counts as asking for no changes, and so does a missing list; the
  // join still succeeds, with no subscriptions. Only a `postgres_changes` of another type is
  // refused.
  auto config = payload.value("config", nlohmann::json::object());
  auto wanted =
      config.is_object() ? config.value("postgres_changes", nlohmann::json::array()) : nlohmann::json::array();
  if (!wanted.is_array()) throw JoinRefusal{"InvalidConfig: postgres_changes must be a list"};
  return wanted;
}

// A text member of a subscription entry, `fallback` when it is absent or null.
std::string textOf(const nlohmann::json& entry, const char* key, const char* fallback) {
  auto found = entry.find(key);
  if (found == entry.end() || found->is_null()) return fallback;
  if (!found->is_string()) throw JoinRefusal{std::string("InvalidConfig: ") + key + " must be a text"};
  return found->get<std::string>();
}

// The channels of one connection, by topic. Nothing but the frame being handled changes `joined`,
// so an entry found before a wait is still there after it. `lockedFor` is set exactly while a
// channel holds a slot.
class Session {
public:
  Session(RealtimeHub& hub, ChannelLocks& locks, const Catalogue& catalogue, const Gatekeeper& gatekeeper,
          ChannelCaps caps, std::shared_ptr<WebSocketConnection> connection, PhoenixSerializer serializer)
      : hub(hub),
        locks(locks),
        catalogue(catalogue),
        gatekeeper(gatekeeper),
        caps(caps),
        connection(std::move(connection)),
        serializer(serializer) {}

  std::optional<PhoenixFrame> read(const std::string& text) const { return PhoenixFrame::parse(text, serializer); }

  // Runs however `serve` ends, so no channel stays in the hub for a connection that is gone.
  ~Session() {
    for (const auto& [topic, channel] : joined) forget(*channel);
  }

  asio::awaitable<void> handle(const PhoenixFrame& frame) {
    // Heartbeats and joins come before the lookup because they need no joined channel. Any other
    // event on an unknown topic gets an error; on a joined topic, events not handled below are
    // ignored without a reply.
    if (frame.topic == "phoenix" && frame.event == "heartbeat")
      co_return answer(PhoenixFrame::reply(frame, "ok", nlohmann::json::object()));
    if (frame.event == "phx_join") co_return co_await join(frame);
    auto channel = joined.find(frame.topic);
    if (channel == joined.end()) co_return answer(PhoenixFrame::reply(frame, "error", {{"reason", "unmatched topic"}}));
    if (frame.event == "phx_leave") {
      // The lock is given back before the reply, so a join that follows it anywhere counts without it.
      std::shared_ptr<RealtimeChannel> leaving = channel->second;
      // `leaving` keeps the channel alive past this erase and through the wait. The channel is out
      // of the hub and marked as left before that wait, during which other work may run on this
      // loop.
      joined.erase(channel);
      hub.remove(*leaving);
      leaving->left = true;
      if (leaving->lockedFor) co_await locks.releaseNow(*leaving->lockedFor, leaving->lockSlot);
      leaving->lockedFor.reset();
      answer(PhoenixFrame::reply(frame, "ok", nlohmann::json::object()));
      co_return answer({frame.topic, "phx_close", nlohmann::json::object(), frame.ref, frame.joinRef});
    }
    if (frame.event == "access_token") {
      // A local, not a temporary: g++ 12 destroys the temporaries of a co_await expression twice.
      nlohmann::json token = frame.payload.value("access_token", nlohmann::json());
      co_await renew(*channel->second, token);
    }
  }

private:
  void answer(const PhoenixFrame& frame) { connection->send(frame.text(serializer)); }

  asio::awaitable<void> join(const PhoenixFrame& frame) {
    if (!frame.topic.starts_with("realtime:"))
      co_return answer(PhoenixFrame::reply(frame, "error", {{"reason", "UnknownTopic: topics start with realtime:"}}));
    // Joining a topic again replaces its channel: the old one goes first, so it takes no place
    // under the caps, and it stays gone even if the new join is refused.
    leave(frame.topic);
    auto channel = std::make_shared<RealtimeChannel>();
    channel->connection = connection;
    channel->serializer = serializer;
    channel->topic = frame.topic;
    // Without a join_ref the frame's own ref stands in: ref "1" and a null join_ref give "1".
    channel->joinRef = frame.joinRef.is_null() ? frame.ref : frame.joinRef;
    nlohmann::json token = frame.payload.value("access_token", nlohmann::json());
    try {
      channel->identity = identityOf(token);
      channel->subscriptions = subscriptionsOf(frame.payload);
      // This channel is not in `joined` yet, so with a cap of 10 the tenth join passes and the
      // eleventh is refused.
      if (joined.size() >= caps.perSocket)
        throw JoinRefusal{"ChannelRateLimitReached: Too many channels on this connection"};
    } catch (const JoinRefusal& refusal) {
      co_return answer(PhoenixFrame::reply(frame, "error", {{"reason", refusal.reason}}));
    }
    // In the hub before the session is asked after, so no change committed
    // meanwhile is missed; each delivery asks after the session too.
    joined[frame.topic] = channel;
    hub.add(channel);
    // `identityOf` has already refused a token that is no text, so this conversion holds.
    std::string text = token.get<std::string>();
    Admission live;
    bool full = false;
    try {
      live = co_await gatekeeper.admitToken(text, Freshness::Now);
      // Counted on every gateway at once: each joined channel holds one of its user's slots.
      // Frames are handled one at a time, so the channel is still joined when this ends.
      if (live.identity) {
        const std::string user = channel->identity.claims.value("sub", "");
        // When this throws, `lockedFor` is still unset, so the `leave` in the handler below gives
        // back no slot that was never taken.
        std::optional<int> slot = co_await locks.take(user);
        full = !slot;
        if (slot) {
          channel->lockSlot = *slot;
          // The slot is given back under this name, not the identity's, because a renewed token
          // may change the identity while the slot still belongs to the user it was taken for.
          channel->lockedFor = user;
        }
      }
    } catch (const DatabaseUnavailable&) {
      // The session cannot be asked after: refused for now, and the client joins again.
      leave(frame.topic);
      co_return answer(PhoenixFrame::reply(
          frame, "error", {{"reason", "DatabaseUnavailable: the database does not answer; join again shortly"}}));
    }
    if (!live.identity) {
      leave(frame.topic);
      co_return answer(PhoenixFrame::reply(frame, "error", {{"reason", "InvalidJWTToken: " + live.problem}}));
    }
    if (full) {
      leave(frame.topic);
      co_return answer(PhoenixFrame::reply(frame, "error",
                                           {{"reason", "ChannelRateLimitReached: Too many channels for this user"}}));
    }
    // Each binding comes back as the client sent it, with its id: clients compare them.
    nlohmann::json granted = requestedBindings(frame.payload);
    // The indexes agree because `subscriptionsOf` made one subscription per binding, in order,
    // from this same payload; a payload it accepted cannot be refused when read again here.
    for (std::size_t index = 0; index < channel->subscriptions.size(); ++index)
      granted[index]["id"] = channel->subscriptions[index].id;
    answer(PhoenixFrame::reply(frame, "ok", {{"postgres_changes", granted}}));
    if (!channel->subscriptions.empty())
      channel->push("system", {{"message", "Subscribed to PostgreSQL"},
                               {"status", "ok"},
                               {"extension", "postgres_changes"},
                               {"channel", channel->name()}});
  }

  // Checks the token itself, without waiting on the database. An expired token gets a reason of
  // its own, and a valid token of someone not signed in is refused too.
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

  // All or nothing: one bad entry refuses the whole join. Ids drawn for the entries before it are
  // not used again, so ids may have gaps.
  std::vector<ChangeSubscription> subscriptionsOf(const nlohmann::json& payload) {
    std::vector<ChangeSubscription> subscriptions;
    for (const auto& entry : requestedBindings(payload)) {
      if (!entry.is_object()) throw JoinRefusal{"InvalidConfig: each postgres_changes entry must be an object"};
      std::string schema = textOf(entry, "schema", "public");
      std::string table = textOf(entry, "table", "");
      std::string event = textOf(entry, "event", "*");
      std::string filter = textOf(entry, "filter", "");
      // A table outside "public" is never looked up and gets the same refusal as one that
      // publishes nothing.
      const TableInfo* info = schema == "public" ? catalogue.table(table) : nullptr;
      if (!info || !info->published)
        throw JoinRefusal{"UnableToSubscribe: " + schema + "." + table + " does not publish its changes"};
      if (!changeEvents.contains(event)) throw JoinRefusal{"UnableToSubscribe: unknown event \"" + event + "\""};
      ChangeSubscription subscription{hub.nextSubscriptionId(), table, event, std::nullopt};
      try {
        // With no filter text the subscription keeps an empty filter, which is different from a
        // filter that matches nothing.
        if (!filter.empty()) subscription.filter = RowFilter::parse(filter, *info);
      } catch (const RowFilterError& error) {
        throw JoinRefusal{std::string("UnableToSubscribe: ") + error.what()};
      }
      subscriptions.push_back(std::move(subscription));
    }
    return subscriptions;
  }

  // Frames are handled one at a time, so the channel is still joined when the check ends.
  asio::awaitable<void> renew(RealtimeChannel& channel, nlohmann::json token) {
    // A token that is no text skips the check and, having no identity, ends in the close below.
    Admission admission;
    if (token.is_string()) {
      std::string text = token.get<std::string>();
      try {
        admission = co_await gatekeeper.admitToken(text, Freshness::Now);
      } catch (const DatabaseUnavailable&) {
        // Undecided: the channel keeps the token it has, which still expires as it would.
        co_return;
      }
    }
    if (admission.identity && admission.identity->signedIn()) {
      hub.renew(channel, *admission.identity);
      co_return;
    }
    // Closed before `leave`, which drops the session's hold on the channel. The topic passed to
    // `leave` belongs to that channel too, so `leave` must not read it after its erase.
    channel.close(admission.refusal == Admission::Refusal::ExpiredToken ? "Token has expired"
                                                                        : "Invalid token: " + admission.problem);
    leave(channel.topic);
  }

  void leave(const std::string& topic) {
    auto channel = joined.find(topic);
    if (channel == joined.end()) return;
    forget(*channel->second);
    joined.erase(channel);
  }

  // The same steps as a phx_leave, but without waiting for the slot's release, so the destructor
  // can use it too. Clearing `lockedFor` keeps a second call from releasing the slot twice.
  void forget(RealtimeChannel& channel) {
    hub.remove(channel);
    channel.left = true;
    if (channel.lockedFor) locks.release(*channel.lockedFor, channel.lockSlot);
    channel.lockedFor.reset();
  }

  RealtimeHub& hub;
  ChannelLocks& locks;
  const Catalogue& catalogue;
  const Gatekeeper& gatekeeper;
  const ChannelCaps caps;
  std::shared_ptr<WebSocketConnection> connection;
  const PhoenixSerializer serializer;
  std::map<std::string, std::shared_ptr<RealtimeChannel>> joined;
};

}  // namespace

// An unknown key or protocol version closes the connection without a message, before any session
// exists.
asio::awaitable<void> RealtimeService::serve(std::shared_ptr<WebSocketConnection> connection,
                                             const HttpRequest& upgrade) {
  if (!gatekeeper.knownApiKey(upgrade)) {
    connection->close();
    co_return;
  }
  const std::optional<PhoenixSerializer> serializer = phoenixSerializerFor(upgrade.queryValue("vsn"));
  if (!serializer) {
    connection->close();
    co_return;
  }
  Session session(hub, locks, catalogue, gatekeeper, caps, connection, *serializer);
  while (auto text = co_await connection->receive()) {
    // Text that is no frame is skipped and the connection stays open. Waiting for `handle` before
    // the next receive is what keeps frames one at a time, which `join` and `renew` depend on.
    if (auto frame = session.read(*text)) co_await session.handle(*frame);
  }
}

}  // namespace quorvel::server
