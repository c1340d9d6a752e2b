// The exam questions of an entry, which the Exams widget and the lock-screen topic share.
#include <algorithm>

#include "model/clock_time.h"
#include "model/day_key.h"
#include "widgets/data/quor_entry.h"

namespace quorvel {

namespace {

// The minute an exam with a start ends: its end, else two hours after its start.
std::int64_t examEndMinute(const Exam& exam) {
  return exam.end ? minutesSinceMidnight(*exam.end) : minutesSinceMidnight(exam.start.value_or("")) + 120;
}

}  // namespace

std::vector<Exam> QuorEntry::upcomingExams() const {
  const std::string today = dayFormatter().format(selectedDayDate());
  const std::int64_t now = wholeMinute();
  std::vector<Exam> upcoming;
  for (const Exam& exam : data->exams) {
    if (exam.date > today || (exam.date == today && (!exam.start || examEndMinute(exam) > now)))
      upcoming.push_back(exam);
  }
  return upcoming;
}

int QuorEntry::daysUntil(const Exam& exam) const {
  const std::optional<Date> day = dayFormatter().parse(exam.date);
  return day ? Calendar::current().daysBetween(selectedDayDate(), *day) : 0;
}

bool QuorEntry::isRunning(const Exam& exam) const {
  if (daysUntil(exam) != 0 || !exam.start) return false;
  const std::int64_t now = wholeMinute();
  return minutesSinceMidnight(*exam.start) <= now && now < examEndMinute(exam);
}

std::string QuorEntry::countdownText(const Exam& exam) const {
  if (isRunning(exam)) return "Now";
  const int days = daysUntil(exam);
  if (days < 1) return "Today";
  if (days == 1) return "Tomorrow";
  return "in " + std::to_string(days) + " days";
}

}  // namespace quorvel
