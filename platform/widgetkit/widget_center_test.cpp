/*
 * Exercises the widget center against real files and real child processes, since its purpose is to
 * carry state from one process to another. Each test works in a container of its own, writes a
 * record or a damaged file there, and compares what comes back with what was placed. Children are
 * forked after the container is set up, so they inherit its location and write to the same files
 * as the parent.
 */
#include "platform/widgetkit/widget_center.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/container/container.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

// Drives the awaitable read to its end, so the tests can compare its result, or the exception it
// throws, like that of a plain call.
std::vector<WidgetInfo> currentConfigurations() { return runTask(WidgetCenter::shared().getCurrentConfigurations()); }

// Runs `work` in a child process, as the widget program would, and waits for it.
template <class Work>
void inOtherProcess(Work work) {
  const pid_t child = ::fork();
  if (child == 0) {
    work();
    // `_Exit` ends the child without running exit handlers or static destructors, so it never goes
    // on into the parent's test run.
    std::_Exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child killed by a signal fails here; an exit status is only meaningful after a normal exit.
  // A failed assertion returns from this helper alone, not from the test calling it.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
}

TEST(WidgetCenterTest, CountsReloadRequestsFromEveryProcessInTheContainer) {
  // The process id in the folder name keeps test runs going on at the same time apart.
  const auto home = std::filesystem::temp_directory_path() / ("quorvel-widgetkit-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  setenv("QUORVEL_HOME", home.c_str(), 1);

  EXPECT_EQ(WidgetCenter::shared().reloadRequestCount(), 0u);
  WidgetCenter::shared().reloadAllTimelines();
  // Parent and child now bump the counter at the same time, so an increment lost between them
  // would show in the total.
  const pid_t child = ::fork();
  if (child == 0) {
    for (int count = 0; count < 20; ++count) WidgetCenter::shared().reloadAllTimelines();
    std::_Exit(0);
  }
  for (int count = 0; count < 20; ++count) WidgetCenter::shared().reloadAllTimelines();
  ::waitpid(child, nullptr, 0);
  // One request before the fork, 20 from the child and 20 from the parent make 41.
  EXPECT_EQ(WidgetCenter::shared().reloadRequestCount(), 41u);

  unsetenv("QUORVEL_HOME");
  std::filesystem::remove_all(home);
}

TEST(WidgetCenterTest, TheAppReadsWhatTheWidgetProgramRecordedLast) {
  TemporaryContainer container;
  EXPECT_TRUE(currentConfigurations().empty());

  // The first and last entries are equal on purpose: the record keeps duplicates and order, and
  // merges nothing.
  const std::vector<WidgetInfo> placed{
      {.kind = "Quorvel.Today", .family = WidgetFamily::systemSmall},
      {.kind = "Quorvel.Week", .family = WidgetFamily::systemMedium},
      {.kind = "Quorvel.Month", .family = WidgetFamily::systemLarge},
      {.kind = "Quorvel.DayDial", .family = WidgetFamily::accessoryCircular},
      {.kind = "Quorvel.LockGlance", .family = WidgetFamily::accessoryRectangular},
      {.kind = "Quorvel.LockCountdown", .family = WidgetFamily::accessoryInline},
      {.kind = "Quorvel.Today", .family = WidgetFamily::systemSmall},
  };
  inOtherProcess([&] { WidgetCenter::shared().setCurrentConfigurations(placed); });
  EXPECT_EQ(currentConfigurations(), placed);

  // Removing every widget is a record of its own, not a missing one.
  inOtherProcess([] { WidgetCenter::shared().setCurrentConfigurations({}); });
  EXPECT_TRUE(currentConfigurations().empty());
}

TEST(WidgetCenterTest, APlacementKeepsItsIdAndConfiguration) {
  TemporaryContainer container;
  const std::vector<WidgetInfo> placed{
      {.kind = "Quorvel.Today",
       .family = WidgetFamily::systemLarge,
       .id = "A1",
       .configuration = R"({"style":"timeline"})"},
      {.kind = "Quorvel.Today", .family = WidgetFamily::systemLarge, .id = "A2"},
  };
  // A2 has the default configuration, which is not written to the file, yet it must compare equal
  // after reading.
  WidgetCenter::shared().setCurrentConfigurations(placed);
  EXPECT_EQ(currentConfigurations(), placed);
  EXPECT_EQ(WidgetCenter::shared().currentConfigurations(), placed);
  // A JSON array is valid JSON but no object, so the call throws before writing and the two
  // placements stay.
  EXPECT_THROW(WidgetCenter::shared().setCurrentConfigurations({{.kind = "Quorvel.Now", .configuration = "[1]"}}),
               WidgetConfigurationError);
  EXPECT_EQ(currentConfigurations(), placed);
}

TEST(WidgetCenterTest, ADamagedOrUnreadableRecordIsAnErrorNotAnEmptyBoard) {
  TemporaryContainer container;
  const std::filesystem::path file = WidgetCenter::shared().configurationsFile();
  std::filesystem::create_directories(file.parent_path());
  // The entries fail at different checks of the reader: an unclosed list, an object in place of
  // the list, an entry that is no object, a missing or non-string key, an unknown family and a
  // configuration that is an array.
  const char* damaged[] = {
      "",
      "[{\"kind\":\"Quorvel.Now\",\"family\":\"systemSmall\"}",
      "{\"kind\":\"Quorvel.Now\",\"family\":\"systemSmall\"}",
      "[\"Quorvel.Now\"]",
      "[{\"kind\":\"Quorvel.Now\"}]",
      "[{\"family\":\"systemSmall\"}]",
      "[{\"kind\":7,\"family\":\"systemSmall\"}]",
      "[{\"kind\":\"Quorvel.Now\",\"family\":\"systemHuge\"}]",
      "[{\"kind\":\"Quorvel.Now\",\"family\":\"systemSmall\",\"configuration\":[]}]",
  };
  for (const char* contents : damaged) {
    ASSERT_TRUE(container::writeFileAtomically(file, contents));
    EXPECT_THROW(currentConfigurations(), WidgetConfigurationError) << contents;
  }
  std::filesystem::remove(file);
  // A folder under the record's name exists but cannot be read as a file, so it must not pass for
  // "never recorded".
  std::filesystem::create_directory(file);
  EXPECT_THROW(currentConfigurations(), WidgetConfigurationError);
}

TEST(WidgetCenterTest, AFailedRecordIsReportedAndKeepsTheOneBefore) {
  TemporaryContainer container;
  const std::vector<WidgetInfo> placed{{.kind = "Quorvel.Exams", .family = WidgetFamily::systemMedium}};
  WidgetCenter::shared().setCurrentConfigurations(placed);
  // The byte 0xff occurs in no valid UTF-8 text, so turning the list into JSON fails before the
  // file is touched.
  EXPECT_THROW(
      WidgetCenter::shared().setCurrentConfigurations({{.kind = "Quorvel.\xff", .family = WidgetFamily::systemSmall}}),
      WidgetConfigurationError);
  EXPECT_EQ(currentConfigurations(), placed);

  // A folder in the record's place cannot be replaced by a file.
  const std::filesystem::path file = WidgetCenter::shared().configurationsFile();
  std::filesystem::remove(file);
  std::filesystem::create_directories(file / "inside");
  EXPECT_THROW(WidgetCenter::shared().setCurrentConfigurations(placed), WidgetConfigurationError);
}

TEST(WidgetCenterTest, AReaderNeverSeesAHalfWrittenRecord) {
  TemporaryContainer container;
  std::vector<WidgetInfo> many;
  // 200 entries against one: a partly written or mixed record would equal neither list.
  for (int index = 0; index < 200; ++index)
    many.push_back({.kind = "Quorvel.Agenda." + std::to_string(index), .family = WidgetFamily::systemLarge});
  const std::vector<WidgetInfo> one{{.kind = "Quorvel.Now", .family = WidgetFamily::systemSmall}};
  // Stored before the fork, so that even the first read finds a record and not the empty list.
  WidgetCenter::shared().setCurrentConfigurations(one);
  const pid_t writer = ::fork();
  if (writer == 0) {
    // Even rounds write the long list and odd rounds the short one, so the file changes size with
    // each write.
    for (int round = 0; round < 150; ++round) WidgetCenter::shared().setCurrentConfigurations(round % 2 ? one : many);
    std::_Exit(0);
  }
  for (int read = 0; read < 150; ++read) {
    const std::vector<WidgetInfo> seen = currentConfigurations();
    ASSERT_TRUE(seen == one || seen == many) << seen.size();
  }
  ::waitpid(writer, nullptr, 0);
}

}  // namespace
}  // namespace quorvel
