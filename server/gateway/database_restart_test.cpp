// PostgreSQL restarted under a running gateway: while it is down every request
// fails at once with 503 (no hang, no crash), and once it is back the same
// gateway process serves again, keeps what it acknowledged before, and its
// realtime channels deliver changes again without being joined anew.
//
// The suite stops the shared local cluster, so it runs alone (RUN_SERIAL).

#include "server/gateway/testing/backend_fixture.h"
#include "server/gateway/testing/websocket_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include <signal.h>
#include <chrono>
#include <thread>

namespace quorvel::server {
namespace {

using testing::Backend;
using testing::WebSocketClient;

// The tests drive one shared gateway over HTTP and websockets while the PostgreSQL behind it is
// stopped and started. A socket joins its channels first, changes are then written over HTTP, and
// what the socket receives is held against the answers to those writes or against the rows the
// database reports. The helpers wait for replies and for changes on the same stream of messages,
// so a search for one kind drops the others it passes. Where a thread writes across the restart, a
// final change called "Last" marks where reading stops.
Backend& backend() { return Backend::shared(); }

WebSocketClient connect() {
  return WebSocketClient(backend().port(), "/realtime/v1/websocket?apikey=" + Backend::publishableKey() + "&vsn=1.0.0");
}

// The ref doubles as join_ref, and replyTo finds the answer by it, so a second join on the same
// socket needs a new ref. The extra braces around the binding make postgres_changes a JSON array
// with one object in it.
nlohmann::json joinClasses(const std::string& token, const std::string& ref) {
  return {{"topic", "realtime:classes"},
          {"event", "phx_join"},
          {"ref", ref},
          {"join_ref", ref},
          {"payload",
           {{"config", {{"postgres_changes", {{{"event", "*"}, {"schema", "public"}, {"table", "classes"}}}}}},
            {"access_token", token}}}};
}

// Messages that are not the wanted reply are read and dropped, changes included. A caller that
// needs a change must therefore not have it pending while it waits here. When next() yields
// nothing more, the test is marked failed and a null JSON value comes back, which joinBoth checks
// for.
nlohmann::json replyTo(WebSocketClient& socket, const std::string& ref) {
  while (auto message = socket.next())
    if ((*message)["event"] == "phx_reply" && (*message)["ref"] == ref) return *message;
  ADD_FAILURE() << "no reply to " << ref;
  return nullptr;
}

// Returns the subject of the next change and leaves later ones unread, so successive calls walk
// through the changes in order of arrival. An empty string comes back, with a failure recorded,
// when no change turns up.
std::string changedSubject(WebSocketClient& socket) {
  while (auto message = socket.next())
    if ((*message)["event"] == "postgres_changes") return (*message)["payload"]["data"]["record"]["subject"];
  ADD_FAILURE() << "no change arrived";
  return {};
}

std::string lesson(const std::string& id, const std::string& subject) {
  return nlohmann::json{{"id", id}, {"subject", subject}, {"day", 2}, {"start_time", "10:00"}, {"end_time", "11:00"}}
      .dump();
}

// The change feed's sessions of this database, as PostgreSQL counts them.
long listeners() {
  // The count arrives as text in the first column of the single row, hence the conversion.
  return std::stol(
      *backend().sql("select count(*) from pg_stat_activity where datname = current_database() "
                     "and application_name = 'quorvel change feed'")[0][0]);
}

TEST(DatabaseRestart, RequestsFailClearlyWhileDownAndTheGatewayRecoversOnItsOwn) {
  auto ann = backend().signIn("restart.ann@example.com");
  auto http = backend().client();
  // The ids are drawn here because PostgreSQL generates them and cannot be asked once it is
  // stopped; the write of "Lost" below needs its id during the outage.
  const std::string kept = *backend().sql("select gen_random_uuid()::text")[0][0];
  const std::string lost = *backend().sql("select gen_random_uuid()::text")[0][0];
  const std::string after = *backend().sql("select gen_random_uuid()::text")[0][0];
  auto watching = connect();
  watching.send(joinClasses(ann.accessToken, "1"));
  ASSERT_EQ(replyTo(watching, "1")["payload"]["status"], "ok");
  ASSERT_EQ(http.send("POST", "/rest/v1/classes", Backend::as(ann), lesson(kept, "Kept")).status, 201u);
  // Reading this change proves that the feed works before the outage, and takes it off the socket
  // so that the next change read from it is a later one.
  ASSERT_EQ(changedSubject(watching), "Kept");
  // The number of feed sessions before the stop is the mark that the wait after the restart has to
  // reach again.
  const long feeds = listeners();
  ASSERT_GE(feeds, 1);

  Backend::stopDatabase();
  struct Request {
    const char* method;
    std::string target;
    testing::Headers headers;
    std::string body;
  };
  // The requests cover table reads and writes, a function call, the auth endpoints with and
  // without a session, and storage, so that each of these paths is seen to report the outage.
  const std::vector<Request> requests{
      {"GET", "/rest/v1/classes?select=subject", Backend::as(ann), {}},
      {"POST", "/rest/v1/classes", Backend::as(ann), lesson(lost, "Lost")},
      {"POST", "/rest/v1/rpc/list_meetups", Backend::as(ann), "{}"},
      {"GET", "/auth/v1/user", Backend::as(ann), {}},
      {"POST", "/auth/v1/otp", Backend::anonymous(), R"({"email":"restart.bob@example.com","create_user":true})"},
      {"GET", "/storage/v1/object/authenticated/avatars/" + ann.userId + "/photo.jpg", Backend::as(ann), {}},
  };
  for (const Request& request : requests) {
    auto reply = http.send(request.method, request.target, request.headers, request.body);
    EXPECT_EQ(reply.status, 503u) << request.method << " " << request.target << ": " << reply.body;
    EXPECT_EQ(reply.header("Retry-After"), "1") << request.target;
    // The body is parsed only for a 503, so another answer shows up as a failed expectation and
    // not as a JSON parse error that ends the test.
    if (reply.status == 503u) {
      EXPECT_EQ(reply.json()["message"], "The database is unavailable. Try again shortly.");
    }
  }
  // A join that cannot ask after its session is refused at once, and the socket stays usable.
  auto joining = connect();
  joining.send(joinClasses(ann.accessToken, "1"));
  auto refused = replyTo(joining, "1");
  EXPECT_EQ(refused["payload"]["status"], "error") << refused;
  // Only the start of the reason is compared; what follows it is left open.
  EXPECT_TRUE(refused["payload"]["response"]["reason"].get<std::string>().starts_with("DatabaseUnavailable"))
      << refused;
  // Signal 0 delivers nothing and merely checks that the process exists, so kill returns 0 as long
  // as the gateway is there.
  EXPECT_EQ(kill(backend().processId(), 0), 0) << "the gateway still runs";

  Backend::startDatabase();
  // The first request after the restart is served: connections the restart closed are not handed out.
  auto read = http.send("GET", "/rest/v1/classes?select=id,subject&order=subject", Backend::as(ann));
  ASSERT_EQ(read.status, 200u) << read.body;
  // Comparing the whole array demands exactly one row, so a stored "Lost" would fail here just as
  // a missing "Kept" would.
  EXPECT_EQ(read.json(), (nlohmann::json{{{"id", kept}, {"subject", "Kept"}}}))
      << "the acknowledged write is kept, the refused one never happened";
  EXPECT_EQ(http.send("GET", "/auth/v1/user", Backend::as(ann)).status, 200u);

  // The feed listens again on its own; until then PostgreSQL has nobody to tell.
  for (int attempt = 0; listeners() < feeds && attempt < 600; ++attempt)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The wait gives up after 600 pauses of 100 ms, about a minute. It ends at feeds or more
  // sessions, and the equality then also rejects a surplus, such as two sessions where there was
  // one.
  ASSERT_EQ(listeners(), feeds) << "the change feed did not listen again";
  // This write has to come after the wait above, because the test is about the channel surviving
  // and not about changes made while the feed is away.
  ASSERT_EQ(http.send("POST", "/rest/v1/classes", Backend::as(ann), lesson(after, "After")).status, 201u);
  // "Kept" was already read from this socket, so a change from the refused write would surface
  // here as "Lost" and fail the comparison.
  EXPECT_EQ(changedSubject(watching), "After") << "the channel joined before the restart delivers again";
  // The socket whose join was refused tries the same topic again, now with ref "2" to tell the new
  // answer from the old one.
  joining.send(joinClasses(ann.accessToken, "2"));
  EXPECT_EQ(replyTo(joining, "2")["payload"]["status"], "ok");
}

TEST(DatabaseRestart, ChangesCommittedBeforeTheFeedListensAgainAreStillDelivered) {
  auto bea = backend().signIn("restart.bea@example.com");
  auto http = backend().client();
  auto watching = connect();
  watching.send(joinClasses(bea.accessToken, "1"));
  ASSERT_EQ(replyTo(watching, "1")["payload"]["status"], "ok");
  const std::string before = *backend().sql("select gen_random_uuid()::text")[0][0];
  ASSERT_EQ(http.send("POST", "/rest/v1/classes", Backend::as(bea), lesson(before, "Before")).status, 201u);
  // The channel is known to deliver before the restart, so a loss below comes from the restart and
  // not from a join that never worked.
  ASSERT_EQ(changedSubject(watching), "Before");

  // Nothing waits between the start and the writes, unlike in the test above. The point is to
  // commit changes before the feed is back.
  Backend::stopDatabase();
  Backend::startDatabase();
  // Written at once, while the feed still waits to listen again.
  constexpr int written = 20;
  std::set<std::string> expected;
  for (int index = 0; index < written; ++index) {
    const std::string subject = "After " + std::to_string(index);
    // The id is drawn outside the retry loop, so repeated attempts at one subject name the same
    // row.
    const std::string id = *backend().sql("select gen_random_uuid()::text")[0][0];
    testing::HttpReply reply;
    for (int attempt = 0; attempt < 100; ++attempt) {
      reply = http.send("POST", "/rest/v1/classes", Backend::as(bea), lesson(id, subject));
      // Only a 503 is worth another attempt. Any other status ends the loop at once and is judged
      // by the assertion below, as is a 503 that is still there after 100 attempts.
      if (reply.status != 503u) break;
    }
    ASSERT_EQ(reply.status, 201u) << reply.body;
    expected.insert(subject);
  }
  std::set<std::string> delivered;
  std::vector<std::string> duplicates;
  // Reading stops at the 20th distinct subject or when no more messages come. If "After 3" arrives
  // twice, the second insert reports false, so it goes to duplicates and does not count towards
  // the 20.
  while (delivered.size() < expected.size()) {
    auto message = watching.next();
    if (!message) break;
    if ((*message)["event"] != "postgres_changes") continue;
    const std::string subject = (*message)["payload"]["data"]["record"]["subject"];
    if (!delivered.insert(subject).second) duplicates.push_back(subject);
  }
  RecordProperty("delivered_of_20", static_cast<int>(delivered.size()));
  // Set equality works both ways: it fails for a missing subject and also for one that was not
  // written here.
  EXPECT_EQ(delivered, expected) << "changes committed while the feed was away went missing";
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(duplicates.empty()) << duplicates.front();
}

TEST(DatabaseRestart, EveryChangeStoredWhileWritesFlowThroughARestartReachesTheSubscriberOnce) {
  auto cy = backend().signIn("restart.cy@example.com");
  auto watching = connect();
  watching.send(joinClasses(cy.accessToken, "1"));
  ASSERT_EQ(replyTo(watching, "1")["payload"]["status"], "ok");

  // One writer keeps writing, as a student's app would, before, during and after the restart;
  // what it was told failed may still have been stored, so the database says what was.
  std::atomic<int> stored = 0;
  std::atomic<bool> restarted = false;
  std::thread writer([&] {
    auto http = backend().client();
    int storedSinceRestart = 0;
    // The loop aims for 30 confirmed writes after the restart, and the bound of 20000 attempts
    // ends it if they do not come.
    for (int index = 0; storedSinceRestart < 30 && index < 20000; ++index) {
      // A UUID in text form has 36 characters and the terminator makes 37. Index 7 gives a last
      // group of 000000000007, so each attempt has its own id.
      char id[37];
      std::snprintf(id, sizeof id, "20000000-0000-4000-8000-%012d", index);
      // Read before the request goes out, so a write that began before the restart finished does
      // not count as one made after it.
      const bool restartedBefore = restarted;
      try {
        if (http.send("POST", "/rest/v1/classes", Backend::as(cy), lesson(id, "Flow " + std::to_string(index)))
                .status != 201u)
          continue;
      } catch (const std::exception&) {
        // A request that breaks off with an exception is treated like a refused one, and the
        // writer goes on with the next index.
        continue;
      }
      ++stored;
      if (restartedBefore) ++storedSinceRestart;
    }
  });
  while (stored < 30) std::this_thread::yield();
  // At least 30 writes have been confirmed by now and the writer is still running, so the stop
  // falls into a stream of requests.
  Backend::stopDatabase();
  Backend::startDatabase();
  restarted = true;
  // The writer must be finished before "Last" is written, or its changes could follow the one that
  // ends the reading below. The id of "Last" lies far above any index the writer can reach.
  writer.join();
  auto http = backend().client();
  ASSERT_EQ(
      http.send("POST", "/rest/v1/classes", Backend::as(cy), lesson("20000000-0000-4000-8000-999999999999", "Last"))
          .status,
      201u);

  // Counts the arrivals per subject. A subject seen for the first time starts at zero, so one
  // delivery leaves 1 and a repeated one leaves 2.
  std::map<std::string, int> deliveries;
  while (!deliveries.contains("Last")) {
    auto message = watching.next();
    if (!message) break;
    if ((*message)["event"] == "postgres_changes") ++deliveries[(*message)["payload"]["data"]["record"]["subject"]];
  }
  std::set<std::string> storedSubjects;
  // The rows come from the table and not from the writer's counter, because a write answered with
  // an error may have been committed all the same.
  for (const auto& row : backend().sql("select subject from public.classes where user_id = $1::uuid", {cy.userId}))
    storedSubjects.insert(*row[0]);
  std::set<std::string> missed;
  for (const std::string& subject : storedSubjects)
    if (!deliveries.contains(subject)) missed.insert(subject);
  RecordProperty("stored", static_cast<int>(storedSubjects.size()));
  RecordProperty("missed", static_cast<int>(missed.size()));
  EXPECT_TRUE(missed.empty()) << missed.size() << " of " << storedSubjects.size() << " stored changes never arrived, "
                              << "the first " << *missed.begin();
  // The opposite direction of the check for missed changes: what did arrive must have come once
  // and must exist in the table.
  for (const auto& [subject, count] : deliveries) {
    EXPECT_EQ(count, 1) << subject << " arrived " << count << " times";
    EXPECT_TRUE(storedSubjects.contains(subject)) << subject << " arrived but was not stored";
  }
}

// A join of the chat channel of one meetup and of the schedule channel, on one topic each.
std::vector<nlohmann::json> joinChatAndSchedule(const std::string& meetup, const std::string& token, int ref) {
  // The braces around binding wrap it in an array, since postgres_changes takes a list. The topic
  // and ref differ per call and the token is shared.
  auto join = [&](const std::string& topic, nlohmann::json binding, int at) {
    return nlohmann::json{{"topic", topic},
                          {"event", "phx_join"},
                          {"ref", std::to_string(at)},
                          {"join_ref", std::to_string(at)},
                          {"payload", {{"config", {{"postgres_changes", {binding}}}}, {"access_token", token}}}};
  };
  // The two joins take ref and ref + 1, so a caller that joins again has to advance by two.
  return {
      join("realtime:chat",
           {{"event", "*"}, {"schema", "public"}, {"table", "meetup_messages"}, {"filter", "meetup_id=eq." + meetup}},
           ref),
      join("realtime:schedule", {{"event", "*"}, {"schema", "public"}, {"table", "classes"}}, ref + 1)};
}

// Both joins answered, with the first refusal's reason or "ok".
std::string joinBoth(WebSocketClient& socket, const std::string& meetup, const std::string& token, int ref) {
  std::string outcome = "ok";
  // Both joins are sent before an answer is read. The answers are then awaited in the order of
  // their refs, since replyTo drops whatever else it reads on the way.
  for (const nlohmann::json& join : joinChatAndSchedule(meetup, token, ref)) socket.send(join);
  for (int at = ref; at < ref + 2; ++at) {
    auto reply = replyTo(socket, std::to_string(at));
    if (reply.is_null()) return "no reply";
    // The first refusal is kept but the loop goes on, so the second answer is read as well and
    // does not stay behind on the socket.
    if (reply["payload"]["status"] != "ok" && outcome == "ok")
      outcome = reply["payload"]["response"].value("reason", "refused");
  }
  return outcome;
}

// The members, the first the organiser and the others accepted, made behind the API's back.
std::string meetupOf(const std::vector<testing::Session>& members) {
  // The first member becomes the organiser, so the list must not be empty.
  const std::string meetup = *backend().sql(
      "insert into public.meetups (organizer_id, place, starts_at) values ($1::uuid, 'Library', now() + interval '1 "
      "day') returning id::text",
      {members.front().userId})[0][0];
  // Starts at 1 because the member at 0 is the organiser and gets no invitee row.
  for (size_t at = 1; at < members.size(); ++at)
    backend().sql(
        "insert into public.meetup_invitees (meetup_id, user_id, status, answered_at) "
        "values ($1::uuid, $2::uuid, 'accepted', now())",
        {meetup, members[at].userId});
  return meetup;
}

// The text of every change a socket received, by its table, until the chat message "Last" came.
std::map<std::string, std::map<std::string, int>> receivedUntilLast(WebSocketClient& socket) {
  std::map<std::string, std::map<std::string, int>> received;
  // The end marker is looked for among chat messages only; a class called "Last" would not end the
  // loop. The lookup creates the table's entry when it is not there yet.
  while (!received["meetup_messages"].contains("Last")) {
    auto message = socket.next();
    if (!message) break;
    if ((*message)["event"] != "postgres_changes") continue;
    const auto& data = (*message)["payload"]["data"];
    const std::string table = data["table"];
    // Classes carry their text in subject and chat messages in body. A record without that field
    // is counted under the empty string, which the caller then finds was not stored.
    ++received[table][data["record"].value(table == "classes" ? "subject" : "body", "")];
  }
  return received;
}

TEST(DatabaseRestart, ChatAndClassesOnSeveralChannelsReachEveryMemberOnceThroughARestart) {
  // Raised for the writer below, in which one member sends chat messages without a pause.
  backend().sql("update private.settings set value = '1000000' where key = 'chat_rate_limit'");
  const std::vector<testing::Session> members{backend().signIn("restart.dee@example.com"),
                                              backend().signIn("restart.eli@example.com"),
                                              backend().signIn("restart.fay@example.com")};
  const testing::Session &dee = members[0], &eli = members[1], &fay = members[2];
  const std::string meetup = meetupOf(members);
  auto deeSocket = connect(), eliSocket = connect(), faySocket = connect();
  // Dee and Eli are on both channels before the first write, so they are owed every stored change.
  // Fay's socket is open but has joined nothing yet.
  ASSERT_EQ(joinBoth(deeSocket, meetup, dee.accessToken, 1), "ok");
  ASSERT_EQ(joinBoth(eliSocket, meetup, eli.accessToken, 1), "ok");

  // Dee chats and Eli changes classes, before, during and after the restart; what each was
  // told failed may still have been stored, so the database says what was. Each write
  // remembers when it was sent, for Fay, who joins only after the restart.
  using Clock = std::chrono::steady_clock;
  // Guards sentAt, which the writer thread fills and the lambda owed reads.
  std::mutex sentLock;
  std::map<std::string, Clock::time_point> sentAt;
  std::atomic<int> stored = 0;
  std::atomic<bool> restarted = false;
  std::thread writer([&] {
    auto http = backend().client();
    int storedSinceRestart = 0;
    for (int index = 0; storedSinceRestart < 40 && index < 20000; ++index) {
      const bool restartedBefore = restarted;
      const std::string text = "Flow " + std::to_string(index);
      {
        std::lock_guard lock(sentLock);
        // Noted before sending and for failed attempts too. A time later than Fay's join then
        // proves that the write came after it, and a write that was stored despite an error still
        // has its entry.
        sentAt[text] = Clock::now();
      }
      try {
        bool sent = false;
        // Even indexes are chat messages from Dee and odd ones classes of Eli, so "Flow 4" is a
        // message and "Flow 7" a class.
        if (index % 2 == 0) {
          auto reply = http.send("POST", "/rest/v1/rpc/send_meetup_message", Backend::as(dee),
                                 nlohmann::json{{"p_meetup", meetup}, {"p_body", text}}.dump());
          // The function reports its outcome in the body, so a 200 alone does not count as sent.
          sent = reply.status == 200u && reply.json().value("status", "") == "sent";
        } else {
          char id[37];
          // These ids start with 3 where the test above uses 2. Both work on the same database,
          // and equal ids would collide.
          std::snprintf(id, sizeof id, "30000000-0000-4000-8000-%012d", index);
          sent = http.send("POST", "/rest/v1/classes", Backend::as(eli), lesson(id, text)).status == 201u;
        }
        if (!sent) continue;
      } catch (const std::exception&) {
        continue;
      }
      ++stored;
      if (restartedBefore) ++storedSinceRestart;
    }
  });
  while (stored < 30) std::this_thread::yield();
  Backend::stopDatabase();
  // A join while the database is away is refused, and the client joins again.
  const std::string refusal = joinBoth(faySocket, meetup, fay.accessToken, 1);
  Backend::startDatabase();
  restarted = true;
  EXPECT_TRUE(refusal.starts_with("DatabaseUnavailable")) << refusal;
  Clock::time_point fayJoined;
  std::string joined;
  for (int attempt = 0; attempt < 100 && joined != "ok"; ++attempt) {
    // Refs continue at 3 because the refused joins used 1 and 2. Attempt 0 takes 3 and 4, attempt
    // 1 takes 5 and 6, so a late answer is not mistaken for a new one.
    joined = joinBoth(faySocket, meetup, fay.accessToken, 3 + 2 * attempt);
    // Taken after both answers are in. Changes that came between them may have been dropped by
    // replyTo, so Fay is owed only what was sent after this moment.
    fayJoined = Clock::now();
    if (joined != "ok") std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(joined, "ok");
  writer.join();
  auto http = backend().client();
  // Sent after the writer has finished, so it is the last chat message and can end the reading for
  // all three subscribers.
  ASSERT_EQ(http.send("POST", "/rest/v1/rpc/send_meetup_message", Backend::as(dee),
                      nlohmann::json{{"p_meetup", meetup}, {"p_body", "Last"}}.dump())
                .status,
            200u);

  std::set<std::string> chat{"Last"}, classes;
  for (const auto& row : backend().sql("select body from public.meetup_messages where meetup_id = $1::uuid", {meetup}))
    chat.insert(*row[0]);
  for (const auto& row : backend().sql("select subject from public.classes where user_id = $1::uuid", {eli.userId}))
    classes.insert(*row[0]);
  RecordProperty("stored", static_cast<int>(chat.size() + classes.size()));
  // The socket is held by reference, so the rows of the table below read from the sockets that
  // were joined above.
  struct Subscriber {
    const char* name;
    WebSocketClient& socket;
    bool ownsClasses;
    bool joinedLate;
  };
  // Dee and Fay should get chat only and Eli also the classes, which are his. Fay alone is
  // measured from a later start.
  for (const Subscriber& subscriber : std::vector<Subscriber>{
           {"Dee", deeSocket, false, false}, {"Eli", eliSocket, true, false}, {"Fay", faySocket, false, true}}) {
    auto received = receivedUntilLast(subscriber.socket);
    // Owed: every stored change the subscriber may see, from its join on.
    auto owed = [&](const std::set<std::string>& storedTexts) {
      std::set<std::string> texts;
      std::lock_guard lock(sentLock);
      // "Last" is tested before the lookup because it has no entry in sentAt, where at() would
      // throw.
      for (const std::string& text : storedTexts)
        if (!subscriber.joinedLate || text == "Last" || sentAt.at(text) > fayJoined) texts.insert(text);
      return texts;
    };
    // A subscriber who does not own the classes is owed an empty set of them, so nothing can be
    // missed there. A class that arrives anyway fails the ownership check further down.
    std::vector<std::pair<std::string, std::set<std::string>>> tables{
        {"meetup_messages", owed(chat)}, {"classes", subscriber.ownsClasses ? owed(classes) : std::set<std::string>{}}};
    for (const auto& [table, texts] : tables) {
      std::set<std::string> missed;
      for (const std::string& text : texts)
        if (!received[table].contains(text)) missed.insert(text);
      EXPECT_TRUE(missed.empty()) << subscriber.name << " missed " << missed.size() << " of " << texts.size() << " "
                                  << table << " changes, the first " << *missed.begin();
      for (const auto& [text, count] : received[table]) {
        EXPECT_EQ(count, 1) << subscriber.name << " got " << table << " " << text << " " << count << " times";
        EXPECT_TRUE((table == "classes" ? classes : chat).contains(text))
            << subscriber.name << " got " << table << " " << text << ", which was not stored";
        if (table == "classes") {
          EXPECT_TRUE(subscriber.ownsClasses) << subscriber.name << " got Eli's class " << text;
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorvel::server
