#pragma once
// What the Friends widget's tests share: a pinned Monday, friends with weekly busy times,
// the student's own classes, and a view of the widget over a friend directory that holds
// exactly the given friends.
//
//   const FriendsWidgetView view = viewOf({friendWith("a", "Ana", {"10:00-11:00"})}, friendsMonday(9, 0));

#include <optional>
#include <string>
#include <vector>

#include "model/friend_directory.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/time/calendar.h"
#include "widgets/kit/kit_test_fixture.h"
#include "widgets/social/friends_widget_view.h"

namespace quorvel {

// Monday 10 March 2025 at the given time; seconds as a fraction of the minute.
inline Date friendsMonday(int hour, int minute, int second = 0) {
  return *Calendar::current().date(2025, 3, 10, hour, minute, second);
}

// A friend busy on Mondays (`mondays`) and Tuesdays (`tuesdays`), "HH:mm-HH:mm" each.
inline Account friendWith(std::string id, std::string name, std::vector<std::string> mondays,
                          std::vector<std::string> tuesdays = {}) {
  Account account{.id = std::move(id), .name = std::move(name), .email = "x@uni.example"};
  const auto add = [&account](int day, const std::vector<std::string>& spans) {
    for (const std::string& span : spans)
      account.schedule.push_back(
          {.day = day, .start = span.substr(0, 5), .end = span.substr(6, 5), .subject = "Class"});
  };
  add(0, mondays);
  add(1, tuesdays);
  return account;
}

// The friend with the sharing of their timetable paused.
inline Account withSharingPaused(Account account) {
  account.paused = true;
  return account;
}

inline ClassItem myClass(int day, std::string start, std::string end) {
  return {.id = "c" + std::to_string(day) + start,
          .subject = "Mine",
          .day = day,
          .start = std::move(start),
          .end = std::move(end)};
}

inline std::vector<FriendEntity> chosen(std::vector<std::string> ids) {
  std::vector<FriendEntity> people;
  for (std::string& id : ids) people.push_back({.id = std::move(id), .name = "x"});
  return people;
}

inline std::vector<std::string> idsOf(const std::vector<FriendNow>& states) {
  std::vector<std::string> ids;
  for (const FriendNow& state : states) ids.push_back(state.id());
  return ids;
}

class FriendsWidgetViewTest : public WidgetKitTest {
protected:
  void SetUp() override { MainQueue::shared().runReady(); }
  void TearDown() override { FriendDirectory::shared().update({}); }

  // Whether the data lists the directory's accounts as friends, or holds only what it was given.
  enum class Listing { asFriends, asGiven };

  // The directory holds `friends`; as friends, the data lists them unless `friendIDs` says otherwise.
  FriendsWidgetView viewOf(std::vector<Account> friends, Date at, QuorData data = {}, FriendsConfig config = {},
                           WidgetFamily family = WidgetFamily::systemSmall, Listing listing = Listing::asFriends) {
    if (listing == Listing::asFriends && data.friendIDs.empty())
      for (const Account& account : friends) data.friendIDs.push_back(account.id);
    FriendDirectory::shared().update(std::move(friends));
    return {.family = family,
            .entry = QuorEntry::at(at, std::make_shared<const QuorData>(std::move(data))),
            .config = std::move(config)};
  }

  ScopedManualClock clock{friendsMonday(9, 0)};
};

}  // namespace quorvel
