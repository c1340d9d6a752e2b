/*
 * Keeps channels of row changes joined over one WebSocket at a time. A subscription starts
 * `supervise`, which connects, hands the socket to `open` and waits for `ended`; `open` starts the
 * reader, the writer and the heartbeat and joins the wanted channels. Incoming text goes through
 * `dispatch` to the channel whose topic and join reference match, outgoing frames through the
 * `outgoing` queue. Timers hold the shared state weakly, and coroutines that use it check `closed`
 * after a wait, because `end` may have run meanwhile. Channel handles hold a weak pointer and an
 * id, so they may outlive the client.
 */
#include "backend/realtime_client.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

#include "backend/backend_errors.h"
#include "model/json_fields.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/task.h"
#include "platform/websocket/websocket_connection.h"

namespace quorvel {

namespace {

using Json = nlohmann::ordered_json;

// The wait before the n-th retry in a row (n from 1): the service delays refusals on
// purpose and asks clients not to hammer it.
double backOffSeconds(int failures) {
  // The index is clamped: failures of 1, 2, 3 and 4 give 1, 2, 5 and 10 seconds, a seventh still
  // 10, and 0 would give 1. Both callers increment their counter before asking.
  static constexpr double delays[] = {1, 2, 5, 10};
  const int last = static_cast<int>(std::size(delays));
  return delays[std::clamp(failures, 1, last) - 1];
}

struct Binding {
  PostgresChangeFilter filter;
  AsyncStream<PostgresChange> stream;
  // Set from the reply to each accepted join and replaced by the next one; -1 stands for none yet.
  long long serverId = -1;
};

// Lives in `Shared::channels` until its handle is removed. `wanted` survives a lost connection and
// a refused join, which is what brings the channel back; `joined` and `joinRef` belong to a single
// join and are cleared with it.
struct ChannelState {
  std::string topic;
  std::vector<Binding> bindings;
  bool wanted = false;  // subscribed: the client keeps it joined
  bool joined = false;
  bool everJoined = false;
  // Told of each join after the first: changes made while it was away never arrived.
  std::vector<std::function<void()>> rejoinActions;
  // Empty also means that no join is out, so `subscribe` may send one and `remove` has nothing to
  // leave.
  std::optional<std::string> joinRef;  // of the join under way or made
  int failures = 0;
  ScheduledWork rejoin;
  ScheduledWork joinTimeout;
  // The callers of `subscribe` waiting for the join's outcome (null when joined).
  std::vector<AsyncStream<std::exception_ptr>> waiters;
};

// `closes` turns the frame into an order to close the socket. It travels in the same queue as the
// text, so what was queued before it is sent first.
struct OutgoingFrame {
  std::string text;
  bool closes = false;
};

// The changes are listed in the order of `bindings`, and `joinAnswered` hands out the ids in that
// same order. An empty filter is left out instead of being sent as an empty string.
Json joinPayload(const ChannelState& channel, const std::string& accessToken) {
  Json changes = Json::array();
  for (const Binding& binding : channel.bindings) {
    Json change = {{"event", binding.filter.event}, {"schema", binding.filter.schema}, {"table", binding.filter.table}};
    if (!binding.filter.filter.empty()) change["filter"] = binding.filter.filter;
    changes.push_back(std::move(change));
  }
  Json config = {{"broadcast", {{"ack", false}, {"self", false}}},
                 {"presence", {{"enabled", false}, {"key", ""}}},
                 {"postgres_changes", std::move(changes)},
                 {"private", false}};
  return {{"config", std::move(config)}, {"access_token", accessToken}};
}

std::string refusalReason(const Json& payload) {
  const auto response = payload.find("response");
  if (response != payload.end() && response->is_object()) {
    if (auto reason = json::optionalText(*response, "reason")) return *reason;
  }
  return "the service refused to join (" + json::optionalText(payload, "status").value_or("no status") + ")";
}

}  // namespace

// The state behind the client and its handles. The tasks stored here run coroutines that hold a
// shared pointer back to it, a cycle that `end` breaks by cancelling them; that is why the
// client's destructor has to call it.
struct RealtimeChannel::Shared : std::enable_shared_from_this<RealtimeChannel::Shared> {
  Shared(const BackendConnection& connection, AuthClient& auth) : connection(connection), auth(auth) {}

  const BackendConnection& connection;
  AuthClient& auth;
  bool closed = false;
  std::map<int, ChannelState> channels;
  int nextChannelId = 0;
  long long nextRef = 0;
  std::string accessToken;

