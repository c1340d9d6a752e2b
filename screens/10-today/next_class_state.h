#pragma once
// The student's day at the current minute of the app clock, in one value: a meetup
// happening now, the class or event running now, the next one today, the day done (with
// the first item of the coming seven days), or nothing today but something later. The
// Today screen, its wide dashboard and the menu-bar summary of the shell all read this
// one computation. It reads the clock, the timetable, the meetups and the signed-in user
// through observation and keeps nothing. Main queue only.
//
//   const NextClassState state = nextClassState(model);
//   if (const auto* next = std::get_if<NextClassState::Next>(&state.value)) ...

#include <optional>
#include <string>
#include <variant>

#include "model/class_item.h"

namespace quorvel {

// How many days after today the next class day is looked for.
inline constexpr int lookAheadDays = 7;

class AppModel;

// The meetup happening now, as the next-class card shows it.
struct MeetupNow {
  std::string id;
  std::string title;
  std::string start;   // "HH:mm"
  std::string end;     // "HH:mm"; "00:00" for a meetup that runs past midnight
  std::string people;  // "With Ana, Rui and 2 others"; empty when nobody is listed
  std::string note;
  int minutesLeft = 0;
  double progress = 0;

  friend bool operator==(const MeetupNow&, const MeetupNow&) = default;
};

struct NextClassState {
  struct InMeetup {
    MeetupNow meetup;
    friend bool operator==(const InMeetup&, const InMeetup&) = default;
  };
  // A class or single-day event of today running now.
  struct InClass {
    ClassItem item;
    int minutesLeft = 0;
    double progress = 0;
    friend bool operator==(const InClass&, const InClass&) = default;
  };
  // Nothing runs now; this item starts later today.
  struct Next {
    ClassItem item;
    int minutesUntil = 0;
    friend bool operator==(const Next&, const Next&) = default;
  };
  // The first item of a coming day: "Tomorrow" or the weekday's name.
  struct Upcoming {
    std::string label;
    ClassItem item;
    friend bool operator==(const Upcoming&, const Upcoming&) = default;
  };
  // Nothing runs now or later today; `classCount` counts today's timed items.
  struct Done {
    int classCount = 0;
    std::optional<Upcoming> upcoming;
    friend bool operator==(const Done&, const Done&) = default;
  };
  // Today has no timed items; this is the first item of the coming seven days.
  struct Later {
    std::string label;
    ClassItem item;
    friend bool operator==(const Later&, const Later&) = default;
  };

  std::variant<InMeetup, InClass, Next, Done, Later> value;

  friend bool operator==(const NextClassState&, const NextClassState&) = default;
};

NextClassState nextClassState(const AppModel& model);

// The meetup happening now, if any; the first step of `nextClassState`.
std::optional<MeetupNow> currentMeetup(const AppModel& model);

}  // namespace quorvel
