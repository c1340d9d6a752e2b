#include "app/model/app_model.h"

#include "model/exam_store.h"
#include "model/schedule_store.h"

namespace quorvel {

namespace {

constexpr double confirmationSeconds = 2.4;

}  // namespace

void AppModel::deleteSchedule() {
  // The store reports the empty timetable, which the callbacks carry to the backend.
  // Events, days off and the term stay.
  schedule.importClasses({}, ImportMode::replace);
  flashToast("Schedule deleted", confirmationSeconds);
}

void AppModel::deleteAllExams() {
  std::vector<std::string> ids;
  for (const Exam& exam : exams.items()) ids.push_back(exam.id);
  exams.remove(ids);
  flashToast("Exams deleted", confirmationSeconds);
}

}  // namespace quorvel
