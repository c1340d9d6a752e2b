/*
 * Builds the rows of the section from the model's settings, calendar access and term. A switch
 * pairs a value worked out while the rows are built with a setter that writes to the model, so a
 * change shows once the rows are built again. Turning a switch off writes straight away, while
 * turning it on starts a task that awaits access first. The model is the single store: nothing is
 * kept here between two builds.
 */
#include "screens/22-profile/apple_calendar_settings.h"

#include "model/schedule_store.h"
#include "platform/calendar/event_store.h"
#include "platform/runtime/task.h"
#include "services/calendar/apple_calendar_service.h"
#include "services/calendar/apple_calendar_settings.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/row_divider.h"
#include "ui/kit/toggle_row.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

using SettingsSwitch = bool AppleCalendarSettings::*;

// Off at once; on only after full access was there or granted.
Binding<bool> calendarSwitch(AppModel& model, SettingsSwitch field, bool shownOn) {
  // The setter lives on inside the view, so it holds the model weakly; a strong pointer would let
  // a row keep the model alive.
  const std::weak_ptr<AppModel> weakModel = model.weak_from_this();
  return Binding<bool>(
      [shownOn] { return shownOn; },
      [weakModel, field](bool on) {
        const std::shared_ptr<AppModel> owner = weakModel.lock();
        if (!owner) return;
        if (!on) {
          owner->appleCal->mutateSettings([&](AppleCalendarSettings& settings) { settings.*field = false; });
          return;
        }
        owner->startTask([weakModel, field]() -> Awaitable<void> {
          // Locked anew, because the model may be gone by the time the task runs. From here the
          // strong pointer keeps it alive across the await.
          const std::shared_ptr<AppModel> model = weakModel.lock();
          if (!model) co_return;
          // A refusal writes nothing: a stored false stays false, and a true left from before
          // access was withdrawn stays true.
          if (!co_await model->ensureCalendarAccess()) co_return;
          model->appleCal->mutateSettings([&](AppleCalendarSettings& settings) { settings.*field = true; });
        });
      });
}

View chooseCalendarsRow(AppModel& model, Binding<bool> choosingCalendars) {
  const std::vector<EventCalendar>& calendars = model.appleCal->calendars();
  long long shown = 0;
  // With three calendars of which two are shown the row reads "2 of 3"; an empty list gives "0 of
  // 0".
  for (const EventCalendar& calendar : calendars)
    if (model.appleCal->isShown(calendar)) ++shown;
  const std::string count = std::to_string(shown) + " of " + std::to_string(calendars.size());
  return buttonStyle(
      Button(HStack(0, VerticalAlignment::center,
                    {Text("Choose calendars").font(Font::system(TextStyle::body)), Spacer(8),
                     Text(count).font(Font::system(TextStyle::body)).foregroundStyle(Theme::mutedColor()),
                     views::Image("chevron.right")
                         .font(Font::system(14, FontWeight::semibold))
                         .foregroundStyle(Theme::mutedColor())})
                 .foregroundStyle(Theme::foregroundColor())
                 .padding(Edges::horizontal, 16)
                 .frame({.maxWidth = infinity, .minHeight = 48}),
             [choosingCalendars] { choosingCalendars.set(true); }),
      PressStyle{});
}

}  // namespace

// The unset cases are ruled out before either optional is dereferenced. Negating "end before
// start" lets a one-day term, with both days equal, count as complete.
bool scheduleDatesComplete(const Term& term) { return term.start && term.end && !(*term.end < *term.start); }

Views AppleCalendarSettingsRows(AppModel& model, Binding<bool> choosingCalendars) {
  const AppleCalendarSettings& settings = model.appleCal->settings();
  // Any status other than full access counts as not ready.
  const bool ready = model.appleCal->access() == EventAuthorizationStatus::fullAccess;
  const bool datesComplete = scheduleDatesComplete(model.schedule.overrides.term());
  Views rows{ToggleRow("Show Apple Calendar events",
                       "See them in the Calendar tab, next to your classes. They stay on this device.",
                       calendarSwitch(model, &AppleCalendarSettings::showApple, settings.showApple && ready))};
  // Same condition as the switch above, so the chooser disappears together with it when access is
  // withdrawn, even though the stored setting is still true.
  if (settings.showApple && ready) {
    rows.push_back(RowDivider(16));
    rows.push_back(chooseCalendarsRow(model, choosingCalendars));
  }
  rows.push_back(RowDivider(16));
  rows.push_back(ToggleRow(
      "Add events to Apple Calendar",
      "Meetups you confirmed and your own events, in a calendar called Quorvel. You can still choose event by event.",
      calendarSwitch(model, &AppleCalendarSettings::exportEvents, settings.exportEvents && ready)));
  rows.push_back(RowDivider(16));
  // Takes one condition more than the other two switches. With the setting stored and access
  // granted but no last day, it shows off and is disabled, and the stored value is left alone.
  View schedule = ToggleRow(
      "Add my schedule to Apple Calendar",
      datesComplete ? "Your weekly classes, repeating until the last day of your schedule."
                    : "Needs a first and a last day for your schedule.",
      calendarSwitch(model, &AppleCalendarSettings::exportSchedule, settings.exportSchedule && ready && datesComplete));
  schedule.disabled(!datesComplete);
  rows.push_back(std::move(schedule));
  if (!datesComplete)
    rows.push_back(buttonStyle(Button("Set schedule dates",
                                      [&model] { model.presentSheet(AppSheet{AppSheet::Plain::planSettings}); }),
                               TextButtonStyle{.color = Theme::shared().accentColor(), .fullWidth = false})
                       .padding(Edges::bottom, 8)
                       .frame({.maxWidth = infinity}));
  return rows;
}

}  // namespace quorvel
