#pragma once
// One read-only snapshot of everything the widgets show, read from the shared suite
// afresh for every timeline request and shared by all entries of that timeline. The
// widget program never talks to the backend: this is all it knows.
//
//   const QuorData data = QuorData::load();

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/class_item.h"
#include "model/exam.h"
#include "model/plan_snapshot.h"
#include "platform/graphics/color.h"
#include "services/calendar/w_external.h"
#include "services/widgetbridge/w_menu_cache.h"
#include "stores/w_chat_summary.h"
#include "widgets/data/stored_profile.h"
#include "widgets/data/w_meetup.h"
#include "widgets/data/w_notif.h"

namespace quorvel {

struct QuorData {
  std::vector<ClassItem> classes;
  PlanSnapshot plan;
  std::vector<std::string> friendIDs;
  bool paused = false;
  DynamicColor accent = Color::hex(0xFF6B4A);
  std::vector<WNotif> notifs;
  std::vector<std::string> incoming;
  std::vector<WMeetup> meetups;
  // Accepted exams only, by date, start (none after every time) and subject.
  std::vector<Exam> exams;
  std::map<std::string, WChatSummary> chat;
  WMenuCache menu;
  std::vector<WExternal> apple;
  std::optional<std::string> ownerID;
  std::string name;
  bool hasCard = false;

  // Never fails: a value that is missing or does not decode gives the field's empty
  // value. Brings the shared theme up to date first, which the accent follows. Main queue.
  static QuorData load();

  friend bool operator==(const QuorData&, const QuorData&) = default;
};

// The accent of every widget: the profile's (its custom colour when that reads as one)
// under the standard colour theme, coral without a profile; the palette's under the others.
DynamicColor widgetAccent(const std::optional<StoredProfile>& profile);

// The accepted exams, stably ordered as the widgets list them.
std::vector<Exam> acceptedExamsInOrder(std::vector<Exam> exams);

}  // namespace quorvel
