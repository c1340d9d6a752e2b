/*
 * Exercises HttpClient against a loopback server whose handler plays the other side: replying,
 * stalling, resetting or sending malformed bytes. Simple cases run the coroutine to its end with
 * runTask. Cases that must act in mid-request start a Task, run the main queue until the handler
 * has flagged the request's arrival, and only then cancel or move the clock. Failures are judged
 * by the kind of the TransportError and in places by its message. Locals that a handler captures
 * by reference are declared before its server, so they outlive it.
 */
#include "platform/http/http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/http/testing/loopback_server.h"
#include "platform/runtime/best_effort.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

// Returns the error instead of letting it escape, so a test can check its kind and text. The
// temporary client lives until the end of the full expression, which covers the whole run of the
// task.
TransportError sendExpectingFailure(HttpRequest request, UploadProgress onProgress = {}) {
  try {
    runTask(HttpClient().send(std::move(request), std::move(onProgress)));
  } catch (const TransportError& error) {
    return error;
  }
  // ADD_FAILURE records the miss and goes on, as a function with a return value needs; the fatal
  // ASSERT macros work only in void functions.
  ADD_FAILURE() << "the request did not fail";
  return TransportError(TransportErrorKind::other, "none");
}

HttpRequest makeRequest(std::string method, std::string url, std::string body = {}) {
  HttpRequest request;
  request.method = std::move(method);
  request.url = std::move(url);
  request.body = std::move(body);
  return request;
}

HttpRequest get(std::string url) { return makeRequest("GET", std::move(url)); }

HttpRequest timingOut(HttpRequest request, double seconds) {
  request.timeoutSeconds = seconds;
  return request;
}

HttpRequest limitedTo(HttpRequest request, std::size_t maximumBytes) {
  request.maximumResponseBytes = maximumBytes;
  return request;
}

struct Outcome {
  std::optional<TransportError> error;
  bool cancellation = false;
  bool finished = false;
};

// The client and the outcome are held by reference, so they must outlive the task. An exception
// other than TransportError skips the last line and leaves finished false.
Awaitable<void> sendRecordingOutcome(HttpClient& client, HttpRequest request, Outcome& outcome) {
  try {
    co_await client.send(std::move(request));
  } catch (const TransportError& failure) {
    outcome.error = failure;
    // Must be asked inside the handler, as current_exception() no longer gives this error once it
    // ends.
    outcome.cancellation = isCancellation(std::current_exception());
  }
  outcome.finished = true;
}

TEST(HttpClientTest, SendsTheRequestAsGivenAndReturnsEveryStatusAsAReply) {
  ReceivedRequest received;
  LoopbackServer server([&](LoopbackConnection& connection) {
    received = *connection.readRequest();
    connection.respond(404, R"({"code":"PGRST205"})", {{"Content-Type", "application/json"}});
  });
  HttpRequest request = makeRequest("PATCH", server.url("/rest/v1/profiles?id=eq.A1&select=*"), "{\"a\":1}");
  request.headers = {{"apikey", "key"}, {"Prefer", "return=minimal"}};

  HttpResponse response = runTask(HttpClient().send(request));

  EXPECT_EQ(received.method, "PATCH");
  EXPECT_EQ(received.target, "/rest/v1/profiles?id=eq.A1&select=*");
  EXPECT_EQ(received.header("apikey"), "key");
  EXPECT_EQ(received.header("prefer"), "return=minimal");
  EXPECT_EQ(received.header("Host"), "127.0.0.1:" + std::to_string(server.port()));
  EXPECT_EQ(received.body, "{\"a\":1}");
  EXPECT_EQ(response.status, 404);
  EXPECT_FALSE(response.isSuccess());
  EXPECT_EQ(response.header("content-type"), "application/json");
  EXPECT_EQ(response.body, R"({"code":"PGRST205"})");
}

TEST(HttpClientTest, LargeBodiesTravelWholeBothWays) {
  // 5 MiB is 80 chunks of 64 KiB, so the extra 17 bytes force a short last one. The pattern
  // repeats every 251 bytes, which doesn't divide the chunk size, so lost or swapped chunks change
  // the data.
  std::string upload(5 * 1024 * 1024 + 17, '\0');
  for (std::size_t index = 0; index < upload.size(); ++index) upload[index] = static_cast<char>(index * 31 % 251);
  const std::string download(upload.rbegin(), upload.rend());
  std::string received;
  LoopbackServer server([&](LoopbackConnection& connection) {
    received = connection.readRequest()->body;
    connection.respond(200, download);
  });

  HttpResponse response = runTask(HttpClient().send(makeRequest("POST", server.url("/upload"), upload)));

  // Compared inside EXPECT_TRUE so that a mismatch doesn't print megabytes of text.
  EXPECT_TRUE(received == upload);
  EXPECT_EQ(response.body.size(), download.size());
  EXPECT_TRUE(response.body == download);
}

