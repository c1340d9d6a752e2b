#pragma once
// One line of the exams lists: the date badge, a bar in the subject's colour, the
// subject with its type, times and room, and at the end the days left and "Check" for
// an exam the scan was unsure of. Tapping it opens the exam sheet. Once one of the
// student's own exams is over it offers "Add grade", or shows the grade, both opening
// the grade alert. The app model comes from the environment.
//
//   ExamRow{.exam = exam, .tint = true, .today = model.clock->dayStart(0)}.body()

#include <optional>
#include <string>

#include "model/exam.h"
#include "platform/foundation/date.h"
#include "platform/ui/view/views.h"

namespace quorvel {

struct ExamRow {
  Exam exam;
  // The bar in the colour of the matched subject; false: grey.
  bool tint = true;
  // The start of the current day.
  Date today;

  View body() const;
  friend bool operator==(const ExamRow&, const ExamRow&) = default;

  // The exam is accepted and over: an earlier day, or today at or after its end (else
  // its start); `minutesNow` is the app clock's minute of the day.
  static bool gradable(const Exam& exam, Date today, int minutesNow);
  // "Today", "Tomorrow", "in N days", or none for a past day or a date that does not read.
  static std::optional<std::string> daysLeftText(const Exam& exam, Date today);
};

}  // namespace quorvel
