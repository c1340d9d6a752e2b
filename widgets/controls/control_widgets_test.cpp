/*
 * Drives the controls through a real registry and rendered views, inside a temporary container
 * that each test makes before it registers anything. The first test draws the toggle for missing,
 * complete and incomplete records. The other two tap a control and run the main queue until the
 * effect appears, because the work of a tap is a coroutine that may finish later.
 */
#include "widgets/controls/control_widgets.h"

#include <gtest/gtest.h>

#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/ui/testing/view_tester.h"
#include "services/widgetbridge/pending_route.h"

namespace quorvel {
namespace {

TEST(ControlWidgetsTest, ThePauseSharingToggleShowsTheStoredFlagAndIsOffInTheGallery) {
  TemporaryContainer container;
  WidgetRegistry registry;
  registerControlWidgets(registry);
  const ControlDescription* toggle = registry.control("Quorvel.Control.PauseSharing");
  ASSERT_NE(toggle, nullptr);
  // Builds the view anew at each call, so a changed record shows without registering the controls
  // again.
  const auto shown = [&](bool isPreview) {
    ViewTester tester([&](ViewContext&) { return toggle->view({.isPreview = isPreview}); });
    return tester.page().app;
  };
  EXPECT_FALSE(pauseSharingCurrentValue());
  EXPECT_NE(shown(false).find("Sharing on"), std::string::npos);

  sharedDefaults().setData(
      "quorvel.friends.v1",
      R"({"friends":[],"pending":[],"incoming":[],"shareMode":"free","paused":true,"sameClass":false})");
  EXPECT_TRUE(pauseSharingCurrentValue());
  EXPECT_NE(shown(false).find("Sharing paused"), std::string::npos);
  EXPECT_NE(shown(true).find("Sharing on"), std::string::npos);

  // The JSON is valid and the flag is set, but the other fields are gone, so the record does not
  // decode and the value falls back to false.
  sharedDefaults().setData("quorvel.friends.v1", R"({"paused":true})");
  EXPECT_FALSE(pauseSharingCurrentValue());
}

TEST(ControlWidgetsTest, ButtonsRunTheirIntentWhichLeavesTheAppItsRoute) {
  TemporaryContainer container;
  ScopedManualClock clock;
  WidgetRegistry registry;
  registerControlWidgets(registry);
  const struct {
    const char* kind;
    const char* label;
    const char* route;
  } cases[] = {
      {"Quorvel.Control.PresentCard", "Show card", "do/present-card"},
      {"Quorvel.Control.SnapEvent", "Snap event", "do/scan-event"},
      {"Quorvel.StudentCardControl", "Student card", "card"},
      {"Quorvel.Control.Shortcut", "Free time", "free"},
  };
  // All cases share one container, so each has to collect its route before the next one taps.
  for (const auto& entry : cases) {
    const ControlDescription* control = registry.control(entry.kind);
    ASSERT_NE(control, nullptr) << entry.kind;
    ViewTester tester([&](ViewContext&) { return control->view({}); });
    tester.tap(ViewTester::label(entry.label));
    // No app runs on this home: the route waits for it.
    std::optional<std::string> route;
    // The condition keeps the route it received, so the comparison below uses the very value that
    // ended the wait and needs no second take.
    runMainQueueUntil([&] { return (route = takePendingRoute()).has_value(); });
    EXPECT_EQ(route, entry.route) << entry.kind;
  }
}

TEST(ControlWidgetsTest, ThePauseSharingToggleQueuesTheChangeAndShowsItAtOnce) {
  TemporaryContainer container;
  ScopedManualClock clock;
  sharedDefaults().setData(
      "quorvel.friends.v1",
      R"({"friends":[],"pending":[],"incoming":[],"shareMode":"free","paused":false,"sameClass":false})");
  WidgetRegistry registry;
  registerControlWidgets(registry);
  const ControlDescription* toggle = registry.control("Quorvel.Control.PauseSharing");
  ViewTester tester([&](ViewContext&) { return toggle->view({}); });
  tester.tap(ViewTester::label("Pause sharing"));
  runMainQueueUntil([&] { return pauseSharingCurrentValue(); });
  // Two effects are checked: the stored flag has changed by now, which is what the toggle draws,
  // and the change also stands in a queue under its own key.
  const std::optional<std::string> queue = sharedDefaults().data("quorvel.widgetactions.v1");
  ASSERT_TRUE(queue);
  EXPECT_NE(queue->find("pauseSharing"), std::string::npos) << *queue;
}

}  // namespace
}  // namespace quorvel
