/*
 * Runs the client against loopback servers whose handlers script the other side of each
 * conversation. `talk` covers the exchanges that should succeed and returns what was received,
 * while `connectAndReceive` stores a failure in an `Outcome` for the test to examine. Atomic flags
 * tell a test how far the server's handler has got, and `runMainQueueUntil` waits on them before
 * the next step, so the order of events does not rest on sleeps.
 */
#include "platform/websocket/websocket_connection.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/http/testing/loopback_server.h"
#include "platform/http/testing/test_certificate.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

// Echoes each text back in brackets until the client closes; "bye" makes the server close.
LoopbackServer::Handler bracketEcho(ReceivedRequest& upgrade, std::atomic<bool>& clientClosed) {
  // The lambda refers to the caller's variables, so each test declares them before the server,
  // which is then destroyed first.
  return [&](LoopbackConnection& connection) {
    upgrade = connection.acceptWebSocket();
    while (auto text = connection.readText()) {
      if (*text == "bye") {
        connection.closeWebSocket();
        return;
      }
      connection.sendText("[" + *text + "]");
    }
    // Reached only when `readText` yields nothing; the "bye" path returns earlier and leaves the
    // flag false.
    clientClosed = true;
  };
}

// `replies` holds one entry per message sent, empty where the connection had closed instead of
// answering.
struct Conversation {
  std::vector<std::optional<std::string>> replies;
  bool stillOpen = true;
};

// With `stayOpen` the client never calls `close`, so `stillOpen` shows what the server's close did
// by itself.
enum class AtTheEnd { close, stayOpen };

Awaitable<Conversation> talk(std::string url, std::vector<std::string> messages, AtTheEnd end) {
  // Built before the first await: g++ 12 destroys the temporaries of a co_await expression twice.
  std::vector<HttpHeader> headers;
  headers.push_back({"apikey", "publishable"});
  auto socket = co_await WebSocketConnection::connect(url, headers, 10);
  Conversation conversation;
  for (const std::string& message : messages) {
    co_await socket->sendText(message);
    // One receive follows each send, so replies line up with messages by index.
    conversation.replies.push_back(co_await socket->receiveText());
  }
  if (end == AtTheEnd::close) co_await socket->close();
  conversation.stillOpen = socket->isOpen();
  co_return conversation;
}

TEST(WebSocketConnectionTest, TextsGoBothWaysWithTheHeadersAndTargetOfTheUrl) {
  ReceivedRequest upgrade;
  std::atomic<bool> clientClosed = false;
  LoopbackServer server(bracketEcho(upgrade, clientClosed));

  Conversation conversation = runTask(talk(server.url("/realtime/v1/websocket?apikey=k&vsn=1.0.0", "ws"),
                                           std::vector<std::string>{"one", "{\"two\":2}"}, AtTheEnd::close));

  EXPECT_EQ(upgrade.target, "/realtime/v1/websocket?apikey=k&vsn=1.0.0");
  EXPECT_EQ(upgrade.header("apikey"), "publishable");
  ASSERT_EQ(conversation.replies.size(), 2u);
  EXPECT_EQ(conversation.replies[0], "[one]");
  EXPECT_EQ(conversation.replies[1], "[{\"two\":2}]");
  EXPECT_FALSE(conversation.stillOpen);
  // The client's close has returned by now, but the server's handler may not have seen it yet.
  runMainQueueUntil([&] { return clientClosed.load(); });
}

TEST(WebSocketConnectionTest, AfterTheServerClosesNothingMoreIsReceived) {
  ReceivedRequest upgrade;
  std::atomic<bool> clientClosed = false;
  LoopbackServer server(bracketEcho(upgrade, clientClosed));

  Conversation conversation =
      runTask(talk(server.url("/", "ws"), std::vector<std::string>{"hello", "bye"}, AtTheEnd::stayOpen));

  ASSERT_EQ(conversation.replies.size(), 2u);
  EXPECT_EQ(conversation.replies[0], "[hello]");
  // "bye" gets no bracketed echo: the server closes, the pending receive returns none, and that
  // same receive clears the client's open flag.
  EXPECT_EQ(conversation.replies[1], std::nullopt);
  EXPECT_FALSE(conversation.stillOpen);
}

