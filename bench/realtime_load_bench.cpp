// Many signed-in students at once against quorvel-backend on loopback, each
// with one realtime socket on the friends, schedule and chat channels and one
// kept-alive HTTP connection, doing the app's mix for a while: reading the
// timetable, now and then changing a class, and chatting in meetups of five.
// Prints the p50 and p99 latency of requests and of change delivery (from
// just before the write to the change on each subscriber's socket), errors,
// deliveries missed, and each gateway's memory.
//
//   realtime_load_bench [--students N] [--seconds S] [--gateways 1|2] [--processes N] [--write-percent P]
//                       [--chat-percent P] [--parallel-checks N] [--database-connections N]
//                       [--restart-database-at S [--down-seconds D]] [--client-threads N]
//
// The students are spread over client threads (default 4), each with its own event loop
// and whole groups of five, so that on a busy machine the clients' one loop does not
// become the delay that is measured.
//
// With --processes, each gateway is N processes sharing its port (quorvel-backend --processes N).
//
// With --restart-database-at, the local PostgreSQL cluster is stopped S seconds
// into the measured time and started again D seconds later (default 3): the
// answers while it is down are counted apart (they should be 503), sockets that
// close and joins that are refused are opened and sent again, and at the end
// every acknowledged write is looked for in the database.
//
// Each student acts every 0.5 to 2.5 s, from the end of the 10 s warm-up or once
// its joins are accepted if that is later: a class change with the write share, a
// chat message with the chat share (defaults 10 % and 5 %), else a timetable read.
// Deliveries still under way at the end get up to 30 s. A change is owed, once
// its write is acknowledged, to the subscribers whose channel was joined when
// it was written (a join refused while the database was away is not); the
// deliveries that came unowed or twice are counted apart, and the requests
// that lost their connection without an answer are listed. Every owed
// delivery that never came is listed with what its recipient's socket and
// channels went through, and the causes of the failures the gateway logged
// are counted.
//
// Students, sessions, friendships, meetups and classes are written straight
// into the database beforehand, so that set-up is not what is measured.

#include "platform/http/endpoint.h"
#include "platform/http/http_client.h"
#include "platform/http/transport_stream.h"
#include "platform/websocket/websocket_stream.h"
#include "server/gateway/testing/backend_fixture.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/system/system_error.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/close_range.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using quorvel::HttpRequest;
using quorvel::HttpResponse;
using quorvel::TransportStream;
using quorvel::WebSocketStream;
using quorvel::server::testing::Backend;
using Clock = std::chrono::steady_clock;

struct Student {
  std::string id;
  std::string token;
  std::string meetup;
  std::vector<std::string> classes;
  unsigned short port = 0;
};

// The writes to one class: the last one acknowledged, and those answered 503
// since, which may or may not have committed before the database went away.
struct ClassWrites {
  std::string acknowledged;
  std::vector<std::string> uncertain;
};

// An acknowledged write and the students owed its change.
struct Owed {
  Clock::time_point sent;
  std::string table;
  std::vector<size_t> recipients;
};

struct Figures {
  std::vector<double> requests;    // milliseconds
  std::vector<double> deliveries;  // milliseconds
  long errors = 0;
  // Deliveries owed for acknowledged writes, and those of them that came; what came unowed or
  // twice counts in `deliveries` (the latencies) alone.
  long expectedDeliveries = 0;
  long owedArrived = 0;
  // Requests that failed without an answer: whether the write happened is unknown. The first
  // ones, with who sent them, when (from the end of the warm-up), and how many that student had sent.
  long unanswered = 0;
  std::vector<std::string> unansweredRequests;
  // By marker; and the changes each student received, by (marker, student).
  std::map<std::string, Owed> owed;
  std::map<std::pair<std::string, size_t>, int> received;
  // Per student, what happened to its socket and channels, for the missed deliveries' report.
  std::vector<std::vector<std::pair<Clock::time_point, std::string>>> channelEvents;
  Clock::time_point databaseStopped, databaseStarted;
  long unavailable = 0;  // 503 answers
  long reconnects = 0;   // sockets opened again after they closed
  long joinsRetried = 0;
  long joinsAnswered = 0, joinsAnsweredLate = 0;  // late: after the warm-up, when the students act
  std::map<std::string, std::string> firstErrors;
  std::map<std::string, ClassWrites> classWrites;
  std::vector<std::string> acknowledgedMessages;
};

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double secondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

