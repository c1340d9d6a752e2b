/*
 * Assembles the rows from the profile, the schedule and the exams as they are at the time of the
 * call, so the list must be built again after a change. Rows that open something only set one of
 * the page's flags: the library flag is left to the page, while a confirm flag drives a dialog
 * attached to its own row. Deleting therefore takes two steps, the row raising the flag and the
 * dialog's destructive button running the action. Those actions and the reminder binding refer to
 * the model, which must outlive the rows.
 */
#include "screens/22-profile/schedule_settings.h"

#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "screens/22-profile/lead_block.h"
#include "screens/22-profile/notification_gate.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/row_divider.h"
#include "ui/kit/toggle_row.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

View rowLabel(std::string title, std::string symbol, Fill iconColor, DynamicColor textColor) {
  return HStack(
             8, VerticalAlignment::center,
             {views::Image(std::move(symbol)).foregroundStyle(std::move(iconColor)), Text(std::move(title)), Spacer()})
      .font(Font::system(TextStyle::body))
      .foregroundStyle(textColor)
      .padding(Edges::horizontal, 16)
      .frame({.maxWidth = infinity, .minHeight = 48, .alignment = Alignment::leading()});
}

// Writes the profile's reminders flag, which the event switch in the notification rows also
// follows until it has a value of its own. Flipping this one can therefore change what that one
// shows.
View classReminders(AppModel& model) {
  ProfileStore& profile = model.profile;
  Binding<bool> isOn([&profile] { return profile.profile().reminders; },
                     [&model, &profile](bool on) {
                       if (on && !mayTurnOnNotifications(model)) return;
                       // setProfile takes a whole profile, so the current one is copied and one
                       // field changed; starting from an empty Profile would wipe the rest.
                       Profile edited = profile.profile();
                       edited.reminders = on;
                       profile.setProfile(std::move(edited));
                     });
  return ToggleRow("Class reminders", std::nullopt, std::move(isOn));
}

View replaceMenu(Binding<bool> showLibrary) {
  return Menu(
      rowLabel("Replace schedule with a new photo", "camera", Theme::shared().accentColor(), Theme::foregroundColor()),
      {Button(Label("Choose a picture\u2026", "photo"), [showLibrary] { showLibrary.set(true); })});
}

// Tapping the row never runs `action`; it only sets `confirm`, and the same binding presents the
// dialog. The two delete rows need separate flags, or one tap would raise both dialogs.
View destructiveRow(std::string title, Binding<bool> confirm, std::string question, std::string confirmTitle,
                    std::string message, std::function<void()> action) {
  View button = buttonStyle(Button(rowLabel(title, "trash", Theme::destructiveColor(), Theme::destructiveColor()),
                                   [confirm] { confirm.set(true); }),
                            PressStyle{});
  // Attaches the dialog to `button` in place, which is why the result is not used and `button`
  // itself is returned.
  button.confirmationDialog(
      std::move(question), confirm,
      {View::DialogButton{std::move(confirmTitle), View::DialogButton::Role::destructive, std::move(action)},
       View::DialogButton{"Cancel", View::DialogButton::Role::cancel, [] {}}},
      std::move(message));
  return button;
}

}  // namespace

Views ScheduleSettings(AppModel& model, const ScheduleSettingsFlags& flags) {
  Views rows{classReminders(model)};
  if (model.profile.profile().reminders)
    rows.push_back(LeadBlock(model.profile, &ReminderDefaults::classes,
                             "Before every class. A class can set its own when you edit it."));
  rows.push_back(RowDivider(16));
  rows.push_back(replaceMenu(flags.showLibrary));
  // The divider is added inside the condition, so an empty schedule leaves no stray line behind.
  if (!model.schedule.classes().empty()) {
    rows.push_back(RowDivider(16));
    rows.push_back(
        destructiveRow("Delete schedule", flags.deleteScheduleConfirm, "Delete your whole schedule?", "Delete schedule",
                       "Every class will be removed from this device and from your account. This cannot be undone.",
                       [&model] { model.deleteSchedule(); }));
  }
  if (!model.exams.items().empty()) {
    rows.push_back(RowDivider(16));
    rows.push_back(
        destructiveRow("Delete all exams", flags.deleteExamsConfirm, "Delete all your exams?", "Delete all exams",
                       "Every exam will be removed from this device and from your account, including the ones kept "
                       "from the calendars you scanned. This cannot be undone.",
                       [&model] { model.deleteAllExams(); }));
  }
  return rows;
}

}  // namespace quorvel
