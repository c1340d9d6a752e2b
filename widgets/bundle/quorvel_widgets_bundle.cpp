/*
 * Fills a registry from one table: a row gives a kind its texts, families, step and view, and the
 * loop below turns it into a registration with a timeline provider. The provider comes either from
 * quorIntentProvider, which is handed the row's step, or from lastingProvider, which plans one
 * entry and asks for no further plan. Rows are registered in table order, so moving one changes
 * the order in which the registry lists the widgets. The controls come after the widgets and
 * depend on the system version.
 */
#include "widgets/bundle/quorvel_widgets_bundle.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/clock.h"
#include "widgets/campus/exams_widget_view.h"
#include "widgets/campus/menu_widget_view.h"
#include "widgets/campus/student_id_widget_view.h"
#include "widgets/controls/control_widgets.h"
#include "widgets/data/timeline_planner.h"
#include "widgets/lock/lock_countdown_view.h"
#include "widgets/lock/lock_glance_view.h"
#include "widgets/lock/lock_launchers.h"
#include "widgets/planning/agenda_widget_view.h"
#include "widgets/planning/control_center_widget_view.h"
#include "widgets/planning/day_dial_widget_view.h"
#include "widgets/planning/planned_widgets.h"
#include "widgets/provider/quor_intent_provider.h"
#include "widgets/social/free_together_widget_view.h"
#include "widgets/social/friends_widget_view.h"
#include "widgets/social/meetups_widget_view.h"
#include "widgets/social/notifications_widget_view.h"