TEST(HttpClientTest, ProgressRisesToTheBodyLengthAndReachesItOnce) {
  // This makes 16 full chunks and one of 5 bytes, so 17 reports ending at 1048581.
  const std::string upload(1024 * 1024 + 5, 'x');
  LoopbackServer server([](LoopbackConnection& connection) {
    connection.readRequest();
    connection.respond(200, "");
  });
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;

  runTask(HttpClient().send(makeRequest("POST", server.url("/scan"), upload),
                            [&](std::uint64_t sent, std::uint64_t expected) { reports.emplace_back(sent, expected); }));

  // Fatal, because back() on an empty vector below would be undefined.
  ASSERT_GE(reports.size(), 2u);
  int reachedExpected = 0;
  std::uint64_t previous = 0;
  for (auto [sent, expected] : reports) {
    EXPECT_EQ(expected, upload.size());
    // Strictly greater, so a repeated total fails too.
    EXPECT_GT(sent, previous);
    previous = sent;
    reachedExpected += sent == expected;
  }
  EXPECT_EQ(reachedExpected, 1);
  EXPECT_EQ(reports.back().first, upload.size());
}

TEST(HttpClientTest, AConnectionDroppedBeforeTheLastByteNeverReportsTheWholeBody) {
  // Larger than any loopback socket buffer, so the drop happens while the body is being written.
  const std::string upload(48 * 1024 * 1024, 'x');
  LoopbackServer server([](LoopbackConnection& connection) {
    // Reading just the header leaves the body in flight when the connection is reset.
    connection.readRequestHeader();
    connection.reset();
  });
  bool reachedExpected = false;

  TransportError error =
      sendExpectingFailure(makeRequest("POST", server.url("/scan"), upload),
                           [&](std::uint64_t sent, std::uint64_t expected) { reachedExpected |= sent == expected; });

  EXPECT_FALSE(reachedExpected);
  EXPECT_EQ(error.kind, TransportErrorKind::other) << error.what();
  EXPECT_FALSE(error.systemMessage.empty());
}

TEST(HttpClientTest, ARequestWithoutAReplyInTimeFailsAsTimedOut) {
  // The deadline runs on this clock, so the test gets past 8 seconds without waiting them out.
  ScopedManualClock clock;
  std::atomic<bool> requestArrived = false;
  LoopbackServer server([&](LoopbackConnection& connection) {
    connection.readRequest();
    requestArrived = true;
    connection.waitForClientClose();
  });
  HttpClient client;
  Outcome outcome;
  (void)Task::start(sendRecordingOutcome(client, timingOut(get(server.url("/slow")), 8), outcome));
  // Arrival at the server proves that send has already set its deadline, so the clock can't be
  // moved too early.
  runMainQueueUntil([&] { return requestArrived.load(); });
  clock->advance(7.9);
  MainQueue::shared().runReady();
  EXPECT_FALSE(outcome.finished);
  // 7.9 + 0.2 is 8.1, just past the limit of 8; the first step shows that the deadline doesn't
  // fire early.
  clock->advance(0.2);
  runMainQueueUntil([&] { return outcome.finished; });

  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->kind, TransportErrorKind::timedOut);
}

TEST(HttpClientTest, CancellingTheTaskCancelsTheRequest) {
  std::atomic<bool> requestArrived = false;
  std::atomic<bool> clientClosed = false;
  LoopbackServer server([&](LoopbackConnection& connection) {
    connection.readRequest();
    requestArrived = true;
    connection.waitForClientClose();
    clientClosed = true;
  });
  HttpClient client;
  Outcome outcome;
  Task task = Task::start(sendRecordingOutcome(client, get(server.url("/slow")), outcome));
  runMainQueueUntil([&] { return requestArrived.load(); });
  task.cancel();
  // Waiting for clientClosed as well shows that cancelling closes the connection and doesn't
  // merely end the coroutine.
  runMainQueueUntil([&] { return outcome.finished && clientClosed; });

  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->kind, TransportErrorKind::cancelled);
  EXPECT_TRUE(outcome.cancellation) << "the one cancellation test knows the client's cancelled error";
}

