#pragma once
// The things a student can jump to from outside the app (take a photo of an event, scan
// a timetable, show the student card, open a page), with each one's picker title, its
// route into the app (a pending-route text: "do/…" runs an action, the others select a
// page), and for small tiles and controls a symbol name and a short label.
//
//   writePendingRoute(std::string(route(WAction::presentCard)));   // "do/present-card"

#include <array>
#include <string_view>

#include "platform/intents/app_enum.h"

namespace quorvel {

enum class WAction {
  scanEvent,
  scanSchedule,
  scanExams,
  newEvent,
  newClass,
  meet,
  myCode,
  scanCode,
  card,
  presentCard,
  freeTogether,
  menu,
  calendar,
  exams,
  invitations,
  schedule,
  today,
  friends,
};

template <>
struct AppEnum<WAction> {
  static constexpr std::string_view typeTitle = "Shortcut";
  static constexpr std::array<EnumCase<WAction>, 18> cases = {{
      {.value = WAction::scanEvent,
       .rawValue = "scanEvent",
       .title = "Event from a photo",
       .subtitle = "A poster, a ticket, a screenshot"},
      {.value = WAction::scanSchedule, .rawValue = "scanSchedule", .title = "Scan timetable"},
      {.value = WAction::scanExams, .rawValue = "scanExams", .title = "Scan exam calendar"},
      {.value = WAction::newEvent, .rawValue = "newEvent", .title = "New event"},
      {.value = WAction::newClass, .rawValue = "newClass", .title = "New class"},
      {.value = WAction::meet, .rawValue = "meet", .title = "Invite to meet"},
      {.value = WAction::myCode, .rawValue = "myCode", .title = "My QR code"},
      {.value = WAction::scanCode, .rawValue = "scanCode", .title = "Scan a friend's code"},
      {.value = WAction::card, .rawValue = "card", .title = "Student card"},
      {.value = WAction::presentCard,
       .rawValue = "presentCard",
       .title = "Show student card",
       .subtitle = "Full screen, ready to scan"},
      {.value = WAction::freeTogether, .rawValue = "freeTogether", .title = "Free together"},
      {.value = WAction::menu, .rawValue = "menu", .title = "Cafeteria menu"},
      {.value = WAction::calendar, .rawValue = "calendar", .title = "Calendar"},
      {.value = WAction::exams, .rawValue = "exams", .title = "Exams"},
      {.value = WAction::invitations, .rawValue = "invitations", .title = "Invitations"},
      {.value = WAction::schedule, .rawValue = "schedule", .title = "Schedule"},
      {.value = WAction::today, .rawValue = "today", .title = "Today"},
      {.value = WAction::friends, .rawValue = "friends", .title = "Friends"},
  }};
};

// The pending route of the action (total over the cases).
std::string_view route(WAction action);
// The symbol of the action's tile or control.
std::string_view symbolName(WAction action);
// The action's label on a small tile.
std::string_view shortTitle(WAction action);

}  // namespace quorvel