long long ticks(Clock::time_point at) { return at.time_since_epoch().count(); }

double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

double residentMegabytes(int process, const char* field) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(line.find_first_of("0123456789"))) / 1024;
  return 0;
}

nlohmann::json joinFrame(const std::string& topic, const std::string& table, const std::string& filter,
                         const std::string& token, int ref) {
  nlohmann::json binding = {{"event", "*"}, {"schema", "public"}, {"table", table}};
  if (!filter.empty()) binding["filter"] = filter;
  return {{"topic", topic},
          {"event", "phx_join"},
          {"ref", std::to_string(ref)},
          {"join_ref", std::to_string(ref)},
          {"payload", {{"config", {{"postgres_changes", {binding}}}}, {"access_token", token}}}};
}

// The channels a student joins: the chat channel names the student's meetups,
// as the app's does; no meetup, no channel.
std::vector<std::tuple<std::string, std::string, std::string>> channelsOf(const Student& student) {
  std::vector<std::tuple<std::string, std::string, std::string>> channels{{"realtime:friends", "friendships", ""},
                                                                          {"realtime:schedule", "classes", ""}};
  if (!student.meetup.empty())
    channels.emplace_back("realtime:chat", "meetup_messages", "meetup_id=in.(" + student.meetup + ")");
  return channels;
}