  // The connection of the moment and its helpers; `ended` is pushed when it stops.
  std::shared_ptr<WebSocketConnection> socket;
  AsyncStream<OutgoingFrame> outgoing;
  AsyncStream<bool> ended;
  Task reader;
  Task writer;
  ScheduledWork heartbeat;
  std::optional<std::string> unansweredHeartbeat;
  int connectFailures = 0;
  // The connection is being closed because no channel wanted it any more.
  bool closing = false;

  Task supervisor;
  Task tokenFollower;

  std::string ref() { return std::to_string(++nextRef); }

  ChannelState* find(int id) {
    const auto found = channels.find(id);
    return found == channels.end() ? nullptr : &found->second;
  }

  bool wantsConnection() const {
    return !closed &&
           std::any_of(channels.begin(), channels.end(), [](const auto& entry) { return entry.second.wanted; });
  }

  // Without a socket the message is dropped, not kept for later: `open` joins every wanted channel
  // afresh with the current token.
  void send(const RealtimeMessage& message) {
    if (socket) outgoing.push({.text = encode(message)});
  }

  // A cancelled supervisor may not have finished yet, but it will not connect again, so it is
  // replaced too. A running one is left alone, as it checks `wantsConnection` on each turn.
  void ensureConnecting() {
    if (!supervisor || supervisor.isFinished() || supervisor.isCancelled())
      supervisor = Task::start(supervise(shared_from_this()));
  }

  // Needs an existing channel and a live socket. The new reference serves as both `ref` and
  // `join_ref`: the first identifies the reply, the second the later frames of this join.
  void join(int id) {
    ChannelState& channel = channels.at(id);
    channel.rejoin.cancel();
    channel.joined = false;
    channel.joinRef = ref();
    send({channel.topic, "phx_join", joinPayload(channel, accessToken), channel.joinRef, channel.joinRef});
    // A live connection whose service never answers the join would otherwise leave the subscriber waiting for good.
    channel.joinTimeout = Clock::shared().schedule(
        RealtimeClient::joinTimeoutSeconds, [weak = weak_from_this(), id, joinRef = channel.joinRef] {
          auto self = weak.lock();
          ChannelState* waiting = self ? self->find(id) : nullptr;
          // The reference captured with the timer keeps it from failing a newer join: a timer set
          // for join "1" does nothing once the channel's reference is "3".
          if (!waiting || waiting->joined || waiting->joinRef != joinRef) return;
          // Leave, so a late answer to this join is not taken for the next one's.
          self->send({waiting->topic, "phx_leave", Json::object(), self->ref(), joinRef});
          self->channelFailed(id, std::make_exception_ptr(TransportError(
                                      TransportErrorKind::timedOut, "the realtime service did not answer the join")));
        });
  }

  static void resolve(ChannelState& channel, const std::exception_ptr& outcome) {
    for (const auto& waiter : channel.waiters) waiter.push(outcome);
    channel.waiters.clear();
  }

  void channelRefused(int id, const std::string& reason) {
    channelFailed(id, std::make_exception_ptr(RealtimeError(reason)));
  }

  // The common end of refused, closed and unanswered joins. Callers waiting in `subscribe` are
  // told at once, while the channel stays wanted and is tried again after 1 second, then 2, 5 and
  // 10. If the connection is gone by then, the retry is left to `open`.
  void channelFailed(int id, const std::exception_ptr& why) {
    ChannelState& channel = channels.at(id);
    channel.joinTimeout.cancel();
    channel.joined = false;
    channel.joinRef.reset();
    resolve(channel, why);
    channel.rejoin = Clock::shared().schedule(backOffSeconds(++channel.failures), [weak = weak_from_this(), id] {
      auto self = weak.lock();
      if (!self || !self->socket) return;
      if (ChannelState* again = self->find(id); again && again->wanted) self->join(id);
    });
  }

  void joinAnswered(int id, const Json& payload) {
    ChannelState& channel = channels.at(id);
    if (json::optionalText(payload, "status") != "ok") return channelRefused(id, refusalReason(payload));
    std::vector<PostgresChangeFilter> asked;
    for (const Binding& binding : channel.bindings) asked.push_back(binding.filter);
    std::vector<long long> ids;
    try {
      const auto response = payload.find("response");
      ids = decodeSubscriptionIds(response != payload.end() ? *response : Json::object(), asked);
    } catch (const json::DecodingError& error) {
      return channelRefused(id, error.what());
    }
    // Reached only when the whole reply was decoded, so one that does not fit leaves the bindings
    // as they were.
    for (std::size_t index = 0; index < ids.size(); ++index) channel.bindings[index].serverId = ids[index];
    channel.joinTimeout.cancel();
    channel.joined = true;
    channel.failures = 0;
    resolve(channel, nullptr);
    // `std::exchange` hands back the old value: false at the first join, so no action runs, and
    // true from then on. The actions are posted, because one run right here could remove the
    // channel while its own list is being walked.
    if (std::exchange(channel.everJoined, true))
      for (const std::function<void()>& action : channel.rejoinActions) MainQueue::shared().post(action);
  }

