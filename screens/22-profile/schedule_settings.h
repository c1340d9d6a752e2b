#pragma once
// The rows of the profile's "Schedule" section: "Class reminders" with the default
// class leads under it while on, the menu that replaces the timetable from a photo (it
// opens the page's photo library), and "Delete schedule" and "Delete all exams", each
// behind a confirmation and shown only while there is something to delete.
//
//   InsetGroup(ScheduleSettings(model, {.deleteScheduleConfirm = ..., .deleteExamsConfirm = ..., .showLibrary = ...}))

#include "app/model/app_model.h"
#include "platform/ui/view/views.h"

namespace quorvel {

// The flags of the profile page that the section sets.
struct ScheduleSettingsFlags {
  Binding<bool> deleteScheduleConfirm;
  Binding<bool> deleteExamsConfirm;
  Binding<bool> showLibrary;
};

Views ScheduleSettings(AppModel& model, const ScheduleSettingsFlags& flags);

}  // namespace quorvel