// scripts/local-postgres with one command, without the students' sockets: a
// shell and a postmaster given thousands of inherited descriptors fail to start.
void localPostgres(const char* command) {
  pid_t child = fork();
  if (child == 0) {
    close_range(3, ~0U, 0);
    execl(QUORVEL_LOCAL_POSTGRES, QUORVEL_LOCAL_POSTGRES, command, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    std::fprintf(stderr, "realtime_load_bench: scripts/local-postgres %s failed\n", command);
}

struct Restart {
  std::chrono::seconds at{0};  // into the measured time; 0 for none
  std::chrono::seconds down{3};
};

// The students of one client thread, whole groups of five: every change one of them makes
// is delivered to students of the same simulation.
class Simulation {
public:
  Simulation(std::vector<Student> students, size_t firstIndex, Clock::time_point warmUpEnd,
             std::chrono::seconds duration, int writePercent, int chatPercent, Restart restart)
      : students(std::move(students)),
        firstIndex(firstIndex),
        warmUpEnd(warmUpEnd),
        end(warmUpEnd + duration),
        writePercent(writePercent),
        chatPercent(chatPercent),
        restart(restart),
        sockets(this->students.size()),
        closedByTheBench(this->students.size()),
        joinsAnsweredOf(this->students.size()),
        joinedTopics(this->students.size()) {
    figures.channelEvents.resize(this->students.size());
  }

  Figures run() {
    for (size_t index = 0; index < students.size(); ++index) asio::co_spawn(context, student(index), asio::detached);
    context.run();
    return std::move(figures);
  }

private:
  void failed(const std::string& what, const std::string& detail) {
    ++figures.errors;
    figures.firstErrors.emplace(what, detail);
  }

  // A socket with the student's channels joined (the replies come to listen).
  asio::awaitable<std::unique_ptr<WebSocketStream>> openSocket(size_t index) {
    const Student& self = students[index];
    auto socket = std::make_unique<WebSocketStream>(context.get_executor());
    const asio::ip::tcp::endpoint gateway(asio::ip::make_address("127.0.0.1"), self.port);
    co_await socket->transport().tcp().async_connect(gateway, asio::use_awaitable);
    boost::system::error_code error;
    co_await socket->handshake("127.0.0.1", "/realtime/v1/websocket?apikey=" + Backend::publishableKey() + "&vsn=1.0.0",
                               {}, error);
    int ref = 0;
    for (const auto& [topic, table, filter] : channelsOf(self)) {
      if (error) throw boost::system::system_error(error);
      const std::string frame = joinFrame(topic, table, filter, self.token, ++ref).dump();
      co_await socket->writeText(asio::buffer(frame), error);
    }
    if (error) throw boost::system::system_error(error);
    co_return socket;
  }

  asio::awaitable<void> student(size_t index) {
    TransportStream stream(context.get_executor());
    try {
      sockets[index] = co_await openSocket(index);
    } catch (const std::exception& failure) {
      failed("connect", failure.what());
      co_return;
    }
    asio::co_spawn(context, listen(index), asio::detached);
    ++studentsActing;
    co_await act(index, stream);
    --studentsActing;
    // Deliveries still under way get up to half a minute, until every student of this simulation
    // has stopped writing and every change expected is in (a late one is slow, not missed); then
    // the socket closes.
    const auto graceEnd = Clock::now() + std::chrono::seconds(30);
    asio::steady_timer grace(context);
    while (Clock::now() < graceEnd && (studentsActing > 0 || figures.owedArrived < figures.expectedDeliveries)) {
      grace.expires_after(std::chrono::milliseconds(100));
      co_await grace.async_wait(asio::use_awaitable);
    }
    figures.channelEvents[index].emplace_back(Clock::now(), "socket closed by the bench at the end");
    closedByTheBench[index] = true;
    sockets[index]->transport().close();
    stream.close();
    asio::steady_timer unwind(context, std::chrono::milliseconds(100));
    co_await unwind.async_wait(asio::use_awaitable);
  }

  asio::awaitable<void> pause(std::chrono::milliseconds length) {
    asio::steady_timer timer(context, length);
    co_await timer.async_wait(asio::use_awaitable);
  }

  // A join refused while the database was away is sent again a second later.
  asio::awaitable<void> joinAgain(size_t index, int ref) {
    co_await pause(std::chrono::seconds(1));
    const Student& self = students[index];
    const auto channels = channelsOf(self);
    if (ref < 1 || ref > static_cast<int>(channels.size()) || !sockets[index]) co_return;
    const auto& [topic, table, filter] = channels[static_cast<size_t>(ref - 1)];
    const std::string frame = joinFrame(topic, table, filter, self.token, ref).dump();
    boost::system::error_code ignored;
    co_await sockets[index]->writeText(asio::buffer(frame), ignored);
  }

  asio::awaitable<void> listen(size_t index) {
    beast::flat_buffer buffer;
    while (true) {
      boost::system::error_code error;
      co_await sockets[index]->read(buffer, error);
      if (error) {
        // Closed under the student while the run goes on: open it again, as the app does. One the
        // student closed itself (it stopped early, its request unanswered) stays closed.
        if (Clock::now() >= end || closedByTheBench[index]) co_return;
        ++figures.reconnects;
        figures.channelEvents[index].emplace_back(Clock::now(), "socket closed: " + error.message());
        joinedTopics[index].clear();
        buffer.clear();
        while (Clock::now() < end && !closedByTheBench[index]) {
          co_await pause(std::chrono::seconds(1));
          try {
            auto reopened = co_await openSocket(index);
            if (closedByTheBench[index]) co_return;  // the socket just opened closes as it goes
            sockets[index] = std::move(reopened);
            figures.channelEvents[index].emplace_back(Clock::now(), "socket opened again");
            break;
          } catch (const std::exception&) {
          }
        }
        continue;
      }
      auto message = nlohmann::json::parse(beast::buffers_to_string(buffer.data()), nullptr, false);
      buffer.consume(buffer.size());
      if (!message.is_object()) continue;
      if (message["event"] == "phx_reply" && message["topic"] != "phoenix") {
        ++figures.joinsAnswered;
        figures.channelEvents[index].emplace_back(Clock::now(), message.value("topic", "") + " " +
                                                                    message["payload"].value("status", "") + " " +
                                                                    message["payload"]["response"].value("reason", ""));
        // A refused join is sent again; its student begins once it is in.
        if (message["payload"]["status"] == "ok") ++joinsAnsweredOf[index];
        if (message["payload"]["status"] == "ok") joinedTopics[index].insert(message.value("topic", ""));
        else joinedTopics[index].erase(message.value("topic", ""));
        if (Clock::now() >= warmUpEnd) ++figures.joinsAnsweredLate;
      }
      if (message["event"] == "phx_reply" && message["payload"]["status"] != "ok") {
        const std::string reason = message["payload"]["response"].value("reason", "");
        if (restart.at.count() > 0 && reason.starts_with("DatabaseUnavailable") && Clock::now() < end) {
          ++figures.joinsRetried;
          asio::co_spawn(context, joinAgain(index, std::stoi(message.value("ref", "0"))), asio::detached);
        } else {
          failed("join", message.dump());
        }
      }
      if (message["event"] != "postgres_changes") continue;
      const auto& record = message["payload"]["data"]["record"];
      std::string marker = record.value("notes", record.value("body", ""));
      if (marker.rfind("t:", 0) != 0) continue;
      Clock::time_point sent{Clock::duration(std::stoll(marker.substr(2)))};
      figures.deliveries.push_back(millisecondsSince(sent));
      // Often here before its write is answered: then counted once it is (see act).
      if (++figures.received[{marker, firstIndex + index}] == 1)
        if (auto owed = figures.owed.find(marker);
            owed != figures.owed.end() &&
            std::ranges::find(owed->second.recipients, firstIndex + index) != owed->second.recipients.end())
          ++figures.owedArrived;
    }
  }

  asio::awaitable<void> act(size_t index, TransportStream& stream) {
    const Student& self = students[index];
    std::mt19937 random(static_cast<unsigned>(index));
    std::uniform_int_distribution<int> think(500, 2500), choice(0, 99);
    asio::steady_timer timer(context, warmUpEnd);
    co_await timer.async_wait(asio::use_awaitable);  // every student connected and joined
    // A student whose joins are not all answered yet waits for them: a change made before its
    // channel is joined is not one it can be sent.
    while (joinsAnsweredOf[index] < channelsOf(self).size() && Clock::now() < end) {
      timer.expires_after(std::chrono::milliseconds(50));
      co_await timer.async_wait(asio::use_awaitable);
    }
    // Connected once the student begins, as the app connects when it has a request: a
    // connection opened at the start would sit idle past the gateway's header time-out
    // while the joins of thousands are answered.
    try {
      co_await stream.tcp().async_connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), self.port),
                                          asio::use_awaitable);
    } catch (const std::exception& failure) {
      failed("connect", failure.what());
      co_return;
    }
    const std::string gateway = "http://127.0.0.1:" + std::to_string(self.port);
    int requestsSent = 0;
    while (Clock::now() < end) {
      timer.expires_after(std::chrono::milliseconds(think(random)));
      co_await timer.async_wait(asio::use_awaitable);
      if (Clock::now() >= end) break;
      HttpRequest request;
      Owed owed;
      const int pick = choice(random);
      const auto start = Clock::now();
      const std::string marker = "t:" + std::to_string(ticks(start)) + ":" + std::to_string(firstIndex + index);
      const bool write = pick < writePercent, chat = !write && pick < writePercent + chatPercent;
      const std::string& classId = self.classes[static_cast<size_t>(pick) % self.classes.size()];
      if (!write && !chat) {
        request = {.method = "GET", .url = gateway + "/rest/v1/classes?select=*&order=day.asc,start_time.asc"};
      } else if (write) {
        request = {.method = "PATCH",
                   .url = gateway + "/rest/v1/classes?id=eq." + classId,
                   .body = nlohmann::json{{"notes", marker}}.dump()};
        // The writer's own schedule channel, when it is joined.
        owed = {start, "classes", {}};
        if (joinedTopics[index].contains("realtime:schedule")) owed.recipients.push_back(firstIndex + index);
      } else {
        request = {.method = "POST",
                   .url = gateway + "/rest/v1/rpc/send_meetup_message",
                   .body = nlohmann::json{{"p_meetup", self.meetup}, {"p_body", marker}}.dump()};
        // Every member of the meetup whose chat channel is joined, the sender too: a member whose
        // join is not answered yet, or was refused while the database was away, is not subscribed.
        owed = {start, "meetup_messages", {}};
        for (size_t member = index / 5 * 5; member < index / 5 * 5 + 5; ++member)
          if (joinedTopics[member].contains("realtime:chat")) owed.recipients.push_back(firstIndex + member);
      }
      request.headers = {{"apikey", Backend::publishableKey()},
                         {"Authorization", "Bearer " + self.token},
                         {"Content-Type", "application/json"}};
      HttpResponse response;
      ++requestsSent;
      try {
        co_await quorvel::writeRequest(stream, quorvel::parseEndpoint(request.url, "http", "https"), request);
        response = co_await quorvel::readResponse(stream, request.maximumResponseBytes);
      } catch (const std::exception& failure) {
        // The connection went without an answer: the write may or may not have been stored.
        failed("request", failure.what());
        ++figures.unanswered;
        if (figures.unansweredRequests.size() < 12) {
          char line[160];
          std::snprintf(line, sizeof line, "  %s by student %zu at %+.2f s, its request %d: ", request.method.c_str(),
                        firstIndex + index, secondsBetween(warmUpEnd, start), requestsSent);
          // Without where in Beast the error was raised.
          const std::string what = failure.what();
          figures.unansweredRequests.push_back(line + what.substr(0, what.find(" [")));
        }
        if (write) figures.classWrites[classId].uncertain.push_back(marker);
        figures.channelEvents[index].emplace_back(Clock::now(), std::string("request failed: ") + failure.what());
        co_return;
      }
      figures.requests.push_back(millisecondsSince(start));
      if (response.status < 300) {
        if (write || chat) {
          figures.expectedDeliveries += static_cast<long>(owed.recipients.size());
          for (size_t recipient : owed.recipients)
            figures.owedArrived += figures.received.contains({marker, recipient});
          figures.owed.emplace(marker, std::move(owed));
        }
        if (write) figures.classWrites[classId] = {marker, {}};
        else if (chat) figures.acknowledgedMessages.push_back(marker);
      } else if (response.status == 503 && restart.at.count() > 0) {
        ++figures.unavailable;
        if (write) figures.classWrites[classId].uncertain.push_back(marker);
      } else {
        failed(request.method + " " + std::to_string(response.status), response.body);
      }
    }
  }

  asio::io_context context{1};
  std::vector<Student> students;
  // The index of the first of them among all students: markers and recipients name students by it.
  size_t firstIndex;
  Clock::time_point warmUpEnd, end;
  int writePercent, chatPercent;
  Restart restart;
  std::vector<std::unique_ptr<WebSocketStream>> sockets;
  std::vector<bool> closedByTheBench;
  std::vector<size_t> joinsAnsweredOf;
  // The topics each student has joined now.
  std::vector<std::set<std::string>> joinedTopics;
  size_t studentsActing = 0;
  Figures figures;
};

