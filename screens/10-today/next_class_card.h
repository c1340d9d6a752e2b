#pragma once
// The card at the top of the Today screen: what runs now or comes next (a meetup, a
// class or a calendar event) with a progress ring and one action, or a short summary of
// a day that is done. It computes only its texts and ring values from the state it is
// given and never touches the app model; the two actions are the screen's.
//
//   NextClassCard{.state = nextClassState(model), .onMeetup = openMeetup, .onClassmates = openClassmates}.body()

#include <functional>

#include "platform/ui/view/view.h"
#include "screens/10-today/next_class_state.h"

namespace quorvel {

struct NextClassCard {
  NextClassState state;
  // "Open meetup", with the meetup shown.
  std::function<void(const MeetupNow&)> onMeetup;
  // "See classmates" or "See friends here", with the item shown.
  std::function<void(const ClassItem&)> onClassmates;

  View body() const;
};

}  // namespace quorvel
