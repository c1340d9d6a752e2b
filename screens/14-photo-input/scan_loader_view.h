#pragma once
// What the student watches while a timetable photo is read: the picture with the
// reading overlay (a week preview in its place once the week is being built), the four
// steps with the current one marked, and how many classes were found. It only mirrors
// the scan controller's `phase` and `found`; callers build it again when they change.
// The timetable scan sheet shows it at the sheet sizes, the onboarding flow's timetable
// step at the large ones.
//
//   ScanLoaderView(photo, controller->phase.get(), controller->found.get(), ScanLoaderScale::sheet, scanStepTexts())

#include <string>
#include <vector>

#include "model/class_item.h"
#include "platform/graphics/geometry.h"
#include "platform/image/image.h"
#include "platform/ui/view/views.h"
#include "screens/14-photo-input/scan_controller.h"

namespace quorvel {

// "Uploading your photo", "Reading your timetable", "Checking every class", "Building your week".
const std::vector<std::string>& scanStepTexts();

enum class ScanLoaderScale { sheet, large };
View ScanLoaderView(ImageRef photo, ScanPhase phase, std::vector<ClassItem> found, ScanLoaderScale scale,
                    std::vector<std::string> steps);

// One row of a scan's checklist: a tick on the accent (done), a spinner (active) or an
// empty ring (pending) before the step's text, muted while pending. The event scan
// loader draws its steps with it too. Its changes animate whenever `animationKey` changes.
enum class ScanStepState { done, active, pending };
View ScanStepRow(const std::string& label, ScanStepState state, const std::string& animationKey);

// The picture card's size for the phase: the picture's proportion (at least 0.2) fitted
// into the phase's box.
Size scanPhotoSize(const quorvel::Image& photo, ScanPhase phase, bool large);

// What the week preview spans: Monday to Friday at least, and whole hours around the classes.
struct MiniWeekSpan {
  int dayCount = 5;
  int firstHour = 8;
  int lastHour = 18;
  friend bool operator==(const MiniWeekSpan&, const MiniWeekSpan&) = default;
};
MiniWeekSpan miniWeekSpan(const std::vector<ClassItem>& classes);

// "Reading your timetable. Checking every class, step 3 of 4."
std::string scanLoaderAccessibilityLabel(const std::vector<std::string>& steps, ScanPhase phase);

}  // namespace quorvel
