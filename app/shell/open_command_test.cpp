// `quorvel open` and the desktop entry: a link goes to the running app of the home or
// waits as the pending route; only quorvel: links are taken; the entry and the scheme's
// default are written into the applications folder, keeping what else the list holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

#include "app/shell/desktop_entry.h"
#include "app/shell/open_command.h"
#include "model/shared_storage.h"
#include "platform/container/container.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/openurl/app_socket.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "services/widgetbridge/pending_route.h"

namespace quorvel {
namespace {

// Gives each test its own container and a data folder inside it, so the desktop entry is written
// there and not into the user's applications folder. The clock is a manual one, so a pending route
// does not grow old between being stored and being taken.
class OpenCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied at once, because setenv may invalidate the pointer getenv returned. The optional
    // keeps "was not set" apart from "was empty", and TearDown restores whichever it was.
    if (before) previousDataHome = before;
    setenv("XDG_DATA_HOME", (container.path() / "data").c_str(), 1);
  }
  void TearDown() override {
    if (previousDataHome) setenv("XDG_DATA_HOME", previousDataHome->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
  }

  TemporaryContainer container;
  ScopedManualClock clock{Date::fromUnixSeconds(1741604400)};
  std::optional<std::string> previousDataHome;
};

TEST_F(OpenCommandTest, WithoutAnAppTheLinkWaitsAsThePendingRoute) {
  EXPECT_EQ(runOpenCommand({"quorvel://friend/ABCDE23456"}), 0);
  EXPECT_EQ(takePendingRoute(), "friend/ABCDE23456");
  // Another scheme, no scheme, no link at all and two links: each is refused with 2 and must leave
  // no route behind.
  for (const std::vector<std::string>& refused :
       std::vector<std::vector<std::string>>{{"https://example.com/"}, {"today"}, {}, {"quorvel://a", "quorvel://b"}}) {
    EXPECT_EQ(runOpenCommand(refused), 2);
    EXPECT_EQ(takePendingRoute(), std::nullopt);
  }
}

TEST_F(OpenCommandTest, ARunningAppGetsTheLinkOverItsSocket) {
  std::vector<std::string> received;
  AppSocket socket(AppSocket::pathIn(container::appGroupContainer()), [&](std::string line) -> Awaitable<std::string> {
    received.push_back(line);
    co_return "opened";
  });
  socket.start();
  // The command waits for the app's reply while the socket's handler needs the main queue, so the
  // command runs on another thread and this one keeps the queue going. Called directly, it would
  // wait for a reply that this thread could not give.
  std::future<int> status = std::async(std::launch::async, [] { return runOpenCommand({"quorvel://exams"}); });
  runMainQueueUntil([&] { return status.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  EXPECT_EQ(status.get(), 0);
  EXPECT_EQ(received, std::vector<std::string>{"open quorvel://exams"});
  // A delivered link must not be stored as well, or the app would open it twice.
  EXPECT_EQ(takePendingRoute(), std::nullopt);
}

// The home the command names is the one the link goes to: its app, else its pending route.
// The suites are read there as the command starts, before any main queue's work could be
// the first to.
TEST_F(OpenCommandTest, TheLinkGoesToTheHomeTheCommandNames) {
  const std::filesystem::path home = container.path() / "device";
  std::filesystem::create_directories(home);
  {
    // The block ends the socket's life before the rest of the test uses this home.
    std::vector<std::string> received;
    AppSocket socket(AppSocket::pathIn(home), [&](std::string line) -> Awaitable<std::string> {
      received.push_back(line);
      co_return "opened";
    });
    socket.start();
    std::future<int> status =
        std::async(std::launch::async, [&] { return runOpenCommand({"--home", home.string(), "quorvel://exams"}); });
    runMainQueueUntil([&] { return status.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    EXPECT_EQ(status.get(), 0);
    EXPECT_EQ(received, std::vector<std::string>{"open quorvel://exams"});
  }
  const std::size_t before = blockingCallsInMainQueueWork();
  {
    const MainQueue::WorkScope pageWork;
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // suite's file lies inside the named home.
    EXPECT_EQ(sharedDefaults().filePath().rfind(home.string(), 0), 0u) << sharedDefaults().filePath();
    EXPECT_EQ(sharedDefaults().string("anything"), std::nullopt);
  }
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "the suite was first read in the page's work";

  const std::filesystem::path other = container.path() / "other";
  // No socket listens in this home, so the link is stored there. The command leaves the container
  // pointed at it, which is why the next line finds the route without switching.
  EXPECT_EQ(runOpenCommand({"--home", other.string(), "quorvel://friend/ABCDE23456"}), 0);
  EXPECT_EQ(takePendingRoute(), "friend/ABCDE23456");
  ASSERT_EQ(runOpenCommand({"--home", other.string(), "quorvel://today"}), 0);
  // The same question is put to both homes: the first has no route, and the second still holds
  // "today" afterwards.
  container::pointAt(home);
  EXPECT_EQ(takePendingRoute(), std::nullopt) << "the route waits in another home";
  container::pointAt(other);
  EXPECT_EQ(takePendingRoute(), "today");
}

TEST_F(OpenCommandTest, TheDesktopEntryHandsTheSchemeToThisProgramAndKeepsOtherDefaults) {
  const std::filesystem::path folder = applicationsFolder();
  EXPECT_EQ(folder, container.path() / "data" / "applications");
  std::filesystem::create_directories(folder);
  // The list starts with a foreign section, an older handler for the scheme and another type's
  // default. Only the handler's line may change, and it must keep its place.
  container::writeFileAtomically(folder / "mimeapps.list",
                                 "[Added Associations]\ntext/plain=editor.desktop;\n[Default Applications]\n"
                                 "x-scheme-handler/quorvel=old.desktop\ntext/html=browser.desktop\n");
  // The home contains a space, so the Exec line must quote it to keep it one argument. The desktop
  // puts the opened link in place of %u.
  ASSERT_TRUE(installDesktopEntry("/opt/quorvel/bin/quorvel", "/home/ana/my home"));
  EXPECT_EQ(container::readFile(folder / "quorvel.desktop"),
            "[Desktop Entry]\nType=Application\nName=Quorvel\nNoDisplay=true\n"
            "Exec=/opt/quorvel/bin/quorvel open --home \"/home/ana/my home\" %u\nMimeType=x-scheme-handler/quorvel;\n");
  EXPECT_EQ(container::readFile(folder / "mimeapps.list"),
            "[Added Associations]\ntext/plain=editor.desktop;\n[Default Applications]\n"
            "x-scheme-handler/quorvel=quorvel.desktop\ntext/html=browser.desktop\n");

  // With no list to extend, a new one is made that holds just the section and the scheme's line.
  std::filesystem::remove(folder / "mimeapps.list");
  ASSERT_TRUE(installDesktopEntry("/usr/bin/quorvel", "/tmp/home"));
  EXPECT_EQ(container::readFile(folder / "mimeapps.list"),
            "[Default Applications]\nx-scheme-handler/quorvel=quorvel.desktop\n");
}

}  // namespace
}  // namespace quorvel