  // A change can carry several ids and so reach several listeners; one whose ids match no binding
  // goes nowhere.
  void deliver(ChannelState& channel, const Json& payload) {
    PostgresChangeDelivery delivery;
    try {
      delivery = decodePostgresChange(payload);
    } catch (const json::DecodingError&) {
      return;  // a change the client cannot read is dropped; the others still arrive
    }
    for (const Binding& binding : channel.bindings)
      if (std::find(delivery.ids.begin(), delivery.ids.end(), binding.serverId) != delivery.ids.end())
        binding.stream.push(delivery.change);
  }

  void dispatch(const std::string& text) {
    RealtimeMessage message;
    try {
      message = decodeRealtimeMessage(text);
    } catch (const json::DecodingError&) {
      return;
    }
    if (message.topic == "phoenix") {
      if (message.event == "phx_reply" && message.ref == unansweredHeartbeat) unansweredHeartbeat.reset();
      return;
    }
    // Two channels may share a topic; `join_ref` then tells them apart, and a frame without one
    // goes to the first that has a join out. Once a channel is found the function returns, so a
    // frame is handled once.
    for (auto& [id, channel] : channels) {
      // Frames of an earlier join of the same topic are stale.
      if (channel.topic != message.topic || !channel.joinRef || (message.joinRef && message.joinRef != channel.joinRef))
        continue;
      // Replies to the channel's other frames, such as a token update with its own reference,
      // match no branch and are ignored.
      if (message.event == "phx_reply" && message.ref == channel.joinRef) return joinAnswered(id, message.payload);
      if (message.event == "postgres_changes") return deliver(channel, message.payload);
      if (message.event == "phx_error" || message.event == "phx_close")
        return channelRefused(id, "the service closed the channel (" + message.event + ")");
      if (message.event == "system" && json::optionalText(message.payload, "status") == "error")
        return channelRefused(id, json::optionalText(message.payload, "message").value_or("the subscription failed"));
      return;
    }
  }

  // Each run schedules the next. With a period of 25 seconds, a heartbeat sent at 25 and still
  // unanswered at 50 ends the connection: stopping the two tasks wakes `supervise`, which
  // reconnects.
  void scheduleHeartbeat() {
    heartbeat = Clock::shared().schedule(RealtimeClient::heartbeatSeconds, [weak = weak_from_this()] {
      auto self = weak.lock();
      if (!self || !self->socket) return;
      if (self->unansweredHeartbeat) {
        // The last heartbeat got no answer in a whole period: the connection is dead.
        self->reader.cancel();
        self->writer.cancel();
        return;
      }
      self->unansweredHeartbeat = self->ref();
      self->send({"phoenix", "heartbeat", Json::object(), self->unansweredHeartbeat, std::nullopt});
      self->scheduleHeartbeat();
    });
  }

  // Takes over a fresh connection and returns the stream that tells its end. The socket and the
  // new queue must be in place before the joins, which send through them; a new queue also keeps
  // old frames off the new connection.
  AsyncStream<bool> open(std::unique_ptr<WebSocketConnection> connected) {
    socket = std::move(connected);
    outgoing = AsyncStream<OutgoingFrame>();
    ended = AsyncStream<bool>();
    connectFailures = 0;
    closing = false;
    unansweredHeartbeat.reset();
    // Captures this connection's own stream, so a late notice from its tasks cannot end a newer
    // connection. Reader and writer may both push; the first is enough.
    const auto notify = [ended = ended](const std::exception_ptr&) { ended.push(true); };
    reader = Task::start(readLoop(shared_from_this(), socket), notify);
    writer = Task::start(writeLoop(socket, outgoing), notify);
    scheduleHeartbeat();
    for (auto& [id, channel] : channels)
      if (channel.wanted) join(id);
    return ended;
  }

