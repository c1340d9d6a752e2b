#pragma once
// What the backend sends about the user's friends: the rows of `list_friends`,
// `friends_schedules` and `friends_plan`, decoded strictly (a required key that is
// missing, null or of another kind, or an identifier that is not a UUID, fails the
// whole reply; identifiers come out in upper case), and a friend's plan turned into
// the planner's `PlanSnapshot`. Dates and times stay the backend's text.
//
//   std::vector<FriendPlanRow> rows = decodeFriendPlanRows(reply);
//   PlanSnapshot plan = rows.front().plan();

#include <optional>
#include <string>
#include <vector>

#include "model/json_value.h"
#include "model/plan_snapshot.h"

namespace quorvel {

struct FriendRow {
  std::string kind;  // "friend", "incoming", "invite"; any other kind is a request the user sent
  std::string refID;
  std::optional<std::string> otherID;
  std::string name;
  std::string email;
  std::string shareMode;  // "full", else free time only
  bool paused = false;
  bool sameClassAlert = false;
  std::optional<std::string> avatarPath;
  std::optional<std::string> avatarRev;
};

struct FriendSlotRow {
  std::string friendID;
  int day = 0;
  std::string startTime;
  std::string endTime;
  std::string subject;
  std::string room;
  std::string type;
  std::string color;
  std::optional<std::string> customHex;
  std::optional<std::string> classID;
};

struct FriendPlanRow {
  struct Override {
    std::string classID;
    std::string date;
    std::string kind;
    std::optional<std::string> startTime;
    std::optional<std::string> endTime;
  };
  struct Event {
    std::string date;
    std::string title;
    std::string startTime;
    std::string endTime;
    std::string color;
  };
  struct Range {
    std::string startDate;
    std::string endDate;
  };

  std::string friendID;
  std::optional<std::string> termStart;
  std::optional<std::string> termEnd;
  std::vector<Override> overrides;
  std::vector<Event> events;
  std::vector<Range> ranges;

  // The plan as the planner reads it; every element gets a new identifier.
  PlanSnapshot plan() const;
};

// The window of `friends_plan`: two days written "yyyy-MM-dd", both always sent.
struct SkipWindow {
  std::string pFrom;
  std::string pTo;
};

json::Json encode(const SkipWindow& window);

std::vector<FriendRow> decodeFriendRows(const json::Json& reply);
std::vector<FriendSlotRow> decodeFriendSlotRows(const json::Json& reply);
std::vector<FriendPlanRow> decodeFriendPlanRows(const json::Json& reply);

}  // namespace quorvel
