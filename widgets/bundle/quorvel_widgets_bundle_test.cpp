/*
 * Checks the registry that registerQuorvelWidgetsBundle fills: the kinds and their order, the
 * names and families of some of them, and the timelines their providers plan. The first two tests
 * read descriptions only; the last one calls the providers and so needs a container for the data
 * and a fixed clock. A widget added to the bundle has to be added to widgetKinds in the same
 * position, or the first test fails.
 */
#include "widgets/bundle/quorvel_widgets_bundle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/clock.h"
#include "platform/time/calendar.h"
#include "platform/ui/testing/resolved_nodes.h"
#include "platform/ui/testing/view_tester.h"

namespace quorvel {
namespace {

// Keeps the registry's order, so a comparison fails on a moved kind as well as on a missing or an
// extra one.
std::vector<std::string> kindsOf(const WidgetRegistry& registry) {
  std::vector<std::string> kinds;
  for (const WidgetKindDescription& widget : registry.widgets()) kinds.push_back(widget.kind);
  return kinds;
}

const std::vector<std::string> widgetKinds{
    "Quorvel.Now",           "Quorvel.Today",         "Quorvel.Agenda",       "Quorvel.Week",      "Quorvel.Month",
    "Quorvel.Meetups",       "Quorvel.Friends",       "Quorvel.FreeTogether", "Quorvel.Exams",     "Quorvel.Menu",
    "Quorvel.DayDial",       "Quorvel.ControlCenter", "Quorvel.AtAGlance",    "Quorvel.StudentID", "Quorvel.LockGlance",
    "Quorvel.LockCountdown", "Quorvel.LockShortcut",  "Quorvel.CardLock",
};

TEST(QuorvelWidgetsBundleTest, EighteenWidgetsThenTheControlsFromVersionTwentySix) {
  WidgetRegistry older;
  // The highest version without controls. The widgets must be the same as on 26, so both
  // registries are compared with one list.
  registerQuorvelWidgetsBundle(older, 25);
  EXPECT_EQ(kindsOf(older), widgetKinds);
  EXPECT_TRUE(older.controls().empty());

  WidgetRegistry current;
  registerQuorvelWidgetsBundle(current, 26);
  EXPECT_EQ(kindsOf(current), widgetKinds);
  std::vector<std::string> controls;
  for (const ControlDescription& control : current.controls())
    controls.push_back(control.kind + "|" + control.displayName);
  // Kind and display name are joined by "|", so this one comparison covers both texts and the
  // order of the controls.
  EXPECT_EQ(controls, (std::vector<std::string>{
                          "Quorvel.Control.SnapEvent|Event from a photo",
                          "Quorvel.Control.PresentCard|Show student card", "Quorvel.Control.MyCode|My QR code",
                          "Quorvel.Control.ScanCode|Scan a friend's code", "Quorvel.Control.Shortcut|Quorvel shortcut",
                          "Quorvel.Control.PauseSharing|Pause sharing", "Quorvel.StudentCardControl|Student card"}));
  EXPECT_EQ(current.control("Quorvel.Control.Shortcut")->description,
            "Scan a timetable, new event, free together, the menu\u2026 you choose.");
}

TEST(QuorvelWidgetsBundleTest, DisplayNamesAndFamilies) {
  WidgetRegistry registry;
  registerQuorvelWidgetsBundle(registry, 26);
  using enum WidgetFamily;
  // A sample of the kinds, mostly ones whose display name is not simply the end of the kind. The
  // families are compared as ordered lists, so the same families in another order would fail.
  const struct {
    const char* kind;
    const char* displayName;
    std::vector<WidgetFamily> families;
  } cases[] = {
      {"Quorvel.Today", "Day", {systemSmall, systemMedium, systemLarge}},
      {"Quorvel.Now", "Now", {systemSmall, systemMedium}},
      {"Quorvel.Menu", "Cafeteria", {systemSmall, systemMedium, systemLarge}},
      {"Quorvel.DayDial", "Day dial", {systemLarge}},
      {"Quorvel.ControlCenter", "Shortcuts", {systemSmall, systemMedium, systemLarge}},
      {"Quorvel.AtAGlance", "Notifications", {systemMedium, systemLarge}},
      {"Quorvel.StudentID", "Student ID", {systemSmall}},
      {"Quorvel.LockGlance", "At a glance", {accessoryRectangular, accessoryInline}},
      {"Quorvel.CardLock", "Student card", {accessoryCircular}},
  };
  for (const auto& entry : cases) {
    const WidgetKindDescription* widget = registry.widget(entry.kind);
    // Stops the test on an unknown kind, because the pointer is read on the next lines.
    ASSERT_NE(widget, nullptr) << entry.kind;
    EXPECT_EQ(widget->displayName, entry.displayName);
    EXPECT_EQ(widget->supportedFamilies, entry.families) << entry.kind;
  }
}

// The deep link the entry's view carries.
std::string linkOf(const TimelineEntry& entry) {
  // Draws the view and takes the first resolved node that has a widgetURL; a view without one
  // gives an empty text. The tester's closure holds a copy of the entry's view.
  ViewTester tester([view = entry.view](ViewContext&) { return view(); });
  const auto linked = resolvedNodes(tester, [](const Node& node) { return !node.style.rare().widgetURL.empty(); });
  return linked.empty() ? "" : linked.front()->node->style.rare().widgetURL;
}

TEST(QuorvelWidgetsBundleTest, TheLockScreenLaunchersLastOneEntryAndTheOthersFollowTheDay) {
  TemporaryContainer container;
  ScopedManualClock clock{*Calendar::current().date(2025, 3, 12, 9, 0)};
  WidgetRegistry registry;
  registerQuorvelWidgetsBundle(registry, 26);
  // The Quorvel.LockShortcut row also shows that a configuration gets through lastingProvider to
  // the view: the action presentCard comes out as "present-card" in the link.
  const struct {
    const char* kind;
    WidgetFamily family;
    std::string configuration;
    bool lasting;
    std::string link;
  } cases[] = {
      {"Quorvel.CardLock", WidgetFamily::accessoryCircular, "{}", true, "quorvel://card"},
      {"Quorvel.LockShortcut", WidgetFamily::accessoryCircular, R"({"action":"presentCard"})", true,
       "quorvel://do/present-card"},
      {"Quorvel.LockCountdown", WidgetFamily::accessoryCircular, "{}", false, "quorvel://today"},
      {"Quorvel.LockGlance", WidgetFamily::accessoryInline, R"({"kind":"agenda"})", false, "quorvel://today"},
      {"Quorvel.Exams", WidgetFamily::systemSmall, "{}", false, "quorvel://exams"},
  };
  for (const auto& each : cases) {
    const Timeline timeline =
        registry.widget(each.kind)->provider.timeline({.family = each.family, .configuration = each.configuration});
    // The first entry is read below, so an empty timeline has to end the test here.
    ASSERT_FALSE(timeline.entries.empty()) << each.kind;
    // Lasting takes both conditions, a single entry and the policy never; a timeline that meets
    // only one of them counts as following the day.
    EXPECT_EQ(timeline.entries.size() == 1 && timeline.policy == TimelinePolicy::never, each.lasting) << each.kind;
    EXPECT_EQ(linkOf(timeline.entries.front()), each.link) << each.kind;
  }
}

}  // namespace
}  // namespace quorvel
