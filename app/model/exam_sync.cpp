#include "app/model/app_model.h"

#include <set>

#include "model/exam_matcher.h"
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
  const std::vector<std::string> wanted = ExamMatcher::tokens(*subject);
  for (const ClassItem& item : schedule.classes())
    if (ExamMatcher::tokens(item.subject) == wanted) return item.displayColor();
  return Theme::shared().accentColor();
}

int AppModel::examMatchCount() const {
  const std::vector<std::string> subjects = matchExamSubject();
  if (subjects.empty()) return 0;
  std::vector<ExamMatcher::SubjectRef> references;
  std::set<std::string> seen;
  for (const Exam& exam : exams.pending()) {
    // Line breaks stay: only spaces count as the key's padding.
    std::string key = text::trimmed(text::lowercased(exam.code + "|" + exam.subject), text::TrimSet::whitespace);
    if (!seen.insert(key).second) continue;
    references.push_back({.key = std::move(key), .subject = exam.subject, .code = exam.code});
  }
  return static_cast<int>(ExamMatcher::match(references, subjects).size());
}

Awaitable<void> AppModel::announceExamMatches(double delay) { return announceLater(weak_from_this(), delays, delay); }

Awaitable<void> AppModel::announceLater(std::weak_ptr<AppModel> weakModel, Clock& clock, double delay) {
  try {
    co_await clock.sleep(delay);
  } catch (...) {
    // The announcement is never cancelled on purpose; an ended wait still announces.
    if (!isCancellation(std::current_exception())) throw;
  }
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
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
  Task::start(showSheetAfter(reviewSheetDelaySeconds, AppSheet{AppSheet::ScanExams{ExamScanEntry::reviewPending}}));
}

}  // namespace quorvel
