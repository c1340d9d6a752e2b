// The page server under attack from other users of the machine and from a page that
// misbehaves: connections without the token, descriptors run out, a page that never
// reads its frames, floods of refused messages, and framing by another site; and the
// pictures and files it serves, encoded and read without holding up the main queue.
#include "platform/ui/host/web_host.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image/test_bitmap.h"
#include "platform/observation/observed.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

// One connection as a neighbour's program (or a page) would open it, on plain sockets.
class RawClient {
public:
  // `receiveBuffer` above 0 makes the socket's receive buffer that small, so a client that
  // never reads pushes back on the host soon.
  explicit RawClient(std::uint16_t port, int receiveBuffer = 0) {
    descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The size is set before connecting because TCP settles its window scaling during the
    // handshake.
    if (receiveBuffer > 0) ::setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The socket still blocks here, so the result is final. The kernel completes a loopback
    // handshake from the listener's backlog, so this returns although the host, which runs on this
    // same thread, has not accepted yet.
    connected = ::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
  }
  ~RawClient() { ::close(descriptor); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  // The outcome of the constructor's connect; a later close by the host does not change it.
  bool isConnected() const { return connected; }

  // Sends all the bytes, however few the socket takes at a time. An error other than a full buffer
  // drops the rest silently, as when the host has already closed; MSG_NOSIGNAL keeps that case
  // from killing the test process with SIGPIPE.
  void send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent < 0) {
        if (errno != EAGAIN) return;
        // The host reads on the main queue, which this thread has to run; waiting without running
        // it would leave the buffer full forever.
        MainQueue::shared().runReady();
        continue;
      }
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
  }

  // Takes what has arrived; true once the host closed its end.
  bool readAvailable() {
    char buffer[64 * 1024];
    for (;;) {
      const ssize_t count = ::recv(descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
      if (count > 0) {
        received.append(buffer, static_cast<std::size_t>(count));
        continue;
      }
      // Zero is an orderly close, and an error such as a reset counts as closed too. Having
      // nothing to read for now leaves the flag as it was.
      if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) closedByHost = true;
      return closedByHost;
    }
  }

  // Whether the host closed its end, without reading what waits.
  bool isClosedByHost() {
    char byte;
    // Peeking leaves the byte in place, so the check can be repeated. While unread bytes wait the
    // count is 1 and the answer is false, even if the host has closed behind them.
    const ssize_t count = ::recv(descriptor, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
  }

  // The raw bytes since the start or the last clear: the HTTP head and, on a page connection, the
  // WebSocket frames after it.
  std::string received;
  bool closedByHost = false;

private:
  int descriptor = -1;
  bool connected = false;
};

// Asks the host to close after answering, since answerTo takes the close as the end of the answer.
std::string getRequest(std::uint16_t port, std::string_view target) {
  return "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
         "\r\nConnection: close\r\n\r\n";
}

// A client's WebSocket text message: masked, as the protocol asks of clients.
std::string maskedTextMessage(std::string_view text) {
  // The final-frame bit plus opcode 1, text: the whole message travels in one frame.
  std::string frame = "\x81";
  // A length below 126 fits in the second byte beside the mask bit: 41 bytes give 0xA9. A longer
  // one puts 126 there and the length in two bytes, high byte first: 300 gives 0xFE 0x01 0x2C. The
  // text must therefore stay within 65535 bytes.
  if (text.size() < 126) {
    frame += static_cast<char>(0x80 | text.size());
  } else {
    frame += static_cast<char>(0x80 | 126);
    frame += static_cast<char>(text.size() >> 8);
    frame += static_cast<char>(text.size() & 0xFF);
  }
  // The key travels in the frame and the receiver applies the same XOR to undo it, so a fixed key
  // works and keeps the frames repeatable: 'n', 0x6E, goes out as 0x7F.
  const char mask[4] = {0x11, 0x22, 0x33, 0x44};
  frame.append(mask, 4);
  for (std::size_t index = 0; index < text.size(); ++index) frame += static_cast<char>(text[index] ^ mask[index % 4]);
  return frame;
}

