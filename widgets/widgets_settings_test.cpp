/*
 * Covers the parser through its results and exact messages, then the effect of pointAtHome on
 * where the suites are read and when. The second test works on a temporary container and counts
 * blocking calls to show that the reading was done beforehand.
 */
#include "widgets/widgets_settings.h"

#include <gtest/gtest.h>

#include "platform/container/container.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/defaults/defaults.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {
namespace {

TEST(WidgetsSettingsTest, ReadsEveryOptionAndSaysWhatIsWrong) {
  const auto parsed = parseWidgetsSettings(
      {"--home", "/tmp/h", "--port", "8123", "--system-version", "25", "--now", "2025-03-12T09:00:00Z"});
  ASSERT_TRUE(std::holds_alternative<WidgetsSettings>(parsed));
  const WidgetsSettings& settings = std::get<WidgetsSettings>(parsed);
  EXPECT_EQ(settings.home, std::filesystem::path("/tmp/h"));
  EXPECT_EQ(settings.port, 8123);
  EXPECT_EQ(settings.systemVersion, 25);
  ASSERT_TRUE(settings.startsAt);
  // The same instant as 2025-03-12T09:00:00Z above, in seconds since 1970.
  EXPECT_EQ(settings.startsAt->unixSeconds(), 1741770000);

  // Each case fails at a different check: an unknown name, a missing value, a port beyond 16 bits,
  // a version below 17 and a text that is no date.
  const std::pair<std::vector<std::string>, std::string> wrong[] = {
      {{"--colour", "red"}, "unknown option --colour"},
      {{"--home"}, "--home needs a value"},
      {{"--port", "70000"}, "unusable value for --port: 70000"},
      {{"--system-version", "16"}, "unusable value for --system-version: 16"},
      {{"--now", "yesterday"}, "unusable value for --now: yesterday"},
  };
  for (const auto& [arguments, message] : wrong) {
    const auto result = parseWidgetsSettings(arguments);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << message;
    EXPECT_EQ(std::get<std::string>(result), message);
  }
  // An empty command line is valid and leaves the defaults in place.
  EXPECT_EQ(std::get<WidgetsSettings>(parseWidgetsSettings({})).systemVersion, defaultSystemVersion);
  EXPECT_TRUE(std::get<WidgetsSettings>(parseWidgetsSettings({})).command.empty());

  const auto intent = parseWidgetsSettings({"--home", "/tmp/h", "intent", "OpenShortcutIntent", "target=presentCard"});
  ASSERT_TRUE(std::holds_alternative<WidgetsSettings>(intent));
  // The command keeps the word intent itself as its first element, followed by its arguments in
  // order.
  EXPECT_EQ(std::get<WidgetsSettings>(intent).command,
            (std::vector<std::string>{"intent", "OpenShortcutIntent", "target=presentCard"}));
  EXPECT_EQ(std::get<std::string>(parseWidgetsSettings({"serve"})), "unknown command serve");
}

// The program's suites are read in the home it is told to use before its main queue runs,
// so the board's work there reads them without the disk.
TEST(WidgetsSettingsTest, TheSuitesAreReadInTheHomeBeforeTheMainQueueRuns) {
  TemporaryContainer container;
  const std::filesystem::path home = container.path() / "device";
  container::pointAt(home);
  // These values are written while the container points at the device folder, so they belong to
  // that home and not to the one selected next.
  Defaults::shared().setString("owner", "ana");
  Defaults::standard().setString("theme", "dark");
  container::pointAt(container.path());
  // Proves that the switch took effect: the owner can no longer be seen, so finding ana later must
  // be the work of pointAtHome.
  ASSERT_EQ(Defaults::shared().string("owner"), std::nullopt);

  pointAtHome(std::get<WidgetsSettings>(parseWidgetsSettings({"--home", home.string()})));
  // Taken after pointAtHome, so its own reading of the suites is not part of the comparison.
  const std::size_t before = blockingCallsInMainQueueWork();
  {
    // Marks the reads in this block as main queue work for the counter; it has to stay alive until
    // both are done.
    const MainQueue::WorkScope boardWork;
    EXPECT_EQ(Defaults::shared().string("owner"), "ana");
    EXPECT_EQ(Defaults::standard().string("theme"), "dark");
  }
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "a suite was first read in the board's work";
}

}  // namespace
}  // namespace quorvel