TEST(WebSocketConnectionTest, SecureConnectionsVerifyTheCertificate) {
  const TestCertificate certificate = TestCertificate::generate();
  ReceivedRequest upgrade;
  std::atomic<bool> clientClosed = false;
  LoopbackServer server(bracketEcho(upgrade, clientClosed), &certificate);
  {
    // The client builds a new TLS context for each connection, so each of the two blocks is judged
    // by the trust in force when it connects.
    TrustedCertificateScope trust(certificate);
    // Larger than a TLS record, so that a frame goes out in several writes.
    const std::string large(100 * 1024 + 3, 's');
    Conversation conversation =
        runTask(talk(server.url("/socket", "wss"), std::vector<std::string>{"secure", large}, AtTheEnd::close));
    ASSERT_EQ(conversation.replies.size(), 2u);
    EXPECT_EQ(conversation.replies[0], "[secure]");
    // The text is 102403 bytes and its echo 102405. A TLS record carries at most 16384 bytes, and
    // six of them hold only 98304, so each direction needs at least seven.
    EXPECT_EQ(conversation.replies[1], "[" + large + "]");
    EXPECT_FALSE(conversation.stillOpen);
    runMainQueueUntil([&] { return clientClosed.load(); });
  }
  {
    // Trusts a different generated certificate from the one the server presents, so connecting
    // must fail before "secure" is ever sent.
    TrustedCertificateScope trustAnother(TestCertificate::generate());
    EXPECT_THROW(runTask(talk(server.url("/socket", "wss"), std::vector<std::string>{"secure"}, AtTheEnd::close)),
                 TransportError);
  }
}

// Filled in through a reference by the running coroutine, so it has to outlive the task.
struct Outcome {
  std::optional<TransportError> error;
  bool cancellation = false;
  bool finished = false;
};

Awaitable<void> connectAndReceive(std::string url, double timeoutSeconds, Outcome& outcome) {
  try {
    auto socket = co_await WebSocketConnection::connect(url, {}, timeoutSeconds);
    co_await socket->receiveText();
  } catch (const TransportError& error) {
    outcome.error = error;
    // `std::current_exception` gives the caught error only while the handler is running.
    outcome.cancellation = isCancellation(std::current_exception());
  }
  // Set after success and after a caught `TransportError` alike, so waiting on it cannot tell the
  // two apart; `error` does.
  outcome.finished = true;
}

TEST(WebSocketConnectionTest, AHandshakeThatNeverCompletesTimesOut) {
  // Installed before the task starts, because `connect` schedules its deadline on the shared
  // clock.
  ScopedManualClock clock;
  std::atomic<bool> connected = false;
  LoopbackServer server([&](LoopbackConnection& connection) {
    connected = true;
    connection.waitForClientClose();
  });
  Outcome outcome;
  (void)Task::start(connectAndReceive(server.url("/", "ws"), 5, outcome));
  // Once the server has the connection, the client's deadline is scheduled and its channel exists,
  // so the callback has a transport to close. Advancing by 5 then meets the timeout of 5 seconds
  // exactly.
  runMainQueueUntil([&] { return connected.load(); });
  clock->advance(5);
  runMainQueueUntil([&] { return outcome.finished; });
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->kind, TransportErrorKind::timedOut);
}

TEST(WebSocketConnectionTest, CancellingTheTaskEndsAPendingReceive) {
  std::atomic<bool> accepted = false;
  LoopbackServer server([&](LoopbackConnection& connection) {
    connection.acceptWebSocket();
    accepted = true;
    // Holds the connection open without sending anything, so the client's receive has nothing to
    // return until the task is cancelled.
    connection.readText();
  });
  Outcome outcome;
  Task task = Task::start(connectAndReceive(server.url("/", "ws"), 10, outcome));
  runMainQueueUntil([&] { return accepted.load(); });
  task.cancel();
  runMainQueueUntil([&] { return task.isFinished(); });
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->kind, TransportErrorKind::cancelled);
  EXPECT_TRUE(outcome.cancellation) << "the one cancellation test knows the connection's cancelled error";
}

TEST(WebSocketConnectionTest, AServerThatIsNotAWebSocketIsAnError) {
  LoopbackServer plainHttp([](LoopbackConnection& connection) {
    if (connection.readRequest()) connection.respond(200, "hello");
  });
  std::string stoppedUrl;
  {
    // The server lives just long enough to give out a URL; after the block nothing listens there
    // and the connection is refused.
    LoopbackServer stopped([](LoopbackConnection&) {});
    stoppedUrl = stopped.url("/", "ws");
  }
  // The first server answers the upgrade with a plain 200, and an empty kind accepts whichever
  // error that maps to. The last URL reaches a running server but has the scheme `http`, while
  // `connect` accepts only `ws` and `wss`.
  const std::vector<std::pair<std::string, std::optional<TransportErrorKind>>> cases = {
      {plainHttp.url("/", "ws"), std::nullopt},
      {stoppedUrl, TransportErrorKind::cannotConnect},
      {plainHttp.url("/", "http"), TransportErrorKind::other},
  };
  for (const auto& [url, kind] : cases) {
    Outcome outcome;
    runTask(connectAndReceive(url, 10, outcome));
    ASSERT_TRUE(outcome.error) << url;
    if (kind) {
      EXPECT_EQ(outcome.error->kind, *kind) << url;
    }
    EXPECT_FALSE(outcome.error->systemMessage.empty());
  }
}

}  // namespace
}  // namespace quorvel
