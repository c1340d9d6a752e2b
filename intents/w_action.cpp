/*
 * Answers the three questions about an action, its route, symbol and short label, from one
 * constant table. Each public function finds the action's row through lookOf and returns one
 * column. The views point at string literals, so they stay valid for the whole run.
 */
#include "intents/w_action.h"

#include <algorithm>

namespace quorvel {

namespace {

struct ActionLook {
  WAction action;
  std::string_view route;
  std::string_view symbolName;
  std::string_view shortTitle;
};

// Rows are found by their action field, so their order is free, but each WAction needs one. Routes
// are not derived from enumerator names: freeTogether has "free", and card has "card" while
// presentCard has "do/present-card".
constexpr std::array<ActionLook, 18> looks = {{
    {WAction::scanEvent, "do/scan-event", "camera.viewfinder", "Snap event"},
    {WAction::scanSchedule, "do/scan-schedule", "tablecells.badge.ellipsis", "Timetable"},
    {WAction::scanExams, "do/scan-exams", "doc.viewfinder", "Exam dates"},
    {WAction::newEvent, "do/new-event", "calendar.badge.plus", "New event"},
    {WAction::newClass, "do/new-class", "plus.rectangle.on.rectangle", "New class"},
    {WAction::meet, "do/meet", "person.2.wave.2", "Meet up"},
    {WAction::myCode, "do/my-code", "qrcode", "My code"},
    {WAction::scanCode, "do/scan-code", "qrcode.viewfinder", "Add friend"},
    {WAction::card, "card", "creditcard", "Card"},
    {WAction::presentCard, "do/present-card", "rectangle.portrait.and.arrow.forward", "Show card"},
    {WAction::freeTogether, "free", "circle.circle", "Free time"},
    {WAction::menu, "menu", "fork.knife", "Menu"},
    {WAction::calendar, "calendar", "calendar", "Calendar"},
    {WAction::exams, "exams", "checklist", "Exams"},
    {WAction::invitations, "invitations", "envelope", "Invites"},
    {WAction::schedule, "schedule", "tablecells", "Schedule"},
    {WAction::today, "today", "sun.max", "Today"},
    {WAction::friends, "friends", "person.2", "Friends"},
}};

// The search result is dereferenced directly, which relies on the table covering every enumerator:
// 18 rows for 18 actions.
const ActionLook& lookOf(WAction action) {
  return *std::find_if(looks.begin(), looks.end(), [&](const ActionLook& look) { return look.action == action; });
}

}  // namespace

std::string_view route(WAction action) { return lookOf(action).route; }
std::string_view symbolName(WAction action) { return lookOf(action).symbolName; }
std::string_view shortTitle(WAction action) { return lookOf(action).shortTitle; }

}  // namespace quorvel
