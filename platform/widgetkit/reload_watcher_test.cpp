#include "platform/widgetkit/reload_watcher.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/container/container.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/widgetkit/control_center.h"
#include "platform/widgetkit/widget_center.h"

namespace quorvel {
namespace {

// Answered on the main queue, the counter read on the worker pool.
TEST(ReloadWatcherTest, ARequestFromAnotherProcessIsAnsweredOnTheMainQueue) {
  TemporaryContainer container;
  WidgetCenter::shared().reloadAllTimelines();
  int answered = 0;
  ReloadWatcher watcher(WidgetCenter::shared().reloadRequestFile(), [&] {
    EXPECT_TRUE(MainQueue::shared().isCurrentThread());
    ++answered;
  });
  watcher.start();
  // What was asked before the watcher started is not asked again.
  EXPECT_EQ(watcher.answeredCount(), 1u);
  const std::size_t before = blockingCallsInMainQueueWork();

  const pid_t app = ::fork();
  if (app == 0) {
    WidgetCenter::shared().reloadAllTimelines();
    std::_Exit(0);
  }
  ::waitpid(app, nullptr, 0);
  runMainQueueUntil([&] { return answered == 1; });
  EXPECT_EQ(watcher.answeredCount(), 2u);

  // Other files of the folder, the controls' counter among them, are not this request.
  ControlCenter::shared().reloadAllControls();
  WidgetCenter::shared().reloadAllTimelines();
  runMainQueueUntil([&] { return watcher.answeredCount() == 3u; });
  EXPECT_EQ(answered, 2);
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "the counter was read in the main queue's work";
}

TEST(ReloadWatcherTest, AFolderThatCannotBeMadeIsReported) {
  TemporaryContainer home;
  const std::filesystem::path blocker =
      std::filesystem::temp_directory_path() / ("quorvel-watch-" + std::to_string(::getpid()));
  ASSERT_TRUE(container::writeFileAtomically(blocker, "a file where the folder would be"));
  ReloadWatcher watcher(blocker / "requests", [] {});
  EXPECT_THROW(watcher.start(), ReloadWatchError);
  std::filesystem::remove(blocker);
}

}  // namespace
}  // namespace quorvel