void add(Figures& total, Figures part) {
  total.requests.insert(total.requests.end(), part.requests.begin(), part.requests.end());
  total.deliveries.insert(total.deliveries.end(), part.deliveries.begin(), part.deliveries.end());
  total.errors += part.errors;
  total.expectedDeliveries += part.expectedDeliveries;
  total.owedArrived += part.owedArrived;
  total.unanswered += part.unanswered;
  total.unansweredRequests.insert(total.unansweredRequests.end(), part.unansweredRequests.begin(),
                                  part.unansweredRequests.end());
  total.unavailable += part.unavailable;
  total.reconnects += part.reconnects;
  total.joinsRetried += part.joinsRetried;
  total.joinsAnswered += part.joinsAnswered;
  total.joinsAnsweredLate += part.joinsAnsweredLate;
  total.firstErrors.merge(part.firstErrors);
  total.classWrites.merge(part.classWrites);
  total.owed.merge(part.owed);
  total.received.merge(part.received);
  std::move(part.channelEvents.begin(), part.channelEvents.end(), std::back_inserter(total.channelEvents));
  total.acknowledgedMessages.insert(total.acknowledgedMessages.end(), part.acknowledgedMessages.begin(),
                                    part.acknowledgedMessages.end());
}

// The students over `threads` simulations at once, cut between groups of five; the database
// restarts on the operator's own thread.
Figures simulate(const std::vector<Student>& students, size_t threads, std::chrono::seconds duration, int writePercent,
                 int chatPercent, Restart restart) {
  const auto warmUpEnd = Clock::now() + std::chrono::seconds(10);  // to connect and join
  const size_t groups = (students.size() + 4) / 5;
  std::vector<Figures> parts(threads);
  std::vector<std::thread> clients;
  for (size_t thread = 0; thread < threads; ++thread) {
    const size_t first = std::min(students.size(), groups * thread / threads * 5);
    const size_t last = std::min(students.size(), groups * (thread + 1) / threads * 5);
    std::vector<Student> share(students.begin() + static_cast<long>(first), students.begin() + static_cast<long>(last));
    clients.emplace_back([&, thread, share = std::move(share)]() mutable {
      parts[thread] =
          Simulation(std::move(share), first, warmUpEnd, duration, writePercent, chatPercent, restart).run();
    });
  }
  Clock::time_point databaseStopped, databaseStarted;
  if (restart.at.count() > 0) {
    std::this_thread::sleep_until(warmUpEnd + restart.at);
    databaseStopped = Clock::now();
    localPostgres("stop");
    std::this_thread::sleep_for(restart.down);
    localPostgres("start");
    databaseStarted = Clock::now();
  }
  for (auto& client : clients) client.join();
  Figures total;
  // In the order of the students, so each student's channel events stand at its index.
  for (Figures& part : parts) add(total, std::move(part));
  total.databaseStopped = databaseStopped;
  total.databaseStarted = databaseStarted;
  return total;
}