// wentOn turns true only if bestEffort returns normally; an exception leaves the coroutine before
// that line.
Awaitable<void> sendBestEffort(HttpClient& client, HttpRequest request, bool& wentOn) {
  co_await bestEffort(client.send(std::move(request)));
  wentOn = true;
}

TEST(HttpClientTest, ABestEffortRequestPassesItsCancellationOnButNotItsFailure) {
  std::atomic<bool> requestArrived = false;
  LoopbackServer stalling([&](LoopbackConnection& connection) {
    connection.readRequest();
    requestArrived = true;
    connection.waitForClientClose();
  });
  LoopbackServer resetting([](LoopbackConnection& connection) {
    connection.readRequest();
    connection.reset();
  });
  HttpClient client;
  bool wentOn = false;
  std::exception_ptr error;
  bool finished = false;
  Task task = Task::start(sendBestEffort(client, get(stalling.url("/slow")), wentOn), [&](std::exception_ptr failure) {
    error = failure;
    finished = true;
  });
  runMainQueueUntil([&] { return requestArrived.load(); });
  task.cancel();
  runMainQueueUntil([&] { return finished; });
  EXPECT_TRUE(isCancellation(error));
  EXPECT_FALSE(wentOn);

  // wentOn is still false from the cancelled run, so a true afterwards can come only from this
  // one. It also shows the same client serving again after a cancellation.
  runTask(sendBestEffort(client, get(resetting.url("/lost")), wentOn));
  EXPECT_TRUE(wentOn) << "a lost connection is done without";
}

struct FaultCase {
  const char* name;
  LoopbackServer::Handler serve;
  TransportErrorKind expected;
};

TEST(HttpClientTest, FaultsOfTheServerMapToTheirKinds) {
  const std::vector<FaultCase> cases = {
      {"a reply that is not HTTP",
       [](LoopbackConnection& connection) {
         connection.readRequest();
         connection.writeRaw("SSH-2.0-OpenSSH_9.2\r\n\r\n");
       },
       TransportErrorKind::badServerResponse},
      {"a malformed status line",
       [](LoopbackConnection& connection) {
         connection.readRequest();
         connection.writeRaw("HTTP/1.1 abc OK\r\n\r\n");
       },
       TransportErrorKind::badServerResponse},
      {"closed without a reply", [](LoopbackConnection& connection) { connection.readRequest(); },
       TransportErrorKind::other},
      {"a body cut short",
       [](LoopbackConnection& connection) {
         // Promises 100 bytes and sends 8, then the handler returns with the body unfinished.
         connection.readRequest();
         connection.writeRaw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"half\":");
       },
       TransportErrorKind::other},
  };
  for (const FaultCase& fault : cases) {
    LoopbackServer server(fault.serve);
    TransportError error = sendExpectingFailure(get(server.url("/")));
    EXPECT_EQ(error.kind, fault.expected) << fault.name << ": " << error.what();
  }
}

TEST(HttpClientTest, AReplyLargerThanTheLimitIsRefused) {
  LoopbackServer server([](LoopbackConnection& connection) {
    connection.readRequest();
    // One byte over the limit of 4095 set below, to pin the boundary.
    connection.respond(200, std::string(4096, 'a'));
  });
  TransportError error = sendExpectingFailure(limitedTo(get(server.url("/")), 4095));
  EXPECT_EQ(error.kind, TransportErrorKind::other);
  EXPECT_NE(error.systemMessage.find("larger than 4095 bytes"), std::string::npos) << error.systemMessage;
}

TEST(HttpClientTest, AClosedPortCannotBeConnectedTo) {
  std::string url;
  {
    // The server's scope ends before the request is sent, leaving the URL of a port that no longer
    // listens.
    LoopbackServer stopped([](LoopbackConnection&) {});
    url = stopped.url("/");
  }
  TransportError error = sendExpectingFailure(get(url));
  EXPECT_EQ(error.kind, TransportErrorKind::cannotConnect) << error.what();
}

TEST(HttpClientTest, TextsThatAreNotHttpUrlsFailBeforeConnecting) {
  for (const char* url : {"", "not a url", "ftp://127.0.0.1/file", "http:///path"}) {
    TransportError error = sendExpectingFailure(get(url));
    EXPECT_EQ(error.kind, TransportErrorKind::other) << url;
  }
}

}  // namespace
}  // namespace quorvel