// Host and clients share the test's thread, so the host makes progress only while a test runs the
// main queue. Tests therefore wait with runMainQueueUntil on something the client or the log can
// show.
class WebHostTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    webRoot = std::filesystem::temp_directory_path() / ("quorvel-web-host-" + std::to_string(::getpid()));
    std::filesystem::create_directories(webRoot);
    // Written before the host starts, because the page's files are read then and later served from
    // memory.
    std::ofstream(webRoot / "index.html") << "<!doctype html><title>page</title>";
    Log::setSink([this](LogLevel, std::string_view, std::string_view message) { lines.emplace_back(message); });
    // Reading counter in the body is what makes a later counter.set produce a new frame. padding
    // is a plain string that notifies nobody, so a test sets it before opening its page.
    host = std::make_unique<WebHost>(
        [this](ViewContext&) { return views::Text(std::to_string(counter.get()) + padding); },
        WebHostSettings{.webRoot = webRoot.string(), .token = "0123456789abcdef0123456789abcdef"});
    host->start();
  }

  // The order matters: connections close first, then the host goes, then the queue is drained
  // while the members that leftover work may use still exist. The log sink captures this fixture,
  // so it is removed after the last work that could log and before the fixture dies.
  void TearDown() override {
    clients.clear();
    host.reset();
    while (MainQueue::shared().runReady() != 0) {
    }
    Log::setSink({});
    std::filesystem::remove_all(webRoot);
  }

  // The reference stays valid as more clients are added, because the vector moves the pointers and
  // not the clients.
  RawClient& connect(int receiveBuffer = 0) {
    clients.push_back(std::make_unique<RawClient>(host->port(), receiveBuffer));
    return *clients.back();
  }

  // Sends `request` on a new connection and waits for the whole answer.
  std::string answerTo(const std::string& request) {
    RawClient& client = connect();
    client.send(request);
    // Ends at the blank line after the head, or at a close that comes sooner.
    runMainQueueUntil([&] { return client.readAvailable() || client.received.find("\r\n\r\n") != std::string::npos; });
    // The body is complete once the host closes, so the request has to ask for that with
    // "Connection: close".
    runMainQueueUntil([&] { return client.readAvailable(); });
    return client.received;
  }

  // A page connection that has reported its device, so frames flow to it; `addressQuery`
  // follows "ws" in the address.
  RawClient& openPage(int receiveBuffer = 0, std::string_view addressQuery = "") {
    RawClient& page = connect(receiveBuffer);
    const std::string port = std::to_string(host->port());
    // Host and Origin both name this host's own port, as the upgrade requires. The key is a
    // constant, since the tests check the 101 status and not the accept value derived from it.
    page.send("GET /" + host->token() + "/ws" + std::string(addressQuery) + " HTTP/1.1\r\nHost: 127.0.0.1:" + port +
              "\r\nOrigin: http://127.0.0.1:" + port +
              "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
              "Sec-WebSocket-Version: 13\r\n\r\n");
    runMainQueueUntil([&] { return page.readAvailable() || page.received.find("\r\n\r\n") != std::string::npos; });
    EXPECT_TRUE(page.received.starts_with("HTTP/1.1 101")) << page.received;
    // Skips the four bytes of the blank line; whatever arrives beyond this position belongs to
    // WebSocket frames.
    const std::size_t upgradeEnd = page.received.find("\r\n\r\n") + 4;
    // With a query the device report is already in the address, so no message is sent.
    if (addressQuery.empty()) page.send(maskedTextMessage(R"({"type":"device","seq":1,"w":390,"h":844})"));
    // The first frame has begun to arrive.
    runMainQueueUntil([&] { return page.readAvailable() || page.received.size() > upgradeEnd; });
    return page;
  }

  // Counts lines, not occurrences: a line holding the text twice counts once.
  std::size_t linesContaining(std::string_view text) const {
    return static_cast<std::size_t>(
        std::ranges::count_if(lines, [&](const std::string& line) { return line.find(text) != std::string::npos; }));
  }

  // Time moves when a test calls advance, so deadlines pass without waiting. Declared first, the
  // clock is destroyed last, after the host.
  ScopedManualClock clock;
  std::filesystem::path webRoot;
  std::vector<std::string> lines;
  Observed<int> counter{0};
  std::string padding;
  std::unique_ptr<WebHost> host;
  std::vector<std::unique_ptr<RawClient>> clients;
};

TEST_F(WebHostTest, ConnectionsWithoutTheTokenAreCappedAndTimedOutWhileTheStudentsPageStillGetsIn) {
  std::vector<RawClient*> strangers;
  // These clients connect and send nothing, so the host has no token to judge them by.
  for (int index = 0; index < 100; ++index) strangers.push_back(&connect());
  const auto stillOpen = [&] {
    return std::ranges::count_if(strangers, [](RawClient* stranger) { return !stranger->isClosedByHost(); });
  };
  // The newest push the oldest out: of a hundred idle connections sixteen are held.
  runMainQueueUntil([&] { return stillOpen() == 16 && MainQueue::shared().runReady() == 0; });

  const std::string answer = answerTo(getRequest(host->port(), "/" + host->token() + "/"));
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;

  // Takes the idle connections past their deadline; none may be left after it.
  clock->advance(5);
  runMainQueueUntil([&] { return stillOpen() == 0; });
}

