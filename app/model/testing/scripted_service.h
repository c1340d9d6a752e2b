#pragma once
// A backend service for the app model's unit tests that answers each path with the
// reply the test scripted ("/rest/v1/rpc/list_friends" gives this JSON) and remembers
// every request, so a test can give the model replies the real service never sends
// (unknown status words, missing keys) and read exactly what the model sent. A path
// without a script is answered 500. Listens on 127.0.0.1 and stops with the object.
//
//   ScriptedService service;
//   service.reply("/rest/v1/rpc/request_friend_by_code", R"({"status":"sent","name":"Ana"})");
//   std::shared_ptr<AppModel> model = signedInModel(service);
//   service.bodiesTo("/rest/v1/rpc/request_friend_by_code");   // {"p_code":"..."}

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/http/testing/loopback_server.h"

namespace quorvel {

class ScriptedService {
public:
  ScriptedService();
  // Lets every held read go first, so the server's threads can end.
  ~ScriptedService();
  ScriptedService(const ScriptedService&) = delete;
  ScriptedService& operator=(const ScriptedService&) = delete;

  // Every later request to `path` (the target without its query) gets this reply.
  void reply(const std::string& path, std::string body, int status = 200);
  // Requests of `method` to `path` get this reply instead (a refused write beside a read that works).
  void reply(const std::string& method, const std::string& path, std::string body, int status);
  // The bodies of the requests to `path` so far, in the order they came.
  std::vector<std::string> bodiesTo(const std::string& path) const;
  int countTo(const std::string& path) const { return static_cast<int>(bodiesTo(path).size()); }
  int countTo(const std::string& method, const std::string& path) const;
  // Requests of `method` to `path` wait from now on until `release`, and then get the
  // reply scripted at that moment: a read whose answer was ready before a write came
  // in, or a sign-out whose round trip takes long.
  void hold(const std::string& method, const std::string& path);
  void release(const std::string& method, const std::string& path);
  // Lets only the request that came last of those waiting go, the others still held:
  // a newer read whose reply overtakes an older one's.
  void releaseLatest(const std::string& method, const std::string& path);
  // Requests of `method` to `path` waiting now.
  int held(const std::string& method, const std::string& path) const;
  std::string url() const { return server.url(""); }

private:
  struct Reply {
    int status = 200;
    std::string body;
  };
  void serve(LoopbackConnection& connection);

  mutable std::mutex lock;
  std::map<std::string, Reply> replies;
  std::map<std::pair<std::string, std::string>, Reply> methodReplies;
  std::vector<ReceivedRequest> received;
  // Method and path of what is held, and how many requests wait for each.
  std::set<std::pair<std::string, std::string>> holds;
  std::map<std::pair<std::string, std::string>, int> waiting;
  // Held requests are numbered as they come; those let go on their own, by number.
  std::map<std::pair<std::string, std::string>, int> arrived;
  std::set<std::pair<std::pair<std::string, std::string>, int>> letGo;
  std::condition_variable released;
  // Last, so that it stops before what its threads use goes.
  LoopbackServer server;
};

}  // namespace quorvel
