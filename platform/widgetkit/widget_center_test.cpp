#include "platform/widgetkit/widget_center.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvel {
namespace {

TEST(WidgetCenterTest, CountsReloadRequestsFromEveryProcessInTheContainer) {
  const auto home = std::filesystem::temp_directory_path() / ("quorvel-widgetkit-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  setenv("QUORVEL_HOME", home.c_str(), 1);

  EXPECT_EQ(WidgetCenter::shared().reloadRequestCount(), 0u);
  WidgetCenter::shared().reloadAllTimelines();
  const pid_t child = ::fork();
  if (child == 0) {
    for (int count = 0; count < 20; ++count) WidgetCenter::shared().reloadAllTimelines();
    std::_Exit(0);
  }
  for (int count = 0; count < 20; ++count) WidgetCenter::shared().reloadAllTimelines();
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(WidgetCenter::shared().reloadRequestCount(), 41u);

  unsetenv("QUORVEL_HOME");
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace quorvel
