#pragma once
// The start and end ("HH:mm") of a calendar event, which the classmates sheet carries
// to ask which friends attend that event. Never stored.

#include <string>

namespace quorvel {

struct EventWindow {
  std::string start;
  std::string end;

  friend bool operator==(const EventWindow&, const EventWindow&) = default;
};

}  // namespace quorvel