// The acknowledged writes missing from the database: a class whose notes are
// neither its last acknowledged write nor one answered 503 since, and chat
// messages acknowledged but not stored.
long lostWrites(const Backend& backend, const Figures& figures) {
  nlohmann::json ids = nlohmann::json::array();
  for (const auto& [id, writes] : figures.classWrites) ids.push_back(id);
  long lost = 0;
  for (const auto& row : backend.sql("select id::text, notes from public.classes "
                                     "where id in (select value::uuid from json_array_elements_text($1::json))",
                                     {ids.dump()})) {
    const ClassWrites& writes = figures.classWrites.at(*row[0]);
    const std::string& notes = *row[1];
    bool kept = notes == writes.acknowledged ||
                std::find(writes.uncertain.begin(), writes.uncertain.end(), notes) != writes.uncertain.end();
    lost += kept ? 0 : 1;
  }
  std::set<std::string> stored;
  for (const auto& row : backend.sql("select body from public.meetup_messages where body like 't:%'"))
    stored.insert(*row[0]);
  for (const std::string& marker : figures.acknowledgedMessages) lost += stored.contains(marker) ? 0 : 1;
  return lost;
}

// Which owed deliveries never came, and what the recipient's socket and channels went through
// around the write; deliveries that came twice; and changes of writes that were not acknowledged.
void reportDeliveries(const Figures& figures, bool restarted) {
  long missed = 0, twice = 0, unowed = 0;
  std::set<std::string> owedMarkers;
  std::vector<std::string> details;
  const Clock::time_point origin = restarted ? figures.databaseStopped : Clock::time_point{};
  for (const auto& [marker, owed] : figures.owed)
    for (size_t recipient : owed.recipients) {
      if (figures.received.contains({marker, recipient})) continue;
      ++missed;
      if (details.size() >= 12) continue;
      std::string line = "  " + owed.table + " by student " + marker.substr(marker.rfind(':') + 1) + " to student " +
                         std::to_string(recipient);
      if (restarted) {
        char at[64];
        std::snprintf(at, sizeof at, ", written %.2f s after the database stopped", secondsBetween(origin, owed.sent));
        line += at;
      }
      for (const auto& [when, event] : figures.channelEvents[recipient]) {
        char at[48];
        std::snprintf(at, sizeof at, "\n      %+.2f s: ", secondsBetween(owed.sent, when));
        line += at + event;
      }
      details.push_back(line);
    }
  for (const auto& [delivery, count] : figures.received) {
    if (count > 1) ++twice;
    auto owed = figures.owed.find(delivery.first);
    if (owed == figures.owed.end() ||
        std::ranges::find(owed->second.recipients, delivery.second) == owed->second.recipients.end())
      ++unowed;
  }
  // Not owed: a write answered 503 that was stored all the same, or a change to a channel whose
  // join was under way when it was written.
  std::printf("deliveries missed: %ld, received twice: %ld, received though not owed: %ld\n", missed, twice, unowed);
  for (const std::string& line : details) std::printf("%s\n", line.c_str());
}

