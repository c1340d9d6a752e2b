#include "platform/defaults/defaults.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <thread>

#include "platform/container/container.h"
#include "platform/foundation/json.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/log.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"

namespace quorvel {
namespace {

class DefaultsTest : public testing::Test {
protected:
  void SetUp() override {
    home = std::filesystem::temp_directory_path() / ("quorvel-defaults-" + std::to_string(::getpid()) + "-" +
                                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(home);
    setenv("QUORVEL_HOME", home.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("QUORVEL_HOME");
    std::filesystem::remove_all(home);
  }
  std::filesystem::path home;
};

TEST_F(DefaultsTest, KeepsEachKindOfValueAndReadsOtherKindsAsAbsent) {
  Defaults suite("test.suite");
  suite.setData("quorvel.schedule.v1", std::string("[{\"id\":1}]\0\xff", 13));
  suite.setString("quorvel.theme.v1", "dark");
  suite.setBoolean("quorvel.session.v1", true);
  suite.setNumber("at", 1.5);
  suite.setDictionary("quorvel.pendingroute.v1", {{"route", "today"}, {"at", 12.0}});

  EXPECT_EQ(suite.data("quorvel.schedule.v1"), std::string("[{\"id\":1}]\0\xff", 13));
  EXPECT_EQ(suite.string("quorvel.theme.v1"), "dark");
  EXPECT_TRUE(suite.boolean("quorvel.session.v1"));
  EXPECT_EQ(suite.number("at"), 1.5);
  EXPECT_EQ(suite.dictionary("quorvel.pendingroute.v1")->at("route"), "today");

  EXPECT_EQ(suite.string("quorvel.schedule.v1"), std::nullopt);
  EXPECT_EQ(suite.data("quorvel.theme.v1"), std::nullopt);
  EXPECT_FALSE(suite.boolean("quorvel.theme.v1"));
  EXPECT_EQ(suite.optionalBoolean("missing"), std::nullopt);
  EXPECT_FALSE(suite.boolean("missing"));
}

TEST_F(DefaultsTest, RemovesKeysAndListsTheRest) {
  Defaults suite("test.suite");
  suite.setString("quorvel.a.v1", "a");
  suite.setString("other", "b");
  suite.remove("quorvel.a.v1");
  suite.remove("never-set");
  EXPECT_EQ(suite.keys(), std::vector<std::string>{"other"});
}

TEST_F(DefaultsTest, ValuesSurviveANewInstanceAndTheFileIsPlainJson) {
  Defaults("test.suite").setString("quorvel.owner.v1", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  Defaults reopened("test.suite");
  EXPECT_EQ(reopened.string("quorvel.owner.v1"), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  const auto contents = container::readFile(reopened.filePath());
  ASSERT_TRUE(contents);
  EXPECT_EQ(nlohmann::json::parse(*contents)["quorvel.owner.v1"]["string"], "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
}

TEST_F(DefaultsTest, AWriteThatChangesNothingLeavesTheFileAlone) {
  Defaults suite("test.suite");
  suite.setData("quorvel.schedule.v1", "[1]");
  suite.setBoolean("quorvel.flag.v1", true);
  // A second name for the file as written, so its inode cannot be reused by a later file.
  const std::filesystem::path written = suite.filePath() + ".as-written";
  std::filesystem::create_hard_link(suite.filePath(), written);
  suite.setData("quorvel.schedule.v1", "[1]");
  suite.setBoolean("quorvel.flag.v1", true);
  suite.modifyData("quorvel.schedule.v1", [](const std::optional<std::string>& stored) { return stored; });
  suite.remove("quorvel.absent.v1");
  EXPECT_TRUE(std::filesystem::equivalent(suite.filePath(), written));
  // A real change still replaces the file.
  suite.setData("quorvel.schedule.v1", "[2]");
  EXPECT_FALSE(std::filesystem::equivalent(suite.filePath(), written));
  EXPECT_EQ(Defaults("test.suite").data("quorvel.schedule.v1"), "[2]");
}

TEST_F(DefaultsTest, SeesWritesOfAnotherProcess) {
  Defaults suite("test.suite");
  suite.setString("mine", "1");
  EXPECT_EQ(suite.string("theirs"), std::nullopt);
  const pid_t child = ::fork();
  if (child == 0) {
    Defaults("test.suite").setString("theirs", "2");
    std::_Exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(suite.string("theirs"), "2");
  EXPECT_EQ(suite.string("mine"), "1");
}

TEST_F(DefaultsTest, TheRevisionMovesWithEveryChangeOfTheValuesAndOnlyThen) {
  Defaults suite("test.suite");
  const std::uint64_t empty = suite.revision();
  EXPECT_EQ(suite.revision(), empty);
  suite.setData("quorvel.schedule.v1", "[1]");
  const std::uint64_t written = suite.revision();
  EXPECT_NE(written, empty);
  // Writing what is stored, or reading, changes nothing.
  suite.setData("quorvel.schedule.v1", "[1]");
  EXPECT_EQ(suite.data("quorvel.schedule.v1"), "[1]");
  EXPECT_EQ(suite.revision(), written);
  // Another process's write is a change too.
  const pid_t child = ::fork();
  if (child == 0) {
    Defaults("test.suite").setString("theirs", "2");
    std::_Exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  const std::uint64_t theirs = suite.revision();
  EXPECT_NE(theirs, written);
  suite.remove("quorvel.schedule.v1");
  EXPECT_NE(suite.revision(), theirs);
}

// A file replaced so that it looks like the one read before (same inode, size and time, as
// when a new file takes the old one's inode within one tick of the clock): a change still
// starts from what it holds.
TEST_F(DefaultsTest, AChangeStartsFromTheFileAsItIsEvenWhenItLooksUnchanged) {
  Defaults suite("test.suite");
  suite.setString("mine", "1");
  suite.setString("theirs", "a");
  EXPECT_EQ(suite.string("theirs"), "a");
  const std::string path = suite.filePath();
  struct stat before{};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  std::string text;
  {
    std::ifstream file(path);
    text.assign(std::istreambuf_iterator<char>(file), {});
  }
  const std::size_t value = text.find("\"a\"");
  ASSERT_NE(value, std::string::npos) << text;
  text[value + 1] = 'b';
  {
    std::ofstream file(path, std::ios::in | std::ios::out);
    file << text;
  }
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

  suite.setString("mine", "2");
  Defaults fresh("test.suite");
  EXPECT_EQ(fresh.string("theirs"), "b");
  EXPECT_EQ(fresh.string("mine"), "2");
}

TEST_F(DefaultsTest, TwoProcessesWritingAtOnceLoseNoKeys) {
  constexpr int keysPerProcess = 40;
  std::vector<pid_t> children;
  for (int process = 0; process < 2; ++process) {
    const pid_t child = ::fork();
    if (child == 0) {
      Defaults writer("test.suite");
      for (int index = 0; index < keysPerProcess; ++index)
        writer.setNumber("key-" + std::to_string(process) + "-" + std::to_string(index), index);
      std::_Exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) ::waitpid(child, nullptr, 0);
  EXPECT_EQ(Defaults("test.suite").keys().size(), 2u * keysPerProcess);
}

TEST_F(DefaultsTest, ReadModifyWritesOfOneKeyFromTwoProcessesLoseNoChange) {
  constexpr int appendsPerProcess = 40;
  std::vector<pid_t> children;
  for (int process = 0; process < 2; ++process) {
    const pid_t child = ::fork();
    if (child == 0) {
      Defaults writer("test.suite");
      for (int index = 0; index < appendsPerProcess; ++index)
        writer.modifyData("queue", [&](const std::optional<std::string>& stored) {
          return stored.value_or("") + std::to_string(process);
        });
      std::_Exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) ::waitpid(child, nullptr, 0);
  EXPECT_EQ(Defaults("test.suite").data("queue").value_or("").size(), 2u * appendsPerProcess);
}

TEST_F(DefaultsTest, ReadModifyWriteSeesOnlyDataAndRemovesTheKeyWhenAskedTo) {
  Defaults suite("test.suite");
  suite.setString("text", "not data");
  std::optional<std::string> seen = "unset";
  suite.modifyData("text", [&](const std::optional<std::string>& stored) {
    seen = stored;
    return std::optional<std::string>("bytes");
  });
  EXPECT_EQ(seen, std::nullopt);
  EXPECT_EQ(suite.data("text"), "bytes");
  suite.modifyData("text", [](const std::optional<std::string>&) { return std::optional<std::string>(); });
  EXPECT_EQ(suite.keys(), std::vector<std::string>{});
}

TEST_F(DefaultsTest, AnUnreadableFileIsKeptAsideAndLogged) {
  Defaults suite("test.suite");
  std::filesystem::create_directories(std::filesystem::path(suite.filePath()).parent_path());
  std::ofstream(suite.filePath()) << "{ not json";
  std::vector<std::string> lines;
  Log::setSink([&](LogLevel, std::string_view, std::string_view message) { lines.emplace_back(message); });

  EXPECT_EQ(suite.string("anything"), std::nullopt);
  suite.setString("fresh", "value");
  Log::setSink({});

  EXPECT_EQ(suite.string("fresh"), "value");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("not valid JSON"), std::string::npos);
  int keptFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(suite.filePath()).parent_path())) {
    if (entry.path().filename().string().find(".unreadable-") == std::string::npos) continue;
    ++keptFiles;
    EXPECT_EQ(container::readFile(entry.path()), "{ not json");
  }
  EXPECT_EQ(keptFiles, 1);
}

TEST_F(DefaultsTest, FollowsTheContainerWhenItChanges) {
  Defaults suite("test.suite");
  suite.setString("where", "first");
  setenv("QUORVEL_HOME", (home / "second").c_str(), 1);
  EXPECT_EQ(suite.string("where"), std::nullopt);
}

// Runs `work` while the process can open no more files, as when every descriptor is taken.
void withoutFileDescriptors(const std::function<void()>& work) {
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  rlimit lowered = limit;
  lowered.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  std::vector<int> held;
  for (int descriptor; (descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held.push_back(descriptor);
  work();
  for (int descriptor : held) ::close(descriptor);
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

TEST_F(DefaultsTest, AFileThatCannotBeOpenedForAMomentIsReadAgainAndKept) {
  Defaults("test.suite").setBoolean("quorvel.session.v1", true);
  Defaults("test.suite").setString("quorvel.owner.v1", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  Defaults suite("test.suite");
  std::vector<std::string> lines;
  Log::setSink([&](LogLevel, std::string_view, std::string_view message) { lines.emplace_back(message); });
  withoutFileDescriptors([&] {
    suite.boolean("quorvel.session.v1");
    suite.setString("quorvel.theme.v1", "dark");
  });
  Log::setSink({});

  EXPECT_FALSE(lines.empty()) << "the failures were logged";
  EXPECT_TRUE(suite.boolean("quorvel.session.v1")) << "read again once the file can be opened";
  suite.setString("quorvel.theme.v1", "dark");
  Defaults reopened("test.suite");
  EXPECT_TRUE(reopened.boolean("quorvel.session.v1"));
  EXPECT_EQ(reopened.string("quorvel.owner.v1"), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  EXPECT_EQ(reopened.string("quorvel.theme.v1"), "dark");
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(suite.filePath()).parent_path()))
    EXPECT_EQ(entry.path().filename().string().find(".unreadable-"), std::string::npos) << entry.path();
}

TEST_F(DefaultsTest, AFolderThatCannotBeMadeLeavesTheSuiteEmptyWithoutThrowing) {
  std::filesystem::create_directories(home);
  std::ofstream(home / "occupied") << "a file where the container would go";
  setenv("QUORVEL_HOME", (home / "occupied" / "home").c_str(), 1);
  Defaults suite("test.suite");
  EXPECT_NO_THROW(suite.setString("quorvel.theme.v1", "dark"));
  EXPECT_NO_THROW(suite.remove("quorvel.theme.v1"));
  EXPECT_EQ(suite.string("quorvel.theme.v1"), std::nullopt);
  EXPECT_TRUE(suite.keys().empty());
}

// What the file holds for `key`, as another process reads it.
std::optional<std::string> inFile(const Defaults& suite, std::string_view key) {
  return Defaults(std::filesystem::path(suite.filePath()).stem().string()).string(key);
}

// The page's work writes nothing itself: its changes are seen at once, a newer value of a
// key overtakes an older one not yet written, and another process's keys written meanwhile stay.
TEST_F(DefaultsTest, WritesInTheMainQueuesWorkAreSeenAtOnceAndWrittenOnTheWorkerPool) {
  Defaults suite("test.suite");
  suite.setString("kept", "before");
  suite.setString("removed", "before");
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  for (int worker = 0; worker < 2; ++worker) WorkerPool::shared().post([released] { released.wait(); });
  const std::size_t before = blockingCallsInMainQueueWork();
  std::atomic<bool> writtenFirst = false;
  {
    const MainQueue::WorkScope pageWork;
    for (int version = 1; version <= 50; ++version) suite.setString("theme", "version " + std::to_string(version));
    suite.remove("removed");
    suite.setString("broken", "\xff\xfe");
    suite.afterWrites([&] { writtenFirst = inFile(suite, "theme") == "version 50"; });
    EXPECT_EQ(suite.string("theme"), "version 50");
    EXPECT_EQ(suite.string("removed"), std::nullopt);
    EXPECT_EQ(suite.string("broken"), std::nullopt) << "text that is not UTF-8 is refused at once";
  }
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "the file was written in the page's work";
  EXPECT_EQ(inFile(suite, "theme"), std::nullopt) << "written before the workers were free";

  const pid_t child = ::fork();
  if (child == 0) {
    Defaults("test.suite").setString("theirs", "2");
    std::_Exit(0);
  }
  ::waitpid(child, nullptr, 0);
  release.set_value();
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
  EXPECT_TRUE(writtenFirst) << "the work after the writes ran before they landed";
  EXPECT_EQ(inFile(suite, "theme"), "version 50");
  EXPECT_EQ(inFile(suite, "removed"), std::nullopt);
  EXPECT_EQ(inFile(suite, "kept"), "before");
  EXPECT_EQ(inFile(suite, "theirs"), "2") << "another process's key was lost";
  EXPECT_EQ(suite.string("theirs"), "2");
  EXPECT_EQ(suite.string("theme"), "version 50");
}

// A program loads its suites as it starts: the page's work then reads what the file held
// without reading the file itself.
TEST_F(DefaultsTest, ASuiteLoadedAsTheProgramStartsIsReadInThePagesWorkWithoutTheDisk) {
  Defaults("test.suite").setString("theme", "dark");
  Defaults suite("test.suite");
  suite.load();
  const std::size_t before = blockingCallsInMainQueueWork();
  {
    const MainQueue::WorkScope pageWork;
    EXPECT_EQ(suite.string("theme"), "dark");
  }
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "the file was read in the page's work";
}

// The process's suites are read wherever the container is pointed (each test case's folder,
// the home a program is told to use), so the page's work there reads them without the disk.
TEST_F(DefaultsTest, TheProcessSuitesAreReadWhereTheContainerIsPointed) {
  const std::filesystem::path other = home / "other";
  setenv("QUORVEL_HOME", other.c_str(), 1);
  Defaults::shared().setString("owner", "ana");
  Defaults::standard().setString("theme", "dark");
  container::pointAt(home);
  EXPECT_EQ(Defaults::shared().string("owner"), std::nullopt);
  container::pointAt(other);
  const std::size_t before = blockingCallsInMainQueueWork();
  {
    const MainQueue::WorkScope pageWork;
    EXPECT_EQ(Defaults::shared().string("owner"), "ana");
    EXPECT_EQ(Defaults::standard().string("theme"), "dark");
  }
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "a suite was first read in the page's work";
}

// A write made off the page's work (a tool, a thread of the program's own) while the page's
// changes still wait for the workers comes after them: on the file and in memory it is the
// last, and it is in the file when it returns.
TEST_F(DefaultsTest, AWriteOffThePagesWorkMadeWhileThePagesChangesWaitLandsLast) {
  Defaults suite("test.suite");
  suite.setData("queue", "a");
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  for (int worker = 0; worker < 2; ++worker) WorkerPool::shared().post([released] { released.wait(); });
  {
    const MainQueue::WorkScope pageWork;
    suite.setString("theme", "the page's");
    suite.setString("kept", "the page's");
    suite.modifyData("queue", [](const std::optional<std::string>& stored) -> std::optional<std::string> {
      const std::string queue = stored.value_or("");
      return queue.ends_with("b") ? queue : queue + "b";
    });
  }
  ASSERT_EQ(inFile(suite, "theme"), std::nullopt) << "written before the workers were free";

  std::thread([&] {
    suite.setString("theme", "the tool's");
    suite.modifyData("queue", [](const std::optional<std::string>& stored) { return stored.value_or("") + "c"; });
  }).join();
  EXPECT_EQ(inFile(suite, "theme"), "the tool's") << "in the file once the write returned";
  EXPECT_EQ(Defaults("test.suite").data("queue"), "abc");
  EXPECT_EQ(inFile(suite, "kept"), "the page's") << "the page's changes before it were written with it";

  release.set_value();
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
  EXPECT_EQ(inFile(suite, "theme"), "the tool's") << "the page's older change was made again on top";
  EXPECT_EQ(Defaults("test.suite").data("queue"), "abc");
  const MainQueue::WorkScope pageWork;
  EXPECT_EQ(suite.string("theme"), "the tool's");
  EXPECT_EQ(suite.data("queue"), "abc") << "each change made once";
  EXPECT_EQ(suite.string("kept"), "the page's");
}

// Another process replaced the file: the page's work answers from what was read before and
// leaves the reading to the worker pool, after which every read sees the other's values; a
// read-modify-write there is made in memory at once and again on the file when written.
TEST_F(DefaultsTest, InTheMainQueuesWorkAnotherProcesssFileIsReadAndChangedOnTheWorkerPool) {
  Defaults suite("test.suite");
  suite.setString("theirs", "1");
  suite.setData("queue", "a");
  const auto otherProcessSets = [](const std::string& value) {
    const pid_t child = ::fork();
    if (child == 0) {
      Defaults("test.suite").setString("theirs", value);
      Defaults("test.suite").modifyData("queue", [value](const std::optional<std::string>& stored) {
        return stored.value_or("") + value;
      });
      std::_Exit(0);
    }
    ::waitpid(child, nullptr, 0);
  };
  const auto appendB = [](const std::optional<std::string>& stored) -> std::optional<std::string> {
    const std::string queue = stored.value_or("");
    return queue.ends_with("b") ? queue : queue + "b";
  };

  otherProcessSets("2");
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  for (int worker = 0; worker < 2; ++worker) WorkerPool::shared().post([released] { released.wait(); });
  const std::size_t before = blockingCallsInMainQueueWork();
  std::uint64_t revision = 0;
  {
    const MainQueue::WorkScope pageWork;
    EXPECT_EQ(suite.string("theirs"), "1") << "answered from what was read before";
    suite.modifyData("queue", appendB);
    EXPECT_EQ(suite.data("queue"), "ab") << "the change is seen at once";
    revision = suite.revision();
  }
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "the file was read or written in the page's work";
  EXPECT_EQ(inFile(suite, "theirs"), "2");
  release.set_value();
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
  {
    const MainQueue::WorkScope pageWork;
    EXPECT_EQ(suite.string("theirs"), "2");
    EXPECT_EQ(suite.data("queue"), "a2b") << "made again on the file as the other process left it";
    EXPECT_NE(suite.revision(), revision);
  }
  EXPECT_EQ(Defaults("test.suite").data("queue"), "a2b");

  // Told by the other process to look, the page's work awaits the read before it reads.
  otherProcessSets("3");
  runTask([&]() -> Awaitable<void> {
    co_await suite.reread();
    const MainQueue::WorkScope pageWork;
    EXPECT_EQ(suite.string("theirs"), "3");
    EXPECT_EQ(suite.data("queue"), "a2b3");
  }());
  EXPECT_EQ(blockingCallsInMainQueueWork(), before);
}

TEST_F(DefaultsTest, TextThatIsNotUtf8IsNotStoredAndThrowsNothing) {
  Defaults suite("test.suite");
  suite.setString("kept", "yes");
  EXPECT_NO_THROW(suite.setString("broken", "\xff\xfe"));
  EXPECT_EQ(suite.string("broken"), std::nullopt);
  EXPECT_EQ(Defaults("test.suite").string("kept"), "yes");
}

// The child runs the test program afresh for this test alone, so it starts the worker
// pool's threads of its own even when the parent's pool runs already (a repeated run, or
// another test first); a plain fork would wait forever for the parent's threads.
class DefaultsDeathTest : public DefaultsTest {
protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DefaultsTest::SetUp();
  }
};

// The app quits right after the student changed a setting: the write still queued reaches
// the file before the program ends.
TEST_F(DefaultsDeathTest, AWriteStillQueuedWhenTheProgramEndsReachesTheFile) {
  // Ending the shared pool ends it for the program, so the program is a child of its own.
  auto changeAndQuit = [this] {
    Defaults suite("test.suite");
    suite.load();  // as the program starts
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    for (int worker = 0; worker < 2; ++worker) WorkerPool::shared().post([released] { released.wait(); });
    {
      const MainQueue::WorkScope pageWork;
      suite.setString("quorvel.colorTheme.v1", "highContrast");
    }
    // Released as the program ends, so the write is still queued when the pool is told to.
    release.set_value();
    WorkerPool::shared().finish();
    // What the next start reads: the child's home is its own, so it reads it itself.
    const std::string path = suite.filePath();
    const std::optional<std::string> text = container::readFile(path);
    if (!text) {
      std::cerr << "no suite file at " << path << "\n";
      std::exit(1);
    }
    if (nlohmann::json::parse(*text)["quorvel.colorTheme.v1"]["string"] != "highContrast") {
      std::cerr << "the suite file lacks the theme: " << *text << "\n";
      std::exit(2);
    }
    std::filesystem::remove_all(home);
    std::exit(0);
  };
  EXPECT_EXIT(changeAndQuit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quorvel