TEST_F(WebHostTest, WithNoDescriptorLeftTheListenerRestsInsteadOfSpinningAndTakesTheConnectionLater) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' own checks need descriptors while none is left; the default build runs this";
#endif
  // Connected while descriptors remain, since the client needs one itself. The main queue has not
  // run yet, so the connection waits in the listener's backlog.
  RawClient& waiting = connect();
  ASSERT_TRUE(waiting.isConnected());
  rlimit original{};
  ::getrlimit(RLIMIT_NOFILE, &original);
  std::vector<int> filler;
  {
    // The kernel hands out the lowest free number, so this finds the first one unused.
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    rlimit scarce = original;
    // The limit is one above the highest number allowed: a probe of 23 gives 24, leaving 23 as the
    // single free descriptor for the loop below to take.
    scarce.rlim_cur = static_cast<rlim_t>(probe) + 1;
    ::close(probe);
    ::setrlimit(RLIMIT_NOFILE, &scarce);
    for (int descriptor; (descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) filler.push_back(descriptor);
  }
  const auto failures = [&] { return linesContaining("could not take a connection"); };
  // Waiting for an idle queue as well proves the rest: a listener that retried at once would keep
  // producing work, and more failures than the one expected next.
  runMainQueueUntil([&] { return failures() > 0 && MainQueue::shared().runReady() == 0; });
  EXPECT_EQ(failures(), 1u);

  for (const int descriptor : filler) ::close(descriptor);
  ::setrlimit(RLIMIT_NOFILE, &original);
  // Descriptors are released before the clock moves, so the listener's next try can succeed.
  clock->advance(0.25);
  waiting.send(getRequest(host->port(), "/" + host->token() + "/"));
  runMainQueueUntil([&] { return waiting.readAvailable(); });
  EXPECT_TRUE(waiting.received.starts_with("HTTP/1.1 200")) << waiting.received;
}

TEST_F(WebHostTest, APageThatNeverReadsIsClosedInsteadOfHavingItsFramesQueuedWithoutBound) {
  // Makes each frame at least 256 KiB, so a few unread ones overfill the small receive buffer and
  // back up in the host.
  padding.assign(256 * 1024, 'x');
  openPage(4096);
  // A hundred megabytes of frames at most; the host gives up on the page long before.
  for (int change = 1; change <= 400 && host->hasConnectedPage(); ++change) {
    counter.set(change);
    // Lets the host finish with one change before the next is made.
    runMainQueueUntil([] { return MainQueue::shared().runReady() == 0; });
  }
  // The loop also ends after 400 changes; this tells a closed connection from a spent count.
  EXPECT_FALSE(host->hasConnectedPage());
  EXPECT_EQ(linesContaining("unread; its connection is closed"), 1u);
}

TEST_F(WebHostTest, AFloodOfRefusedPageMessagesWritesABoundedNumberOfLogLines) {
  RawClient& page = openPage();
  runMainQueueUntil([] { return MainQueue::shared().runReady() == 0; });
  // Clearing what setup received and logged lets the wait below take any new byte as the ping's
  // answer, and the counts start from zero.
  page.readAvailable();
  page.received.clear();
  lines.clear();
  std::string flood;
  for (int index = 0; index < 2000; ++index) flood += maskedTextMessage("not json");
  // A ping: its answer comes once every message before it was handled.
  flood += maskedTextMessage(R"({"type":"ping","seq":2})");
  page.send(flood);
  runMainQueueUntil([&] { return page.readAvailable() || !page.received.empty(); });
  // Of 2000 refusals the first 20 are written; the other 1980 are merely counted for the summary
  // checked below.
  EXPECT_EQ(linesContaining("refused"), 20u);

  // The summary is expected as soon as the clock has moved, without running the queue again.
  clock->advance(10);
  EXPECT_EQ(linesContaining("1980 more lines like these were left out"), 1u);
}