// The causes the gateway logged for the requests it could not answer, and the times its realtime
// side had too many changes waiting, with how often each came.
void reportGatewayFailures(const Backend& backend) {
  std::map<std::string, long> failures;
  for (const char* name : {"gateway.log", "gateway-2.log"}) {
    std::ifstream log(backend.dataFolder() / name);
    for (std::string line; std::getline(log, line);)
      if (line.find(" failed") != std::string::npos || line.find("dropped") != std::string::npos ||
          line.find("wait to be decided") != std::string::npos || line.ends_with(" 500"))
        ++failures[line.substr(line.find(']') + 1)];
  }
  for (const auto& [failure, count] : failures) std::printf("  gateway, %ld times:%.300s\n", count, failure.c_str());
}

// Students in groups of five: friends with each other, each group with one
// meetup that its first member organised and the other four accepted.
std::vector<Student> seed(Backend& backend, int count) {
  const auto rows = backend.sql(
      "with made as (insert into auth.users (email, email_confirmed_at) "
      "  select 'load' || n || '@example.com', now() from generate_series(1, $1::int) n returning id, email), "
      "numbered as (select id, (regexp_replace(email, '\\D', '', 'g'))::int as n from made), "
      "sessions as (insert into auth.sessions (user_id) select id from numbered returning id, user_id) "
      "select u.id::text, s.id::text from numbered u join sessions s on s.user_id = u.id order by u.n",
      {std::to_string(count)});
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::vector<Student> students;
  for (int index = 0; index < count; ++index) {
    const std::string id = *rows[index][0];
    students.push_back({id,
                        backend.signToken({{"sub", id},
                                           {"role", "authenticated"},
                                           {"aud", "authenticated"},
                                           {"email", "load" + std::to_string(index + 1) + "@example.com"},
                                           {"session_id", *rows[index][1]},
                                           {"is_anonymous", false},
                                           {"iat", now},
                                           {"exp", now + 3600}}),
                        "",
                        {},
                        0});
  }
  for (int first = 0; first + 5 <= count; first += 5) {
    nlohmann::json group = nlohmann::json::array();
    for (int member = first; member < first + 5; ++member) group.push_back(students[member].id);
    const auto meetup = backend.sql(
        "with members as (select value::uuid as id, ordinality from json_array_elements_text($1::json) with "
        "ordinality), "
        "friends as (insert into public.friendships (requester_id, addressee_id, status) "
        "  select a.id, b.id, 'accepted' from members a join members b on a.ordinality < b.ordinality), "
        "meetup as (insert into public.meetups (organizer_id, place, starts_at) "
        "  select id, 'Library', now() + interval '1 day' from members where ordinality = 1 returning id), "
        "invited as (insert into public.meetup_invitees (meetup_id, user_id, status, answered_at) "
        "  select meetup.id, members.id, 'accepted', now() from meetup, members where ordinality > 1) "
        "select id::text from meetup",
        {group.dump()});
    for (int member = first; member < first + 5; ++member) students[member].meetup = *meetup[0][0];
  }
  const auto classes = backend.sql(
      "with made as (insert into public.classes (id, user_id, subject, day, start_time, end_time) "
      "  select gen_random_uuid(), u.id, 'Subject ' || k, 1 + k % 5, make_time(8 + k, 0, 0), make_time(9 + k, 0, 0) "
      "    from auth.users u cross join generate_series(0, 7) k where u.email like 'load%' returning id, user_id) "
      "select user_id::text, json_agg(id)::text from made group by user_id",
      {});
  std::map<std::string, std::vector<std::string>> byUser;
  for (const auto& row : classes) byUser[*row[0]] = nlohmann::json::parse(*row[1]).get<std::vector<std::string>>();
  for (Student& student : students) student.classes = byUser[student.id];
  return students;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 1000, seconds = 60, gateways = 1, writePercent = 10, chatPercent = 5, clientThreads = 4;
  Restart restart;
  std::vector<std::string> gatewayOptions;
  for (int index = 1; index + 1 < argc; index += 2) {
    std::string option = argv[index];
    int value = std::stoi(argv[index + 1]);
    if (option == "--students") count = value;
    else if (option == "--seconds") seconds = value;
    else if (option == "--gateways") gateways = std::clamp(value, 1, 2);
    else if (option == "--write-percent") writePercent = std::clamp(value, 0, 100);
    else if (option == "--processes")
      gatewayOptions.insert(gatewayOptions.end(), {"--processes", std::to_string(std::max(1, value))});
    else if (option == "--parallel-checks")
      gatewayOptions.insert(gatewayOptions.end(), {"--realtime-parallel-checks", std::to_string(value)});
    else if (option == "--database-connections")
      gatewayOptions.insert(gatewayOptions.end(), {"--database-connections", std::to_string(value)});
    else if (option == "--chat-percent") chatPercent = std::clamp(value, 0, 100 - writePercent);
    else if (option == "--restart-database-at") restart.at = std::chrono::seconds(std::max(0, value));
    else if (option == "--down-seconds") restart.down = std::chrono::seconds(std::max(1, value));
    else if (option == "--client-threads") clientThreads = std::max(1, value);
  }
  // Every student holds two connections, all from the one loopback address.
  const std::string connections = std::to_string(std::max(8192, 2 * count + 64));
  gatewayOptions.insert(gatewayOptions.end(),
                        {"--max-connections", connections, "--max-connections-per-address", connections});
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  try {
    Backend backend(gatewayOptions);
    std::vector<Student> students = seed(backend, count);
    std::vector<unsigned short> ports{backend.port()};
    if (gateways == 2) ports.push_back(backend.addGateway());
    for (size_t index = 0; index < students.size(); ++index) students[index].port = ports[index % ports.size()];

    Figures figures = simulate(students, static_cast<size_t>(clientThreads), std::chrono::seconds(seconds),
                               writePercent, chatPercent, restart);
    std::printf("%d students, %d s, %d gateway%s, %d %% writes, %d %% chat, %d client threads\n", count, seconds,
                gateways, gateways == 1 ? "" : "s", writePercent, chatPercent, clientThreads);
    std::printf("requests: %zu, p50 %.1f ms, p99 %.1f ms\n", figures.requests.size(), percentile(figures.requests, 0.5),
                percentile(figures.requests, 0.99));
    std::printf("owed change deliveries: %ld of %ld; all %zu deliveries: p50 %.1f ms, p99 %.1f ms\n",
                figures.owedArrived, figures.expectedDeliveries, figures.deliveries.size(),
                percentile(figures.deliveries, 0.5), percentile(figures.deliveries, 0.99));
    if (figures.unanswered > 0)
      std::printf("requests that lost their connection unanswered (their changes owed to nobody): %ld\n",
                  figures.unanswered);
    for (size_t line = 0; line < std::min<size_t>(12, figures.unansweredRequests.size()); ++line)
      std::printf("%s\n", figures.unansweredRequests[line].c_str());
    if (restart.at.count() > 0) {
      std::printf(
          "database stopped at %ld s for %ld s: %ld answers 503, %ld sockets opened again, %ld joins sent "
          "again\n",
          static_cast<long>(restart.at.count()), static_cast<long>(restart.down.count()), figures.unavailable,
          figures.reconnects, figures.joinsRetried);
      std::printf("acknowledged writes lost: %ld of %zu\n", lostWrites(backend, figures),
                  figures.classWrites.size() + figures.acknowledgedMessages.size());
    }
    std::printf("joins answered: %ld, %ld of them after the warm-up (their students began once answered)\n",
                figures.joinsAnswered, figures.joinsAnsweredLate);
    reportDeliveries(figures, restart.at.count() > 0);
    std::printf("errors: %ld\n", figures.errors);
    for (const auto& [what, detail] : figures.firstErrors) std::printf("  %s: %.200s\n", what.c_str(), detail.c_str());
    reportGatewayFailures(backend);
    std::vector<int> processes{backend.processId()};
    processes.insert(processes.end(), backend.otherProcessIds().begin(), backend.otherProcessIds().end());
    // The processes each gateway started to share its port.
    for (size_t index = 0, first = processes.size(); index < first; ++index) {
      std::ifstream children("/proc/" + std::to_string(processes[index]) + "/task/" + std::to_string(processes[index]) +
                             "/children");
      for (int child; children >> child;) processes.push_back(child);
    }
    for (int process : processes)
      std::printf("gateway %d: resident %.0f MB, peak %.0f MB\n", process, residentMegabytes(process, "VmRSS:"),
                  residentMegabytes(process, "VmHWM:"));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "realtime_load_bench: %s\n", failure.what());
    return 1;
  }
  return 0;
}
