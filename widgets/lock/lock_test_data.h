#pragma once
// What the lock-screen widgets' tests share: a Wednesday (12 March 2025, weekday 2) with
// two classes, Maths 09:00–10:30 in Room 204 and Physics 13:00–14:00 in Lab, and Art on
// Thursday at 09:00, with exams, meetups and friends added as each test needs, and an
// entry of any moment of it.
//
//   QuorData data = lockDay();
//   data.exams = {lockExam("2025-03-12", "16:00", "18:00")};
//   const QuorEntry entry = lockEntry(lockAt(9, 30), data);

#include <memory>
#include <optional>
#include <string>

#include "platform/time/calendar.h"
#include "widgets/data/quor_entry.h"

namespace quorvel {

inline Date lockAt(int hour, int minute, int second = 0, int day = 12) {
  return *Calendar::current().date(2025, 3, day, hour, minute, second);
}

inline ClassItem lockClass(std::string subject, int weekday, std::string start, std::string end,
                           std::string room = "") {
  return {.id = subject + start,
          .subject = std::move(subject),
          .day = weekday,
          .start = std::move(start),
          .end = std::move(end),
          .room = std::move(room)};
}

inline QuorData lockDay() {
  return {.classes = {lockClass("Maths", 2, "09:00", "10:30", "Room 204"),
                      lockClass("Physics", 2, "13:00", "14:00", "Lab"), lockClass("Art", 3, "09:00", "10:00")}};
}

inline Exam lockExam(std::string date, std::optional<std::string> start, std::optional<std::string> end,
                     std::string subject = "Chemistry") {
  return {.id = "exam-" + subject + date,
          .subject = std::move(subject),
          .room = "A1",
          .date = std::move(date),
          .start = std::move(start),
          .end = std::move(end)};
}

inline WMeetup lockMeetup(Date start, std::optional<Date> end = std::nullopt, std::string place = "Cafe") {
  return {.id = "m1", .place = std::move(place), .startsAt = start, .endsAt = end, .isMine = true};
}

inline QuorEntry lockEntry(Date date, QuorData data) {
  return QuorEntry::at(date, std::make_shared<const QuorData>(std::move(data)));
}

}  // namespace quorvel
