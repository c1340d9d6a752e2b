/*
 * Builds the rows afresh from the current preferences, so what is listed depends on the state at
 * the time of the call. Each switch is a ToggleRow over a Binding: the getter reads the store when
 * asked, and the setter may refuse to turn on, then writes. Reminder switches write through
 * editPrefs, while push switches go through the model. A lead block is added only if its switch is
 * on during the build, so ReminderSettings has to run again after a flip for the block to come or
 * go. The bindings hold the model by reference, so it must outlive the returned views.
 */
#include "screens/22-profile/reminder_settings.h"

#include "screens/22-profile/lead_block.h"
#include "screens/22-profile/notification_gate.h"
#include "stores/notification_prefs_store.h"
#include "ui/kit/row_divider.h"
#include "ui/kit/toggle_row.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

using ReminderSwitch = bool NotificationPrefs::*;

// The event switch has three states: unset, on and off. Unset follows the profile's reminders, so
// with reminders true it shows on, while a stored false shows off whatever the profile says.
bool eventRemindersOn(const AppModel& model) {
  return model.notifPrefs.prefs().eventReminders.value_or(model.profile.profile().reminders);
}

// Serves the plain bool switches. The pointer to member picks the field, so the getter and the
// setter cannot end up on different ones.
View reminderToggle(AppModel& model, std::string title, ReminderSwitch field) {
  Binding<bool> isOn([&model, field] { return model.notifPrefs.prefs().*field; },
                     [&model, field](bool on) {
                       // Only turning on is gated. A refusal returns before anything is written,
                       // so the getter goes on reporting off; turning off always passes.
                       if (on && !mayTurnOnNotifications(model)) return;
                       model.notifPrefs.editPrefs([&](NotificationPrefs& prefs) { prefs.*field = on; });
                     });
  return ToggleRow(std::move(title), std::nullopt, std::move(isOn));
}

View eventToggle(AppModel& model) {
  Binding<bool> isOn([&model] { return eventRemindersOn(model); },
                     [&model](bool on) {
                       if (on && !mayTurnOnNotifications(model)) return;
                       // From now on the switch no longer follows the profile's reminders.
                       model.notifPrefs.editPrefs([&](NotificationPrefs& prefs) { prefs.eventReminders = on; });
                     });
  return ToggleRow("Event reminders", std::nullopt, std::move(isOn));
}

View pushToggle(AppModel& model, NotificationPrefs::Push category) {
  Binding<bool> isOn([&model, category] { return model.notifPrefs.prefs().pushSwitch(category); },
                     [&model, category](bool on) {
                       if (on && !mayTurnOnNotifications(model)) return;
                       // Goes through the model and not editPrefs, because a push category must
                       // also reach the account.
                       model.setPushPreference(category, on);
                     });
  return ToggleRow(std::string(pushCategoryLabel(category)), std::nullopt, std::move(isOn));
}

}  // namespace

std::string_view pushCategoryLabel(NotificationPrefs::Push category) {
  switch (category) {
    case NotificationPrefs::Push::friendRequest: return "Friend requests";
    case NotificationPrefs::Push::friendAccepted: return "Accepted requests";
    case NotificationPrefs::Push::meetupInvite: return "Meetup invitations";
    case NotificationPrefs::Push::meetupResponse: return "Replies to my meetups";
    case NotificationPrefs::Push::chat: return "Meetup chat messages";
    case NotificationPrefs::Push::classChange: return "Class changes from friends";
  }
  // Reached only by a value outside the enumerators, since each of the six returns above. The
  // results view string literals, so they stay valid without an owner.
  return {};
}

Views ReminderSettings(AppModel& model) {
  const NotificationPrefs& prefs = model.notifPrefs.prefs();
  Views rows{eventToggle(model)};
  if (eventRemindersOn(model))
    rows.push_back(LeadBlock(model.profile, &ReminderDefaults::events,
                             "Before every event. An event can set its own when you edit it."));
  rows.push_back(RowDivider(16));
  rows.push_back(reminderToggle(model, "Meetup reminders", &NotificationPrefs::meetupReminders));
  if (prefs.meetupReminders)
    rows.push_back(LeadBlock(model.profile, &ReminderDefaults::meetups,
                             "Before every meetup you go to. Each meetup can have its own, only for you."));
  rows.push_back(RowDivider(16));
  rows.push_back(reminderToggle(model, "Exam reminders", &NotificationPrefs::examReminders));
  if (prefs.examReminders)
    rows.push_back(
        LeadBlock(model.profile, &ReminderDefaults::exams,
                  "Before every exam that has a time. An exam without one gets a reminder at 18:00 the evening "
                  "before and at 07:30 that day."));
  // The divider comes before the row, which also parts the first category from the exam rows
  // above.
  for (const NotificationPrefs::Push category : NotificationPrefs::allPushCategories) {
    rows.push_back(RowDivider(16));
    rows.push_back(pushToggle(model, category));
  }
  rows.push_back(
      Text("Reminders are Time Sensitive, so they still reach you in a Focus. You can change that for Quorvel in "
           "System Settings \u203A Notifications.")
          .font(Font::system(TextStyle::footnote))
          .foregroundStyle(Theme::mutedColor())
          .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
          .padding(EdgeInsets{12, 16, 12, 16}));
  return rows;
}

}  // namespace quorvel
