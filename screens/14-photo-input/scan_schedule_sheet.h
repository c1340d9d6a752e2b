#pragma once
// The sheet that turns one photo of a timetable into classes of the week: it asks
// whether the photo's classes join the week or replace it (unless told, or the week is
// empty), takes a picture (chosen, dropped, or handed over in `pendingScanPhoto`),
// shows the reading, then the classes found for review, and applies them. The sheet of
// `AppSheet::Scan`; while it reads or holds a result it reports panel work "scan", so
// the shell parks it rather than closing it. The app model comes from the environment.
//
//   ScanScheduleSheet(scan.mode)

#include <optional>
#include <string>
#include <vector>

#include "app/model/app_sheet.h"
#include "model/class_item.h"
#include "platform/ui/view/views.h"

namespace quorvel {

class AppModel;

View ScanScheduleSheet(std::optional<ScanMode> initialMode);

// In add mode, whether the week already has a class on the found class's day, at its
// start, with its subject (texts compared exactly); never in replace mode.
bool isInWeek(const ClassItem& found, ScanMode mode, const std::vector<ClassItem>& week);
// "Add 2 classes", "Nothing new to add", "Create schedule", "Replace current schedule".
std::string scanPrimaryTitle(ScanMode mode, const std::vector<ClassItem>& found, const std::vector<ClassItem>& week);
// Writes the classes, closes the sheet, tells of classes to check, and offers the
// review of matching scanned exams a moment later.
void applyScannedClasses(AppModel& model, const std::vector<ClassItem>& found, ScanMode mode);

}  // namespace quorvel
