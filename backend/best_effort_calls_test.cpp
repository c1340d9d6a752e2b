// The calls whose failure the app does without: a failing service changes nothing for
// the caller, but cancelling the task that waits for one still ends that task, and
// sign-out forgets the session on this device either way.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "backend/auth_session.h"
#include "backend/backend_client.h"
#include "backend/row_fields.h"
#include "backend/testing/backend_test_environment.h"
#include "platform/http/testing/loopback_server.h"
#include "platform/image/test_bitmap.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

// `stall` holds the request open so that a cancellation meets the call while it waits; `fail`
// gives it an error that it has to absorb.
enum class TargetAnswer { stall, fail };

// Answers every request with an empty success, except those of `target` (method and
// path), which it either leaves waiting until the client goes or fails with a 500.
LoopbackServer::Handler serving(std::string target, TargetAnswer answer, std::atomic<int>& reached) {
  // `reached` is captured by reference, so it has to outlive the server. Both tests declare it
  // before the server, and it is therefore destroyed after it.
  return [target, answer, &reached](LoopbackConnection& connection) {
    while (const std::optional<ReceivedRequest> request = connection.readRequest()) {
      // Targets name the path alone, so the query is cut off before comparing. Without a "?" find
      // gives npos and substr keeps the whole text.
      const std::string path = request->target.substr(0, request->target.find('?'));
      if (request->method + " " + path != target) {
        connection.respond(200, request->method == "GET" ? "[]" : "{}", {{"Content-Type", "application/json"}});
        continue;
      }
      // Counted before any answer, so the cancelling test can tell that the request has arrived
      // while it is still unanswered.
      ++reached;
      if (answer == TargetAnswer::fail) {
        connection.respond(500, R"({"message":"the service failed"})", {{"Content-Type", "application/json"}});
        continue;
      }
      connection.waitForClientClose();
      return;
    }
  };
}

// One row of the table: `target` is the request that is made to stall or fail, `start` begins the
// call on a signed-in service, and `what` labels a failed expectation.
struct Call {
  const char* what;
  std::string target;
  std::function<Awaitable<void>(AuthService&)> start;
};

// Drops the value so that the call fits the void result of `Call::start`. An exception still
// passes through the co_await, so a cancellation stays visible to the test.
Awaitable<void> ignoringTheValue(Awaitable<std::optional<std::map<std::string, bool>>> work) {
  co_await std::move(work);
}

const std::string user = "5F0C6F1E-2B1A-4C3D-9E8F-0A1B2C3D4E5F";

// Other requests of a call succeed: when the old back photo is removed, the upload of the front
// photo and the write of the row get a 200.
std::vector<Call> bestEffortCalls() {
  return {
      {"fetching the push preferences", "GET /rest/v1/profiles",
       [](AuthService& auth) { return ignoringTheValue(auth.fetchPushPrefs()); }},
      {"setting a push preference", "POST /rest/v1/rpc/set_push_pref",
       [](AuthService& auth) { return auth.setPushPref("chat", false); }},
      {"unregistering the device", "POST /rest/v1/rpc/unregister_device",
       [](AuthService& auth) { return auth.unregisterDevice("00ff00ff00ff00ff"); }},
      {"removing the old back photo of a card", "DELETE /storage/v1/object/cards",
       [](AuthService& auth) {
         // The null back photo is what sends uploadCard into its removing branch.
         return auth.uploadCard(Image::decode(testing::patternBitmap(32, 20)), nullptr, CardDetails{});
       }},
      {"removing the photos of a deleted card", "DELETE /storage/v1/object/cards",
       [](AuthService& auth) { return auth.deleteCard(); }},
      {"signing out", "POST /auth/v1/logout", [](AuthService& auth) { return auth.signOut(); }},
  };
}

struct BestEffortCalls : BackendTest {
  // A stored session far from expiry, so no refresh is attempted.
  std::unique_ptr<AuthService> signedIn(const LoopbackServer& server) {
    keychain::save(sessionItem, encodeAuthSession({"access", "refresh", 4e9, {lowercased(user), {}}}));
    return std::make_unique<AuthService>(configurationFor(server.url(""), "key"));
  }
};

TEST_F(BestEffortCalls, CancellingTheTaskEndsItWithACancellation) {
  for (const Call& call : bestEffortCalls()) {
    std::atomic<int> reached = 0;
    LoopbackServer server(serving(call.target, TargetAnswer::stall, reached));
    auto auth = signedIn(server);
    std::exception_ptr error;
    bool finished = false;
    Task task = Task::start(call.start(*auth), [&](std::exception_ptr failure) {
      error = failure;
      finished = true;
    });
    // Cancelling before the request arrives could end the task ahead of the best-effort step, and
    // the test would prove nothing about it.
    runMainQueueUntil([&] { return reached > 0; });
    task.cancel();
    runMainQueueUntil([&] { return finished; });
    // Had the call swallowed the cancellation like an ordinary failure, it would have finished
    // without an error.
    EXPECT_TRUE(isCancellation(error)) << call.what;
    if (call.target == "POST /auth/v1/logout") {
      EXPECT_EQ(auth->userID().get(), std::nullopt) << call.what;
      EXPECT_FALSE(auth->client().auth().currentSession()) << call.what;
    }
  }
}

TEST_F(BestEffortCalls, AFailingServiceChangesNothingForTheCaller) {
  for (const Call& call : bestEffortCalls()) {
    std::atomic<int> reached = 0;
    LoopbackServer server(serving(call.target, TargetAnswer::fail, reached));
    auto auth = signedIn(server);
    EXPECT_NO_THROW(runTask(call.start(*auth))) << call.what;
    // Exactly one: the failure was really delivered, and the call did not try again.
    EXPECT_EQ(reached, 1) << call.what;
  }
}

}  // namespace
}  // namespace quorvel
