#pragma once
// The one local notification that invites the student back after a week without
// opening the app. Built here, added by the app shell on every activation (after it
// removed the previous one), so it always fires a week after the last visit, on a
// working day at 08:15 local time.
//
//   ComebackRequest request = scheduleComebackNotification(Clock::shared().now());

#include <string>

#include "platform/foundation/date.h"
#include "platform/time/calendar.h"

namespace quorvel {

// The fields of a calendar trigger: the local wall-clock time it names, so a daylight-saving
// change between now and then does not move it. It does not repeat.
struct ComebackTrigger {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;

  friend bool operator==(const ComebackTrigger&, const ComebackTrigger&) = default;
};

// A notification request with the default sound and no badge, thread, category or user info.
struct ComebackRequest {
  static constexpr std::string_view identifier = "quorvel.comeback";

  std::string title = "Hey, how are your studies going? \U0001F4DA";
  std::string body = "Don't forget to keep your classes and exams organized. We're here whenever you need us!";
  ComebackTrigger trigger;

  friend bool operator==(const ComebackRequest&, const ComebackRequest&) = default;
};

// Seven days on, moved past the weekend of the calendar's locale, at 08:15.
Date comebackFireDate(Date now, const Calendar& calendar);

// The request for `comebackFireDate` of now in the current calendar. Adds nothing.
ComebackRequest scheduleComebackNotification(Date now);

}  // namespace quorvel
