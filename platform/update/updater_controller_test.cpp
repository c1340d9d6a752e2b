/*
 * Tests the version and feed rules directly, then drives whole checks against a small HTTP server
 * on the loopback address. The fixture routes the run loop to the main queue, so an answer posted
 * by the checking thread is handled when the test drains that queue. The presented alert is shared
 * by the process and serves as the signal that a check has ended, so it must be dismissed between
 * checks.
 */
#include "platform/update/updater_controller.h"

#include <gtest/gtest.h>

#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include "platform/appkit/application.h"
#include "platform/appkit/run_loop.h"
#include "platform/bundle/bundle.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

using tcp = boost::asio::ip::tcp;

// A feed on 127.0.0.1 that answers each of its requests with `reply`, then stops.
class LocalFeed {
public:
  // Port 0 lets the system pick a free one, which address() reads back. The acceptor is listening
  // before the thread starts, so an early client waits instead of being refused.
  LocalFeed(std::vector<std::string> replies) : acceptor(context, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
    server = std::thread([this, replies = std::move(replies)] {
      for (const std::string& reply : replies) {
        tcp::socket socket(context);
        acceptor.accept(socket);
        boost::asio::streambuf request;
        // Reads through the blank line that ends the request headers before replying; the socket
        // closes at the end of each round.
        boost::asio::read_until(socket, request, "\r\n\r\n");
        boost::asio::write(socket, boost::asio::buffer(reply));
      }
    });
  }
  // Blocks until each reply has been asked for: with three replies and two requests, the thread
  // would stay in accept() and this join would not return.
  ~LocalFeed() { server.join(); }
  std::string address() const {
    return "http://127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()) + "/feed.json";
  }

private:
  boost::asio::io_context context;
  // Declared after `context`, which it is built on and must not outlive.
  tcp::acceptor acceptor;
  std::thread server;
};

std::string httpReply(int status, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

class UpdaterControllerTest : public ::testing::Test {
protected:
  UpdaterControllerTest() {
    appkit::RunLoop::main().install(
        {.post = [](std::function<void()> work) { MainQueue::shared().post(std::move(work)); }});
    // An alert left by an earlier test would end the wait in checkAgainst at once.
    appkit::Application::shared().dismissAlert();
  }
  ~UpdaterControllerTest() override { appkit::Application::shared().dismissAlert(); }

  // Runs one check to its alert. The caller must have dismissed the previous alert, or the old one
  // would be returned.
  appkit::Alert checkAgainst(const std::string& feed) {
    UpdaterController controller(feed);
    EXPECT_TRUE(controller.canCheckForUpdates());
    controller.checkForUpdates();
    // Holds however fast the feed replies, because the flag is cleared by main-queue work that
    // runs in the next step.
    EXPECT_FALSE(controller.canCheckForUpdates()) << "one check at a time";
    runMainQueueUntil([] { return appkit::Application::shared().presentedAlert().has_value(); });
    EXPECT_TRUE(controller.canCheckForUpdates());
    return *appkit::Application::shared().presentedAlert();
  }
};

// "1.10.0" against "1.9.2" fails if parts are compared as text, where "10" sorts before "9".
TEST(UpdateVersionTest, NewerComparesDottedNumbersPartByPart) {
  struct Case {
    const char* candidate;
    const char* current;
    bool newer;
  };
  for (const Case& test : std::vector<Case>{{"1.0.1", "1.0.0", true},
                                            {"1.10.0", "1.9.2", true},
                                            {"1.0", "1.0.0", false},
                                            {"1.0.0", "1.0.0", false},
                                            {"0.9", "1.0.0", false},
                                            {"2", "1.9.9", true}})
    EXPECT_EQ(isNewerVersion(test.candidate, test.current), test.newer) << test.candidate << " vs " << test.current;
}

TEST(UpdateFeedTest, TheFeedMustAnswerWithAVersionAndAnAddress) {
  EXPECT_EQ(parseUpdateFeed(404, "").problem, "the update feed answered 404");
  EXPECT_EQ(parseUpdateFeed(200, "not json").problem, "the update feed holds no version and address");
  // A numeric version is refused although the key is there.
  EXPECT_EQ(parseUpdateFeed(200, R"({"version": 2, "url": "x"})").problem,
            "the update feed holds no version and address");
  const UpdateFeedReply reply = parseUpdateFeed(200, R"({"version": "1.2.0", "url": "https://quorvel.app/download"})");
  ASSERT_TRUE(reply.entry);
  EXPECT_EQ(reply.entry->version, "1.2.0");
  EXPECT_EQ(reply.entry->url, "https://quorvel.app/download");
}

TEST_F(UpdaterControllerTest, ACheckShowsUpToDateOrTheNewerVersionWithItsLink) {
  // The first reply repeats the running version, so the case holds whatever that version is.
  const std::string current = Bundle::version();
  LocalFeed feed({httpReply(200, R"({"version": ")" + current + R"(", "url": "https://quorvel.app/download"})"),
                  httpReply(200, R"({"version": "99.0.0", "url": "https://quorvel.app/download"})"),
                  httpReply(500, "")});
  const appkit::Alert upToDate = checkAgainst(feed.address());
  EXPECT_EQ(upToDate.title, "Quorvel is up to date");
  EXPECT_TRUE(upToDate.linkURL.empty());
  appkit::Application::shared().dismissAlert();

  const appkit::Alert newer = checkAgainst(feed.address());
  EXPECT_EQ(newer.title, "Quorvel 99.0.0 is available");
  EXPECT_EQ(newer.linkURL, "https://quorvel.app/download");
  appkit::Application::shared().dismissAlert();

  const appkit::Alert failed = checkAgainst(feed.address());
  EXPECT_EQ(failed.title, "Could not check for updates");
  EXPECT_NE(failed.message.find("answered 500"), std::string::npos) << failed.message;
}

TEST_F(UpdaterControllerTest, WithoutAFeedNoCheckCanStart) {
  // An empty constructor argument falls back to this variable, so it must be unset for the
  // controller to have no feed.
  unsetenv("QUORVEL_UPDATE_FEED");
  UpdaterController controller;
  EXPECT_FALSE(controller.canCheckForUpdates());
}

}  // namespace
}  // namespace quorvel