TEST_F(WebHostTest, EveryAnswerForbidsFramingByAnotherSite) {
  // A page, a missing file and a wrong token take different ways to an answer; each must carry
  // both headers.
  for (const std::string& target :
       {"/" + host->token() + "/", "/" + host->token() + "/missing", std::string("/wrong-token/")}) {
    const std::string answer = answerTo(getRequest(host->port(), target));
    EXPECT_NE(answer.find("X-Frame-Options: DENY"), std::string::npos) << target << ": " << answer;
    EXPECT_NE(answer.find("Content-Security-Policy: frame-ancestors 'none'"), std::string::npos)
        << target << ": " << answer;
  }
}

TEST_F(WebHostTest, APictureInMemoryIsEncodedOffTheMainQueueAndOneReleasedIsGone) {
  ImageRef picture = Image::decode(testing::patternBitmap(1200, 900));
  const std::string url = memoryImageURL(picture);
  // The difference is compared, not the total, because earlier work in this process may already
  // have raised the counter.
  const std::size_t before = blockingCallsInMainQueueWork();
  const std::string served = answerTo(getRequest(host->port(), "/" + host->token() + "/" + url));
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "the JPEG was encoded in the main queue's own work";
  ASSERT_TRUE(served.starts_with("HTTP/1.1 200")) << served.substr(0, 200);
  const ImageRef read = Image::decode(served.substr(served.find("\r\n\r\n") + 4));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->width(), 1200);

  // Drops the test's reference. The address must not keep the picture alive, so the same request
  // now finds nothing.
  picture.reset();
  const std::string gone = answerTo(getRequest(host->port(), "/" + host->token() + "/" + url));
  EXPECT_TRUE(gone.starts_with("HTTP/1.1 404")) << gone.substr(0, 200);
  EXPECT_TRUE(gone.ends_with("gone"));
}

// The header's value in an HTTP answer, empty when it has none.
std::string headerOf(const std::string& answer, std::string_view name) {
  // The leading line break ties the match to a whole name: looking for "Tag" does not find "ETag".
  // Case has to match too.
  const std::string line = "\r\n" + std::string(name) + ": ";
  const std::size_t start = answer.find(line);
  if (start == std::string::npos) return {};
  const std::size_t value = start + line.size();
  return answer.substr(value, answer.find("\r\n", value) - value);
}

// Needs an answer with a complete head, as the body is taken from after the first blank line.
std::string bodyOf(const std::string& answer) { return answer.substr(answer.find("\r\n\r\n") + 4); }

// heldVersion goes in as the ETag header gave it, quotes included.
std::string conditionalRequest(std::uint16_t port, std::string_view target, std::string_view heldVersion) {
  return "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
         "\r\nIf-None-Match: " + std::string(heldVersion) + "\r\nConnection: close\r\n\r\n";
}

// The page's files are read once, as the host starts, and served from memory.
TEST_F(WebHostTest, PageFilesAreServedWithoutReadingInTheMainQueueAndABrowserThatHoldsTheirVersionGetsNoBody) {
  struct Case {
    std::string name;
    std::string caching;
  };
  // The page's own files are checked at every use; a package's font never changes in a run.
  for (const Case& each : {Case{"", "no-cache"}, Case{"fonts/sans.ttf", "max-age=31536000, immutable"}}) {
    // The empty name asks for the token's root, which answers with index.html.
    const std::string target = "/" + host->token() + "/" + each.name;
    const std::size_t before = blockingCallsInMainQueueWork();
    const std::string first = answerTo(getRequest(host->port(), target));
    EXPECT_EQ(blockingCallsInMainQueueWork(), before) << each.name << " was read in the main queue's own work";
    ASSERT_TRUE(first.starts_with("HTTP/1.1 200")) << each.name << ": " << first.substr(0, 300);
    EXPECT_EQ(headerOf(first, "Cache-Control"), each.caching) << each.name;
    const std::string version = headerOf(first, "ETag");
    ASSERT_FALSE(version.empty()) << each.name;

    const std::string again = answerTo(conditionalRequest(host->port(), target, version));
    EXPECT_TRUE(again.starts_with("HTTP/1.1 304")) << each.name << ": " << again.substr(0, 300);
    EXPECT_TRUE(bodyOf(again).empty()) << each.name;
    EXPECT_EQ(headerOf(again, "ETag"), version) << each.name;
    // A version that does not match must bring the full body again, not a 304.
    const std::string stale = answerTo(conditionalRequest(host->port(), target, "\"0-0\""));
    EXPECT_TRUE(stale.starts_with("HTTP/1.1 200")) << each.name << ": " << stale.substr(0, 300);
    EXPECT_EQ(bodyOf(stale), bodyOf(first)) << each.name;
  }
  EXPECT_EQ(bodyOf(answerTo(getRequest(host->port(), "/" + host->token() + "/"))),
            "<!doctype html><title>page</title>");
}

