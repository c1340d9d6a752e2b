#pragma once
// What the friends and meetups tests against the real gateway share: one backend for
// the suite, the student signed in on the app model through the e-mail code, a second
// student (Bea) who acts through the backend's own calls, and a wait that lets the
// screen catch up with what came back.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "platform/foundation/json.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/text/case_mapping.h"
#include "screens/16-friends/testing/friends_test_support.h"
#include "server/gateway/testing/backend_fixture.h"
#include "stores/onboarding_store.h"

namespace quorvel {

class FriendsBackendTest : public FriendsTest {
protected:
  using Backend = server::testing::Backend;
  using Session = server::testing::Session;

  static void SetUpTestSuite() { backend = new Backend({"--auth-requests-per-minute", "100000"}); }
  static void TearDownTestSuite() {
    delete backend;
    backend = nullptr;
  }

  // A new student signed in on a model talking to the suite's backend, and Bea beside them;
  // both addresses carry one random tag, so the tests of a run never share a student.
  void signInBoth() {
    model = createModel(settingsFor("http://127.0.0.1:" + std::to_string(backend->port()), Backend::publishableKey()));
    const std::string tag = std::to_string(std::random_device{}());
    address = "ada" + tag + "@uni.example";
    runTask(model->auth.sendCode(address));
    runTask(model->auth.verifyCode(backend->latestCodeFor(address), address));
    model->onboarding.setSession(true);
    ASSERT_TRUE(model->isSignedIn());
    user = text::lowercased(*model->auth.userID().get());
    other = backend->signIn("bea" + tag + "@uni.example");
  }

  nlohmann::json rpc(const Session& session, const std::string& name,
                     const nlohmann::json& parameters = nlohmann::json::object()) {
    server::testing::Headers headers = Backend::as(session);
    headers.emplace_back("Content-Type", "application/json");
    const auto reply = backend->client().send("POST", "/rest/v1/rpc/" + name, headers, parameters.dump());
    EXPECT_LT(reply.status, 300u) << reply.body;
    return reply.json();
  }

  // Turns the main queue until the condition holds, then lets the tester draw.
  void waitFor(ViewTester& tester, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (true) {
      tester.settle();
      if (condition()) return;
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << ::testing::PrintToString(tester.shownTexts());
      if (MainQueue::shared().runReady() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  static inline Backend* backend = nullptr;
  std::string address;
  std::string user;
  Session other;
};

}  // namespace quorvel