namespace quorvel {

namespace {

constexpr WidgetFamily small = WidgetFamily::systemSmall;
constexpr WidgetFamily medium = WidgetFamily::systemMedium;
constexpr WidgetFamily large = WidgetFamily::systemLarge;

// One row of the table. Rows are filled by position, so a new field belongs at the end with a
// default, or has to be added to every row in the same place. The texts are plain pointers and
// must point to something that outlives the row, as the literals below do.
struct BundleMember {
  const char* kind;
  const char* displayName;
  const char* description;
  // The configuration intent; empty for none.
  const char* configuration;
  // The families the widget may be placed in. The board refuses any other: Quorvel.Now in
  // systemLarge sets a problem and places nothing.
  std::vector<WidgetFamily> families;
  // Handed to quorIntentProvider as it is, where no value is different from zero. A row with
  // ownProvider set does not use it.
  std::optional<int> step;
  // The two lock-screen launchers plan no day: one entry that lasts.
  bool ownProvider = false;
  // The widget's own view.
  QuorWidgetBody body{};
};

// One lasting entry of the real data, for a widget that changes only when the data does.
WidgetProvider lastingProvider(QuorWidgetBody body) {
  // One closure serves as placeholder, as snapshot and as the timeline's only entry, so all three
  // load the data and read the clock anew when they are called. It copies body because the
  // provider outlives this call.
  const auto now = [body](const TimelineContext& context) {
    QuorConfigEntry entry{
        .quor = QuorEntry::at(Clock::shared().now(), std::make_shared<const QuorData>(QuorData::load())),
        .config = context.configuration};
    // The view is called after the context is gone, so it keeps its own entry, family and body.
    // The data sits behind a shared pointer: copies of the entry share one load, and the view
    // shows what was stored when the entry was made, however late it is drawn.
    return TimelineEntry{.date = entry.quor.date,
                         .view = [entry, family = context.family, body] { return body(entry, family); }};
  };
  // With the policy never, a change in the data shows only once the timeline is asked for again,
  // as a reload request from the app does.
  return {.placeholder = now, .snapshot = now, .timeline = [now](const TimelineContext& context) {
            return Timeline{.entries = {now(context)}, .policy = TimelinePolicy::never};
          }};
}

}  // namespace

// Widgets are found by the kind strings given here, in place() and in registry.widget(), so a
// changed kind has to be changed wherever it is named.
void registerQuorvelWidgetsBundle(WidgetRegistry& registry, int systemVersion) {
  // Kind and display name can differ, so look a widget up by its kind: "Quorvel.Today" shows as
  // "Day", and "Quorvel.AtAGlance" as "Notifications", while the name "At a glance" belongs to
  // "Quorvel.LockGlance". A row with a lambda has a view that takes no family; the lambda drops
  // that argument to fit QuorWidgetBody.
  const std::vector<BundleMember> members{
      {"Quorvel.Now",
       "Now",
       "What's on right now, live: your class, your free time, an exam or a meetup.",
       "NowConfig",
       {small, medium},
       5,
       false,
       NowWidget},
      {"Quorvel.Today",
       "Day",
       "Today (or tomorrow) at a glance: classes, events, exams and meetups. Choose what it shows.",
       "DayConfig",
       {small, medium, large},
       std::nullopt,
       false,
       DayWidget},
      {"Quorvel.Agenda",
       "Agenda",
       "The days ahead: events, exams, meetups and what changes in your classes.",
       "AgendaConfig",
       {medium, large},
       std::nullopt,
       false,
       [](const QuorConfigEntry& entry, WidgetFamily) { return AgendaWidget(entry); }},
      {"Quorvel.Week",
       "Week",
       "Your timetable as it really is this week: cancelled classes, events, exams and meetups included.",
       "WeekConfig",
       {small, medium, large},
       std::nullopt,
       false,
       WeekWidget},
      {"Quorvel.Month",
       "Month",
       "The month at a glance, with what is on today.",
       "MonthConfig",
       {medium, large},
       std::nullopt,
       false,
       MonthWidget},
      {"Quorvel.Meetups",
       "Meetups",
       "Your next plan, who's coming and the chat. Answer invitations without opening the app.",
       "MeetupsConfig",
       {small, medium, large},
       15,
       false,
       MeetupsWidget},
      {"Quorvel.Friends",
       "Friends",
       "Who's free now and until when, or the next time you're all free. Answer friend requests here.",
       "FriendsConfig",
       {small, medium, large},
       std::nullopt,
       false,
       FriendsWidget},
      {"Quorvel.FreeTogether",
       "Free together",
       "Everybody's day side by side, and the times you're all free. Propose a meetup in one tap.",
       "FreeTogetherConfig",
       {medium, large},
       15,
       false,
       FreeTogetherWidget},
      {"Quorvel.Exams",
       "Exams",
       "Your next exams and how many days are left. Some subjects or all of them, with your grades.",
       "ExamsConfig",
       {small, medium, large},
       std::nullopt,
       false,
       ExamsWidget},
      {"Quorvel.Menu",
       "Cafeteria",
       "Today's menu at the cafeteria, and tomorrow's after lunch. Only works with some universities, not all.",
       "MenuConfig",
       {small, medium, large},
       std::nullopt,
       false,
       MenuWidget},
      {"Quorvel.DayDial",
       "Day dial",
       "Your day as a clock face, round or around the edge, with the time you're free with friends.",
       "DialConfig",
       {large},
       15,
       false,
       [](const QuorConfigEntry& entry, WidgetFamily) { return DayDialWidget(entry); }},
      {"Quorvel.ControlCenter",
       "Shortcuts",
       "One tap to snap an event, show your card or your QR code, or invite friends. Pick the buttons.",
       "ShortcutsConfig",
       {small, medium, large},
       5,
       false,
       [](const QuorConfigEntry& entry, WidgetFamily) { return ControlCenterWidget(entry); }},
      {"Quorvel.AtAGlance",
       "Notifications",
       "Friend requests, invitations and replies you haven't seen yet.",
       "AlertsConfig",
       {medium, large},
       15,
       false,
       AtAGlanceWidget},
      {"Quorvel.StudentID",
       "Student ID",
       "Open your digital student card. It stays locked until Face ID.",
       "StudentIDConfig",
       {small},
       std::nullopt,
       false,
       StudentIDWidget},
      {"Quorvel.LockGlance",
       "At a glance",
       "Your class, exam, plan or the cafeteria menu, right under the clock.",
       "GlanceConfig",
       {WidgetFamily::accessoryRectangular, WidgetFamily::accessoryInline},
       5,
       false,
       LockGlanceWidget},
      {"Quorvel.LockCountdown",
       "Countdown",
       "A ring that fills up as your class, exam or meetup gets closer.",
       "CountdownConfig",
       {WidgetFamily::accessoryCircular},
       5,
       false,
       LockCountdownWidget},
      {"Quorvel.LockShortcut",
       "Shortcut",
       "Straight to a scan, your QR code, your card or a new meetup.",
       "LockShortcutConfig",
       {WidgetFamily::accessoryCircular},
       std::nullopt,
       true,
       LockShortcutWidget},
      {"Quorvel.CardLock",
       "Student card",
       "Open your student card from the Lock Screen.",
       "",
       {WidgetFamily::accessoryCircular},
       std::nullopt,
       true,
       CardLockWidget},
  };
  for (const BundleMember& member : members) {
    // A reference into the local table, which is gone when this function returns, so a provider
    // has to keep its own copy; lastingProvider does so by capturing body by value.
    const QuorWidgetBody& body = member.body;
    // ownProvider decides who plans: Quorvel.CardLock gets a single lasting entry, while
    // Quorvel.Now goes to quorIntentProvider with 5 and Quorvel.Today with no step. The empty
    // intent of Quorvel.CardLock is what leaves it without a settings form.
    registry.registerWidget(
        {.kind = member.kind,
         .displayName = member.displayName,
         .description = member.description,
         .supportedFamilies = member.families,
         .provider = member.ownProvider ? lastingProvider(body) : quorIntentProvider(member.step, body),
         .configurationIntent = member.configuration});
  }
  // The first version with controls is included: 26 registers them, 25 leaves registry.controls()
  // empty.
  if (systemVersion >= controlsSystemVersion) registerControlWidgets(registry);
}

}  // namespace quorvel
