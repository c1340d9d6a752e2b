/*
 * Runs the socket's server and its client in one process, in a fresh temporary folder for each
 * test. The server answers on the main queue, so a client call that expects service blocks a
 * second thread while the test's own thread runs that queue. Only the case where no app listens
 * calls `send` directly.
 */
#include "platform/openurl/app_socket.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <future>

#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

class AppSocketTest : public testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorvel-socket-XXXXXX";
    // `mkdtemp` writes the folder's real name over the X characters, so the pattern has to be a
    // writable array.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Sends from another thread while the main queue serves the socket.
  std::optional<std::string> sendWhileServing(const std::string& line) {
    std::future<std::optional<std::string>> reply =
        std::async(std::launch::async, [&] { return AppSocket::send(path(), line); });
    // Waiting zero seconds only polls. A plain `get()` at this point would block the thread that
    // has to serve the request.
    runMainQueueUntil([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return reply.get();
  }

  std::filesystem::path path() const { return AppSocket::pathIn(folder); }

  std::filesystem::path folder;
  AppSocket::Handler echo = [](std::string line) -> Awaitable<std::string> { co_return "got " + line; };
};

TEST_F(AppSocketTest, AnswersEachLineThroughTheHandlerAndBelongsToTheOwnerAlone) {
  AppSocket socket(path(), echo);
  socket.start();
  EXPECT_EQ(sendWhileServing("open quorvel://exams"), "got open quorvel://exams");
  // The handler would have given "got ping", so the socket answers this line itself.
  EXPECT_EQ(sendWhileServing("ping"), "pong");
  struct stat info{};
  ASSERT_EQ(::stat(path().c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(AppSocketTest, WithoutAnAppThereIsNoReply) { EXPECT_EQ(AppSocket::send(path(), "host"), std::nullopt); }

TEST_F(AppSocketTest, ASecondAppOfTheHomeIsRefusedAndALeftoverFileReplaced) {
  {
    AppSocket first(path(), echo);
    first.start();
    AppSocket second(path(), echo);
    // The second start runs beside the main queue, on which the first app answers; `get()`
    // rethrows what it threw.
    std::future<void> starting = std::async(std::launch::async, [&] { second.start(); });
    runMainQueueUntil([&] { return starting.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    EXPECT_THROW(starting.get(), AppSocketError);
  }
  EXPECT_FALSE(std::filesystem::exists(path()));
  std::ofstream(path()) << "left over";
  AppSocket again(path(), echo);
  again.start();
  EXPECT_EQ(sendWhileServing("x"), "got x");
}

TEST_F(AppSocketTest, ALineLongerThanTheLimitGetsNoAnswer) {
  AppSocket socket(path(), echo);
  socket.start();
  // 65536 + 10 bytes are over the limit; the next line shows that the listener goes on serving
  // afterwards.
  EXPECT_EQ(sendWhileServing(std::string(AppSocket::maximumLineBytes + 10, 'a')), std::nullopt);
  EXPECT_EQ(sendWhileServing("short"), "got short");
}

}  // namespace
}  // namespace quorvel