  // Stops the connection; subscribers waiting for a join learn `why`, when there is one.
  void shutDown(const std::exception_ptr& why) {
    reader.cancel();
    writer.cancel();
    heartbeat.cancel();
    outgoing.finish();
    socket.reset();
    for (auto& [id, channel] : channels) {
      channel.rejoin.cancel();
      channel.joinTimeout.cancel();
      channel.joined = false;
      channel.joinRef.reset();
      // With a null `why` the waiters stay in the list and get their answer from a later
      // connection.
      if (why) resolve(channel, why);
    }
  }

  void end() {
    // Set before the tasks are cancelled, so a coroutine that resumes later sees it and leaves.
    closed = true;
    supervisor.cancel();
    tokenFollower.cancel();
    shutDown(nullptr);
    for (auto& [id, channel] : channels) {
      for (const Binding& binding : channel.bindings) binding.stream.finish();
      for (const auto& waiter : channel.waiters) waiter.finish();
    }
    channels.clear();
  }

  // The pointers are taken by value, so the coroutine keeps the shared state and the socket alive
  // across each wait.
  static Awaitable<void> readLoop(std::shared_ptr<Shared> self, std::shared_ptr<WebSocketConnection> socket) {
    while (auto text = co_await socket->receiveText()) {
      if (self->closed) co_return;
      self->dispatch(*text);
    }
  }

  // Waits for one frame to be sent before it takes the next, so frames leave in the order they
  // were queued.
  static Awaitable<void> writeLoop(std::shared_ptr<WebSocketConnection> socket, AsyncStream<OutgoingFrame> frames) {
    while (auto frame = co_await frames.next()) {
      if (frame->closes) {
        co_await socket->close();
        co_return;
      }
      co_await socket->sendText(std::move(frame->text));
    }
  }

  // Connects, waits for the connection to end and connects again, backing off after
  // failures, as long as some channel is subscribed.
  static Awaitable<void> supervise(std::shared_ptr<Shared> self) {
    while (self->wantsConnection()) {
      std::exception_ptr failure;
      try {
        const std::optional<AuthSession> session = co_await self->auth.validSession();
        if (self->closed) co_return;
        self->accessToken = session ? session->accessToken : self->connection.configuration().publishableKey;
        std::unique_ptr<WebSocketConnection> connected = co_await WebSocketConnection::connect(
            realtimeURL(self->connection.configuration()), {}, RealtimeClient::connectTimeoutSeconds);
        if (self->closed) co_return;
        const AsyncStream<bool> ended = self->open(std::move(connected));
        co_await ended.next();
        if (self->closed) co_return;
        if (self->closing) {
          // Closed on purpose; a channel subscribed meanwhile gets a new connection at once.
          self->shutDown(nullptr);
          continue;
        }
        failure = std::make_exception_ptr(TransportError(TransportErrorKind::other, "the realtime connection closed"));
      } catch (...) {
        failure = std::current_exception();
      }
      // Cancellation comes from `remove` when no socket is open, or from `end`, which does its own
      // shutting down, so nothing is left to do here.
      if (isCancellation(failure) || self->closed) co_return;
      self->shutDown(failure);
      if (!self->wantsConnection()) co_return;
      // Attempts that fail in a row wait 1, 2, 5 and then 10 seconds. `open` sets the count back
      // to 0, so the loss of a connection that had opened is followed by 1 second.
      co_await Clock::shared().sleep(backOffSeconds(++self->connectFailures));
    }
  }

