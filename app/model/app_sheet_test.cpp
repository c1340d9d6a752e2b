/*
 * Checks two separate notions of sameness in a sheet: the id text, compared with a table of
 * expected strings, and equality over the whole value, compared pair by pair. The sheet tests draw
 * on the same small helpers for a class and a late-evening date, so an id or a day means the same
 * in each of them. The last test leaves the sheets and pins down what a default-built friends
 * route holds.
 */
#include "app/model/app_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/model/friends_route.h"
#include "model/day_key.h"

namespace quorvel {
namespace {

// Monday 2025-03-10 in Berlin, late in the evening (already Tuesday in some zones east of it).
Date mondayEvening() { return *dayFormatter().parse("2025-03-10") + 23 * 3600.0 + 30 * 60; }

// Fills in the id and a fixed subject and leaves the rest at its defaults; a test that needs two
// differing classes changes a field itself, as the room is changed further down.
ClassItem lesson(std::string id) {
  ClassItem item;
  item.id = std::move(id);
  item.subject = "Maths";
  return item;
}

TEST(AppSheetTest, IdsJoinTheirPrefixWithThePayloadKey) {
  CalendarEvent event;
  event.id = "EV-1";
  Exam exam;
  exam.id = "EX-1";
  Occurrence occurrence;
  // The mixed case is deliberate: the occurrence id expected below has it as "abc-9", while the
  // edit, event and exam ids keep the case of their keys.
  occurrence.item = lesson("AbC-9");
  occurrence.date = mondayEvening();

  // Flags and modes leave no trace in an id: a scan is "scan" with or without a mode, and a new
  // class is plain "edit-C-1". Empty parts keep their separators, so a meet without friends, day
  // or time gives "meet---". A set window changes the classmates prefix, but its times do not
  // appear.
  const std::vector<std::pair<AppSheet, std::string>> cases = {
      {{AppSheet::EditClass{.item = lesson("C-1"), .isNew = true}}, "edit-C-1"},
      {{AppSheet::Scan{ScanMode::replace}}, "scan"},
      {{AppSheet::Scan{}}, "scan"},
      {{AppSheet::FriendCode{"QV-7"}}, "friend-code-QV-7"},
      {{AppSheet::FriendDetail{"f1"}}, "friend-f1"},
      {{AppSheet::Invitation{"m1"}}, "invitation-m1"},
      {{AppSheet::Meet{{.friendIDs = {"a", "b"}, .day = "Monday", .time = "10:00"}}}, "meet-a,b-Monday-10:00"},
      {{AppSheet::Meet{}}, "meet---"},
      {{AppSheet::Meet{{.friendIDs = {"a"}, .time = "09:30"}}}, "meet-a--09:30"},
      {{AppSheet::Classmates{"Art", mondayEvening(), std::nullopt}}, "classmates-Art"},
      {{AppSheet::Classmates{"Art", mondayEvening(), EventWindow{"10:00", "11:00"}}}, "classmates-event-Art"},
      {{AppSheet::Kit{"housing"}}, "kit-housing"},
      {{AppSheet::ChangeDay{lesson("C-1"), mondayEvening(), std::nullopt}}, "change-C-1-2025-03-10"},
      {{AppSheet::Event{.event = event}}, "event-EV-1"},
      {{AppSheet::ScanExams{ExamScanEntry::reviewPending}}, "scan-exams"},
      {{AppSheet::Exam{.exam = exam, .isNew = true}}, "exam-EX-1"},
      {{AppSheet::Occurrence{occurrence}}, "occurrence-abc-9|2025-03-10"},
      {{AppSheet::Plain::invite}, "invite"},
      {{AppSheet::Plain::myCode}, "my-code"},
      {{AppSheet::Plain::scanFriend}, "scan-friend"},
      {{AppSheet::Plain::notificationsPrompt}, "notifications-prompt"},
      {{AppSheet::Plain::aboutYou}, "about-you"},
      {{AppSheet::Plain::editProfile}, "edit-profile"},
      {{AppSheet::Plain::deleteAccount}, "delete-account"},
      {{AppSheet::Plain::planSettings}, "plan-settings"},
      {{AppSheet::Plain::blockedUsers}, "blocked-users"},
      {{AppSheet::Plain::school}, "school"},
      {{AppSheet::Plain::scanEvent}, "scan-event"},
  };
  for (const auto& [sheet, id] : cases) EXPECT_EQ(sheet.id(), id);
}

// The class is the same, so the day alone must tell the ids apart. 23:30 plus 3600 seconds is
// 00:30 of the next day, which moves the day from 2025-03-10 to 2025-03-11.
TEST(AppSheetTest, OccurrencesOfOneClassOnTwoDaysHaveTwoIds) {
  Occurrence monday;
  monday.item = lesson("C-1");
  monday.date = mondayEvening();
  Occurrence tuesday = monday;
  tuesday.date = mondayEvening() + 3600;  // past midnight
  EXPECT_NE(AppSheet{AppSheet::Occurrence{monday}}.id(), AppSheet{AppSheet::Occurrence{tuesday}}.id());
}

TEST(AppSheetTest, EqualityComparesCaseAndWholePayloadNotTheId) {
  ClassItem draft = lesson("C-1");
  ClassItem edited = draft;
  edited.room = "B2";
  struct Case {
    AppSheet first;
    AppSheet second;
    bool equal;
  };
  // Several unequal pairs share an id on purpose: the two drafts are both "edit-C-1", and the two
  // Art sheets a day apart are both "classmates-Art". The order of friend ids counts too, and a
  // friend and an invitation holding the same "x" differ because they are different cases of the
  // variant.
  const std::vector<Case> cases = {
      {{AppSheet::Scan{ScanMode::add}}, {AppSheet::Scan{ScanMode::replace}}, false},
      {{AppSheet::Scan{ScanMode::add}}, {AppSheet::Scan{ScanMode::add}}, true},
      {{AppSheet::EditClass{draft}}, {AppSheet::EditClass{edited}}, false},
      {{AppSheet::EditClass{draft}}, {AppSheet::EditClass{draft}}, true},
      {{AppSheet::Classmates{"Art", mondayEvening(), std::nullopt}},
       {AppSheet::Classmates{"Art", mondayEvening() + 86400, std::nullopt}},
       false},
      {{AppSheet::Meet{{.friendIDs = {"a", "b"}}}}, {AppSheet::Meet{{.friendIDs = {"b", "a"}}}}, false},
      {{AppSheet::FriendDetail{"x"}}, {AppSheet::Invitation{"x"}}, false},
      {{AppSheet::Plain::invite}, {AppSheet::Plain::invite}, true},
      {{AppSheet::Plain::invite}, {AppSheet::Plain::myCode}, false},
  };
  for (const Case& check : cases)
    EXPECT_EQ(check.first == check.second, check.equal) << check.first.id() << " against " << check.second.id();
}

TEST(FriendsRouteTest, TheDefaultRouteIsTheFriendsListWithNothingToOpen) {
  const FriendsRoute route;
  // Each field is spelled out so that a changed default fails here instead of going unnoticed.
  EXPECT_EQ(route, (FriendsRoute{.mode = FriendsRoute::Mode::friends,
                                 .openInvite = false,
                                 .detail = std::nullopt,
                                 .invitation = std::nullopt,
                                 .day = std::nullopt,
                                 .scrollToSharing = false}));
  EXPECT_NE(route, FriendsRoute{.day = 0}) << "an absent day is not day 0";
}

}  // namespace
}  // namespace quorvel
