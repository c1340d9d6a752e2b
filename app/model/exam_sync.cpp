/*
 * Ties pending exams to the timetable: it colours an exam like the first class with the same
 * subject tokens, counts the exams that match, and announces that count. The announcement waits,
 * counts, switches the calendar to exams and shows a toast whose action runs reviewPendingExams.
 * Colour lookups share the examColors cache, which holds for one revision of the schedule's
 * classes.
 */
#include "app/model/app_model.h"

#include <set>

#include "model/exam_matcher.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "platform/runtime/pause.h"
#include "platform/text/case_mapping.h"
#include "platform/text/splitting.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

constexpr double announcementSeconds = 7.0;
constexpr double reviewSheetDelaySeconds = 0.1;

std::string subjectsFoundText(int count) {
  return "We found " + std::to_string(count) + (count == 1 ? " subject" : " subjects") +
         " of your timetable in your exam calendar.";
}

}  // namespace

std::vector<std::string> AppModel::matchExamSubject() const {
  std::vector<std::string> subjects;
  for (const ClassItem& item : schedule.classes()) subjects.push_back(item.subject);
  return ExamMatcher::distinctSubjects(subjects);
}

DynamicColor AppModel::examColor(const std::optional<std::string>& subject) const {
  if (!subject) return Theme::shared().accentColor();
  // Read on every call, so a render that asks follows the timetable's changes.
  const std::vector<ClassItem>& classes = schedule.classes();
  // Tokens and colours are dropped together when the revision moves, so classTokens keeps one
  // entry per class in the order of classes. The search below relies on that when it uses one
  // index for both.
  if (examColors.classesRevision != schedule.classesRevision()) {
    examColors.classesRevision = schedule.classesRevision();
    examColors.colours.clear();
    examColors.classTokens.clear();
    for (const ClassItem& item : classes) examColors.classTokens.push_back(ExamMatcher::tokens(item.subject));
  }
  auto found = examColors.colours.find(*subject);
  if (found == examColors.colours.end()) {
    std::optional<Color> colour;
    const std::vector<std::string> wanted = ExamMatcher::tokens(*subject);
    for (std::size_t index = 0; index < classes.size() && !colour; ++index)
      if (examColors.classTokens[index] == wanted) colour = classes[index].displayColor();
    // An empty colour is stored too, so a subject without a class is searched for once per
    // revision and not on each call.
    found = examColors.colours.emplace(*subject, colour).first;
  }
  // The accent is read each time: the student may pick another one.
  return found->second ? DynamicColor(*found->second) : Theme::shared().accentColor();
}

int AppModel::examMatchCount() const {
  const std::vector<std::string> subjects = matchExamSubject();
  if (subjects.empty()) return 0;
  std::vector<ExamMatcher::SubjectRef> references;
  std::set<std::string> seen;
  for (const Exam& exam : exams.pending()) {
    // Line breaks stay: only spaces count as the key's padding.
    std::string key = text::trimmed(text::lowercased(exam.code + "|" + exam.subject), text::TrimSet::whitespace);
    // Code M1 with subject Maths and code m1 with MATHS both give the key m1|maths; the first
    // becomes a reference and the repeat is skipped, so it is not counted twice.
    if (!seen.insert(key).second) continue;
    references.push_back({.key = std::move(key), .subject = exam.subject, .code = exam.code});
  }
  return static_cast<int>(ExamMatcher::match(references, subjects).size());
}

// Passes a weak pointer, so the wait does not keep the model alive.
Awaitable<void> AppModel::announceExamMatches(double delay) { return announceLater(weak_from_this(), delays, delay); }

Awaitable<void> AppModel::announceLater(std::weak_ptr<AppModel> weakModel, Clock& clock, double delay) {
  // The announcement is never cancelled on purpose; an ended wait still announces.
  co_await pause(delay, clock);
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  // Counted after the wait, so exams or classes changed during the delay are taken into account. A
  // count of zero leaves the calendar mode as it was.
  const int count = model->examMatchCount();
  if (count == 0) co_return;
  model->calendarMode.set(CalendarMode::exams);
  model->flashToast(subjectsFoundText(count), announcementSeconds, "Review", [weakModel] {
    if (const std::shared_ptr<AppModel> shown = weakModel.lock()) shown->reviewPendingExams();
  });
}

void AppModel::reviewPendingExams() {
  toastTask.get().cancel();
  clearToast();
  startTask(showSheetAfter(reviewSheetDelaySeconds, AppSheet{AppSheet::ScanExams{ExamScanEntry::reviewPending}}));
}

}  // namespace quorvel
