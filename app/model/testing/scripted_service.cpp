/*
 * Test threads script replies and holds while the loopback server's threads run serve, so both
 * sides meet under one mutex. A request is recorded first, then waits if its method and path are
 * held, and only then is its reply looked up. Whatever can end a wait also notifies the condition
 * variable, and each waiting request then checks for itself whether it may go.
 */
#include "app/model/testing/scripted_service.h"

namespace quorvel {

namespace {

// "/a/b?x=1" gives "/a/b". Without a '?' find returns npos, and substr then keeps the whole
// target.
std::string pathOf(const std::string& target) { return target.substr(0, target.find('?')); }

}  // namespace

ScriptedService::ScriptedService() : server([this](LoopbackConnection& connection) { serve(connection); }) {}

ScriptedService::~ScriptedService() {
  const std::lock_guard<std::mutex> guard(lock);
  holds.clear();
  released.notify_all();
}

void ScriptedService::hold(const std::string& method, const std::string& path) {
  const std::lock_guard<std::mutex> guard(lock);
  holds.insert({method, path});
}

void ScriptedService::release(const std::string& method, const std::string& path) {
  const std::lock_guard<std::mutex> guard(lock);
  holds.erase({method, path});
  released.notify_all();
}

// `arrived` holds the next number to give out: after requests 0, 1 and 2 it is 3, so number 2 is
// let go. Wait until `held` counts the request before calling this, as one that has not arrived
// yet has no number.
void ScriptedService::releaseLatest(const std::string& method, const std::string& path) {
  const std::lock_guard<std::mutex> guard(lock);
  letGo.insert({{method, path}, arrived[{method, path}] - 1});
  released.notify_all();
}

int ScriptedService::held(const std::string& method, const std::string& path) const {
  const std::lock_guard<std::mutex> guard(lock);
  const auto found = waiting.find({method, path});
  return found == waiting.end() ? 0 : found->second;
}

void ScriptedService::reply(const std::string& path, std::string body, int status) {
  const std::lock_guard<std::mutex> guard(lock);
  replies.insert_or_assign(path, Reply{status, std::move(body)});
}

void ScriptedService::reply(const std::string& method, const std::string& path, std::string body, int status) {
  const std::lock_guard<std::mutex> guard(lock);
  methodReplies.insert_or_assign({method, path}, Reply{status, std::move(body)});
}

int ScriptedService::countTo(const std::string& method, const std::string& path) const {
  const std::lock_guard<std::mutex> guard(lock);
  int count = 0;
  for (const ReceivedRequest& request : received)
    if (request.method == method && pathOf(request.target) == path) ++count;
  return count;
}

std::vector<std::string> ScriptedService::bodiesTo(const std::string& path) const {
  const std::lock_guard<std::mutex> guard(lock);
  std::vector<std::string> bodies;
  for (const ReceivedRequest& request : received)
    if (pathOf(request.target) == path) bodies.push_back(request.body);
  return bodies;
}

void ScriptedService::serve(LoopbackConnection& connection) {
  // One connection carries the client's requests one after another.
  while (std::optional<ReceivedRequest> request = connection.readRequest()) {
    Reply answer{500, R"({"message":"nothing scripted"})"};
    {
      std::unique_lock<std::mutex> guard(lock);
      // Recorded before any wait, so countTo and bodiesTo already include requests that are still
      // held.
      received.push_back(*request);
      const std::pair<std::string, std::string> key{request->method, pathOf(request->target)};
      if (holds.contains(key)) {
        ++waiting[key];
        const int number = arrived[key]++;
        // The wait gives up the mutex, so tests and other connections go on meanwhile. The
        // condition is needed because notify_all also wakes requests held under other keys.
        released.wait(guard, [&] { return !holds.contains(key) || letGo.contains({key, number}); });
        --waiting[key];
      }
      // Looked up after the wait, so a reply scripted during the hold counts. A reply for the
      // method wins over one for the path alone.
      if (const auto scripted = methodReplies.find(key); scripted != methodReplies.end()) answer = scripted->second;
      else if (const auto byPath = replies.find(key.second); byPath != replies.end()) answer = byPath->second;
    }
    // Sent after the mutex is released, so a slow client blocks nobody else.
    connection.respond(answer.status, answer.body, {{"Content-Type", "application/json"}});
  }
}

}  // namespace quorvel