  static Awaitable<void> followTokens(std::shared_ptr<Shared> self, AsyncStream<AuthEvent> events) {
    while (auto event = co_await events.next()) {
      if (self->closed) co_return;
      if (!event->session) continue;
      const bool changed = self->accessToken != event->session->accessToken;
      self->accessToken = event->session->accessToken;
      if (!changed) continue;
      for (auto& [id, channel] : self->channels)
        if (channel.joined)
          self->send(
              {channel.topic, "access_token", Json{{"access_token", self->accessToken}}, self->ref(), channel.joinRef});
    }
  }
};

RealtimeChannel::RealtimeChannel(std::weak_ptr<Shared> client, int id, std::string topic)
    : client(std::move(client)), id(id), name(std::move(topic)) {}

RealtimeChannel::RealtimeChannel(RealtimeChannel&& other) noexcept
    : client(std::move(other.client)), id(other.id), name(std::move(other.name)) {
  // The source has to end up empty, or its destructor would leave the channel that has just moved.
  other.client.reset();
}

RealtimeChannel& RealtimeChannel::operator=(RealtimeChannel&& other) noexcept {
  if (this != &other) {
    remove();
    client = std::move(other.client);
    id = other.id;
    name = std::move(other.name);
    other.client.reset();
  }
  return *this;
}

RealtimeChannel::~RealtimeChannel() { remove(); }

AsyncStream<PostgresChange> RealtimeChannel::onPostgresChange(PostgresChangeFilter filter) {
  assertOnMainQueue();
  AsyncStream<PostgresChange> stream;
  const auto self = client.lock();
  ChannelState* channel = self ? self->find(id) : nullptr;
  if (!channel) {
    stream.finish();
    return stream;
  }
  // No binding may be added while a join is out: the reply is checked against this list, which
  // would then be longer than the one sent.
  channel->bindings.push_back({std::move(filter), stream});
  return stream;
}

void RealtimeChannel::onRejoin(std::function<void()> action) {
  assertOnMainQueue();
  const auto self = client.lock();
  if (ChannelState* channel = self ? self->find(id) : nullptr) channel->rejoinActions.push_back(std::move(action));
}

Awaitable<void> RealtimeChannel::subscribe() {
  assertOnMainQueue();
  const auto self = client.lock();
  ChannelState* channel = self ? self->find(id) : nullptr;
  if (!channel) throw RealtimeError("the channel was removed");
  if (channel->joined) co_return;
  // Set before `ensureConnecting`, since a supervisor that finds no wanted channel ends at once.
  // It stays set when the join fails.
  channel->wanted = true;
  AsyncStream<std::exception_ptr> outcome;
  channel->waiters.push_back(outcome);
  // Joins now only on a usable connection with no join out. A second caller just waits for the
  // same outcome, and while the connection is being closed the joining is left to the next `open`.
  if (self->socket && !self->closing && !channel->joinRef) self->join(id);
  self->ensureConnecting();
  // The handle may be destroyed during this wait, so neither `this` nor `channel` is used after
  // it.
  const std::optional<std::exception_ptr> result = co_await outcome.next();
  if (!result) throw RealtimeError("the channel was removed before it was joined");
  if (*result) std::rethrow_exception(*result);
}

void RealtimeChannel::remove() {
  const auto self = client.lock();
  // Emptied first, so that a second call, such as the destructor's, does nothing.
  client.reset();
  if (!self) return;
  ChannelState* channel = self->find(id);
  if (!channel) return;
  channel->rejoin.cancel();
  channel->joinTimeout.cancel();
  if (channel->joinRef) self->send({channel->topic, "phx_leave", Json::object(), self->ref(), channel->joinRef});
  for (const Binding& binding : channel->bindings) binding.stream.finish();
  for (const auto& waiter : channel->waiters) waiter.finish();
  self->channels.erase(id);
  if (self->wantsConnection()) return;
  // The last subscribed channel is gone: say goodbye once the leaves are out, or stop retrying.
  if (self->socket) {
    self->closing = true;
    self->outgoing.push({.closes = true});
  } else {
    self->supervisor.cancel();
  }
}

RealtimeClient::RealtimeClient(const BackendConnection& connection, AuthClient& auth)
    : shared(std::make_shared<RealtimeChannel::Shared>(connection, auth)) {
  shared->tokenFollower = Task::start(RealtimeChannel::Shared::followTokens(shared, auth.events()));
}

RealtimeClient::~RealtimeClient() { shared->end(); }

RealtimeChannel RealtimeClient::channel(const std::string& name) {
  assertOnMainQueue();
  // Ids start at 1 and are not reused, so a timer left from a removed channel finds nothing. Two
  // channels of the same name share the topic but not the id.
  const int id = ++shared->nextChannelId;
  ChannelState& state = shared->channels[id];
  state.topic = "realtime:" + name;
  return RealtimeChannel(shared, id, state.topic);
}

std::size_t RealtimeClient::channelCount() const { return shared->channels.size(); }

std::size_t RealtimeClient::joinedChannelCount() const {
  return static_cast<std::size_t>(std::count_if(shared->channels.begin(), shared->channels.end(),
                                                [](const auto& entry) { return entry.second.joined; }));
}

std::string realtimeURL(const BackendConfiguration& configuration) {
  std::string url = configuration.projectURL;
  if (url.starts_with("https://")) url.replace(0, 5, "wss");
  else if (url.starts_with("http://")) url.replace(0, 4, "ws");
  return url + "/realtime/v1/websocket?apikey=" + percentEncoded(configuration.publishableKey) + "&vsn=1.0.0";
}

}  // namespace quorvel