TEST_F(WebHostTest, AppGroupFilesAreReadOffTheMainQueueAndOnlyPlainFilesOfTheFolderAreServed) {
  const std::filesystem::path folder = webRoot / "app-group";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "card-front.jpg", std::ios::binary) << "jpeg bytes";
  std::ofstream(webRoot / "secret.txt") << "not for the page";
  // The link sits inside the served folder but leads out of it, to a file that exists.
  std::filesystem::create_symlink(webRoot / "secret.txt", folder / "link.jpg");
  // A second host with its own port, because the fixture's host was made without an app-group
  // folder.
  WebHost served(
      [](ViewContext&) { return views::Text("page"); },
      WebHostSettings{.webRoot = webRoot.string(), .token = host->token(), .appGroupFolder = folder.string()});
  served.start();
  struct Case {
    std::string name;
    std::string status;
    std::string body;
  };
  // The query after the first name must not be taken as part of the file name. The last name
  // decodes to ../secret.txt, which exists, so its 404 shows a refusal and not a missing file.
  for (const Case& each :
       {Case{"card-front.jpg?v=2", "HTTP/1.1 200", "jpeg bytes"}, Case{"link.jpg", "HTTP/1.1 404", ""},
        Case{"missing.jpg", "HTTP/1.1 404", ""}, Case{"..%2Fsecret.txt", "HTTP/1.1 404", ""}}) {
    // connect() would reach the fixture's host, so the client is made by hand; keeping it in
    // clients lets TearDown close it.
    RawClient& client = *clients.emplace_back(std::make_unique<RawClient>(served.port()));
    const std::size_t before = blockingCallsInMainQueueWork();
    client.send(getRequest(served.port(), "/" + served.token() + "/app-group/" + each.name));
    runMainQueueUntil([&] { return client.readAvailable(); });
    EXPECT_EQ(blockingCallsInMainQueueWork(), before) << each.name << " was read in the main queue's own work";
    EXPECT_TRUE(client.received.starts_with(each.status)) << each.name << ": " << client.received.substr(0, 300);
    EXPECT_EQ(bodyOf(client.received), each.body) << each.name;
    if (each.status.ends_with("200")) {
      // The content is no real JPEG, so the type has to come from the file's name.
      EXPECT_EQ(headerOf(client.received, "Content-Type"), "image/jpeg");
    }
  }
  served.stop();
}

// The page reports its window in the connection's address, so the first frame comes with
// the connection, without a message from the page first; a report that is none is refused.
TEST_F(WebHostTest, TheFirstFrameComesFromTheDeviceReportInTheConnectionsAddress) {
  // Set before the page connects, so the very first frame already shows 7.
  counter.set(7);
  // The query is the percent-encoded form of the report that openPage otherwise sends as a
  // message.
  RawClient& page =
      openPage(0, "?device=%7B%22type%22%3A%22device%22%2C%22seq%22%3A1%2C%22w%22%3A390%2C%22h%22%3A844%7D");
  runMainQueueUntil([&] { return page.readAvailable() || page.received.find("7") != std::string::npos; });
  EXPECT_NE(page.received.find(R"("type":"frame")"), std::string::npos) << page.received.substr(0, 400);
  EXPECT_EQ(linesContaining("refused"), 0u);

  const std::size_t refusedBefore = linesContaining("a device report in the address that is none");
  // Uses connect and not openPage, which would wait for a first frame that must not come here.
  RawClient& wrong = connect();
  const std::string port = std::to_string(host->port());
  // The query decodes to {"type":"ping"}: well-formed JSON, but no device report.
  wrong.send("GET /" + host->token() + "/ws?device=%7B%22type%22%3A%22ping%22%7D HTTP/1.1\r\nHost: 127.0.0.1:" + port +
             "\r\nOrigin: http://127.0.0.1:" + port +
             "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
             "Sec-WebSocket-Version: 13\r\n\r\n");
  runMainQueueUntil([&] { return linesContaining("a device report in the address that is none") > refusedBefore; });
  // Collects whatever has arrived, so that the check for a missing frame looks at real data.
  wrong.readAvailable();
  EXPECT_EQ(wrong.received.find(R"("type":"frame")"), std::string::npos) << "no frame before a real report";
}

}  // namespace
}  // namespace quorvel
