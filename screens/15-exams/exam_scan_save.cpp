// The review footer of the exam scan sheet and the save of the reviewed exams.

#include "model/exam_store.h"
#include "screens/11-week/plan_sheet_shell.h"
#include "screens/15-exams/scan_exams_state.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

constexpr double addedToastSeconds = 3.0;
constexpr double keptToastSeconds = 3.4;

std::string examsWord(std::size_t count) { return count == 1 ? "exam" : "exams"; }

}  // namespace

// The ticked set decides first, so two ticked ids give "Add 2 exams" with or without a timetable.
// With nothing ticked, the title depends on the timetable: with one there is nothing to save,
// without one the button offers to keep what was found.
std::string ScanExamsSheetState::reviewButtonTitle() const {
  const std::size_t count = selected.get().size();
  if (count > 0) return "Add " + std::to_string(count) + " " + examsWord(count);
  if (hasTimetable()) return "Nothing selected";
  return "Keep " + std::to_string(found.get().size()) + " exams for later";
}

View ScanExamsSheetState::reviewFooter() const {
  const ScanExamsSheetState sheet = *this;
  const bool timetable = hasTimetable();
  View button = buttonStyle(Button(reviewButtonTitle(), [sheet] { sheet.saveReviewed(); }),
                            GlassAccentButtonStyle{.minHeight = 54});
  // With a timetable, saveReviewed leaves unticked exams out, so an empty selection would have
  // nothing to store and the button is off. Without a timetable it stays on, because a new scan
  // can be kept whole as pending.
  button.disabled(timetable && selected.get().empty());
  Views items{std::move(button)};
  if (!timetable && entry == ExamScanEntry::newScan) {
    View note = Text(selected.get().empty() ? "The exams stay here until you add your timetable."
                                            : "The others stay here until you add your timetable.");
    note.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor());
    items.push_back(std::move(note));
  }
  if (wide) {
    items.push_back(buttonStyle(Button("Cancel", [sheet] { sheet.cancel(); }),
                                TextButtonStyle{.color = Theme::foregroundColor(), .fullWidth = true}));
  }
  return VStack(6, HorizontalAlignment::center, std::move(items));
}

void ScanExamsSheetState::saveReviewed() const {
  const bool timetable = hasTimetable();
  // Ids absent from this set are either kept as pending or left out, as the loop below decides.
  const std::set<std::string>& ticked = selected.get();
  std::vector<Exam> saved;
  for (const Subject& subject : subjects()) {
    // The class is looked up once per subject and shared by its ticked exams. Without a timetable
    // it is nullopt, which also clears a class the scanned exam may carry.
    const std::optional<std::string> linked = timetable ? classFor(subject.key) : std::nullopt;
    for (const Exam& exam : subject.exams) {
      // For five exams of a new scan with two ticked and no timetable, saved ends with two
      // accepted and three pending exams. With a timetable it holds just the two. Kept exams
      // retain their flag and reason for a later check, while accepting one clears both.
      if (ticked.contains(exam.id)) {
        Exam accepted = exam;
        accepted.status = Exam::Status::accepted;
        accepted.classSubject = linked;
        accepted.flagged = false;
        accepted.flagReason.clear();
        saved.push_back(std::move(accepted));
      } else if (entry == ExamScanEntry::newScan && !timetable) {
        Exam kept = exam;
        kept.status = Exam::Status::pending;
        saved.push_back(std::move(kept));
      }
    }
  }
  const ExamMergeCounts counts = model->exams.mergeScanned(saved);
  const std::size_t count = ticked.size();
  AppModel& app = *model;
  app.calendarMode.set(CalendarMode::exams);
  app.selectTab(AppTab::calendar);
  PlanSheetShell::close(app);
  // The second toast needs an empty selection and a merge that added or updated something. If
  // neither branch applies, the sheet closes without a message.
  if (count > 0) {
    std::string text = std::to_string(count) + " " + examsWord(count) + " added";
    if (counts.unchanged >= 1) text += ", " + std::to_string(counts.unchanged) + " already there";
    app.flashToast(std::move(text), addedToastSeconds);
  } else if (counts.added + counts.updated >= 1) {
    app.flashToast("Exams saved. Add your timetable to find yours.", keptToastSeconds);
  }
}

}  // namespace quorvel
