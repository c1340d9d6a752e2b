// The wide dashboard's cards: pending items, exams, plans, next days and the menu.
#include "screens/10-today/mac_home.h"

#include "model/app_clock.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "platform/runtime/testing/run_task.h"
#include "screens/10-today/mac_exams_card.h"
#include "screens/10-today/mac_menu_card.h"
#include "screens/10-today/mac_next_day_card.h"
#include "screens/10-today/mac_pending_card.h"
#include "screens/10-today/mac_plans_card.h"
#include "screens/10-today/today_test_support.h"
#include "stores/meetup_chat_store.h"
#include "stores/meetup_store.h"
#include "stores/menu_dish.h"
#include "stores/menu_store.h"
#include "stores/notif.h"
#include "stores/notification_feed_store.h"
#include "stores/onboarding_store.h"
#include "stores/school_directory.h"

namespace quorvel {
namespace {

using MacHomeTest = TodayTest;

// A meetup of someone else's, starting `hours` after the pinned 12:00.
Meetup invitation(std::string id, double hours, std::optional<MeetStatus> answer = MeetStatus::pending) {
  // `hours` may be negative or a fraction: -1 is 11:00 and -1.0 / 60 is one minute before noon.
  // Pass `std::nullopt` as the answer for a meetup that carries no status of the user's own.
  return Meetup{.id = std::move(id),
                .organizerName = "Rui Costa Lima",
                .place = "Bar",
                .startsAt = appModelTestNow + hours * 3600,
                .isMine = false,
                .myStatus = answer};
}

// Comparing the ids as one list checks which rows appear, how many there are and their order in
// one go.
std::vector<std::string> idsOf(const std::vector<MacPendingCard::Item>& items) {
  std::vector<std::string> ids;
  for (const MacPendingCard::Item& item : items) ids.push_back(item.id);
  return ids;
}

TEST_F(MacHomeTest, PendingRowsAreInvitationsThenChatsCappedThenTheFeed) {
  // Nothing has been set on the model yet, so this covers both the empty list and the text the
  // card puts in its place.
  EXPECT_TRUE(MacPendingCard{}.items(*model).empty());
  auto empty = show([] { return MacPendingCard{}.body(); });
  EXPECT_TRUE(empty->shows("All caught up"));

  // `accepted`, `blocked`, `mine` and `started` each miss the invitation list for one reason:
  // already answered, organizer blocked, the user's own, or begun an hour ago. `noplace` does
  // qualify and checks the subtitle without a place.
  Meetup accepted = invitation("accepted", 1.5, MeetStatus::accepted);
  Meetup blocked = invitation("blocked", 1);
  blocked.organizerBlocked = true;
  Meetup mine = invitation("mine", 1);
  mine.isMine = true;
  Meetup started = invitation("started", -1);
  Meetup noPlace = invitation("noplace", 3);
  noPlace.place = "";
  // `i2` is put in before `i1`, so the expected order below can only come from sorting by start.
  model->meetups.setItems({invitation("i2", 2), accepted, blocked, mine, started, invitation("i1", 1), noPlace});
  // Only two of these five give a chat row: `gone` matches no meetup, `blocked` has a blocked
  // organizer and `mine` has zero unread. `i1` gets a chat row besides its invitation row.
  model->chat.setUnread({{"i1", 1}, {"accepted", 12}, {"gone", 4}, {"blocked", 2}, {"mine", 0}});
  // Invitations come first, at 1, 2 and 3 hours from now, and the chats follow even though
  // `accepted` starts at 1.5 hours, before `i2`.
  EXPECT_EQ(idsOf(MacPendingCard{}.items(*model)),
            (std::vector<std::string>{"inv-i1", "inv-i2", "inv-noplace", "chat-i1", "chat-accepted"}));

  const std::vector<MacPendingCard::Item> rows = MacPendingCard{}.items(*model);
  EXPECT_EQ(rows[0].title, "Rui invited you");
  EXPECT_TRUE(rows[0].subtitle.starts_with("Bar \u00B7 ")) << rows[0].subtitle;
  EXPECT_EQ(rows[3].subtitle, rows[0].subtitle) << "the chat row of the same meetup";
  EXPECT_EQ(rows[0].badge, "Reply");
  EXPECT_EQ(rows[3].title, "1 new message");
  EXPECT_EQ(rows[4].title, "12 new messages");
  EXPECT_TRUE(rows[2].subtitle.find("\u00B7") == std::string::npos) << "an empty place leaves the start text alone";
  // The row's action is called directly, without a tap, so this checks the item and not the button
  // around it.
  rows[0].action();
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Invitation{"i1"}}));

  // Seven invitations crowd out every chat.
  std::vector<Meetup> seven;
  // The starts run from 1 to 7 hours ahead, so `m0` is the earliest and `m6` the latest.
  for (int index = 0; index < 7; ++index) seven.push_back(invitation("m" + std::to_string(index), index + 1));
  model->meetups.setItems(seven);
  model->chat.setUnread({{"m0", 3}});
  // Six rows is the cap on this part of the list: `m6` is cut, and so is the chat of `m0`, which
  // would come after the invitations. The last row is therefore `m5`.
  EXPECT_EQ(MacPendingCard{}.items(*model).size(), 6u);
  EXPECT_EQ(MacPendingCard{}.items(*model).back().id, "inv-m5");
}

TEST_F(MacHomeTest, FeedRowsFollowThePlansNotificationCount) {
  std::vector<Notif> feed;
  for (int index = 0; index < 5; ++index)
    feed.push_back(Notif{.id = "n" + std::to_string(index), .text = "Note " + std::to_string(index), .ago = "2m"});
  // One read item among the five leaves four unread, `n0`, `n2`, `n3` and `n4`, which are the
  // numbers the cases below build on.
  feed[1].read = true;
  model->feed.setItems(feed);
  struct Case {
    int notifications;
    std::vector<std::string> ids;
    std::string lastTitle;
  };
  // With four unread, 0 gives one summary row, 2 lists two and leaves 4 - 2 = 2 for the closing
  // row, and 3 leaves 1, which needs the singular. At 4 everything is listed, so there is no
  // "feed-more" row and the last title is a note's own text.
  const Case cases[] = {
      {0, {"feed"}, "4 unread notifications"},
      {2, {"feed-n0", "feed-n2", "feed-more"}, "2 more notifications"},
      {3, {"feed-n0", "feed-n2", "feed-n3", "feed-more"}, "1 more notification"},
      {4, {"feed-n0", "feed-n2", "feed-n3", "feed-n4"}, "Note 4"},
  };
  for (const Case& testCase : cases) {
    const std::vector<MacPendingCard::Item> rows =
        MacPendingCard{.notifications = testCase.notifications}.items(*model);
    EXPECT_EQ(idsOf(rows), testCase.ids) << testCase.notifications;
    EXPECT_EQ(rows.back().title, testCase.lastTitle) << testCase.notifications;
  }
  // The summary borrows its subtitle from the first unread note, and its action switches to the
  // notifications tab instead of opening a sheet.
  const std::vector<MacPendingCard::Item> summary = MacPendingCard{.notifications = 0}.items(*model);
  EXPECT_EQ(summary[0].subtitle, "Note 0");
  summary[0].action();
  EXPECT_EQ(model->tab.get(), AppTab::notifications);
  EXPECT_FALSE(model->feed.items()[0].read) << "no row marks anything as read";
}

// Uses no fixture, since both sorts work on plain vectors and need no model.
TEST(MacHomeOrderingTest, SortsAreStableByParsedStart) {
  // The two classes at 09:00 stand on either side of the earlier one, so the result shows both the
  // move to the front and the kept order of equal starts.
  std::vector<ClassItem> classes{weeklyClass("first nine", 0, "09:00", "10:00"),
                                 weeklyClass("half past eight", 0, "8:30", "9:00"),
                                 weeklyClass("second nine", 0, "09:00", "11:00")};
  sortClassItems(classes);
  EXPECT_EQ(classes[0].id, "half past eight");
  EXPECT_EQ(classes[1].id, "first nine");
  EXPECT_EQ(classes[2].id, "second nine");

  // `b` and `c` both start 2 hours ahead and must stay in that order after `a`, at 1 hour, moves
  // to the front.
  std::vector<Meetup> meetups{invitation("b", 2), invitation("a", 1), invitation("c", 2)};
  sortMeetupsByStart(meetups);
  EXPECT_EQ(meetups[0].id, "a");
  EXPECT_EQ(meetups[1].id, "b");
  EXPECT_EQ(meetups[2].id, "c");
}

TEST_F(MacHomeTest, SectionTitleAndRowLooks) {
  // The caption is styled upper-case, yet the tester is asked for the words as they were passed
  // in.
  auto title = show([] { return MacSectionTitle{.text = "Cafeteria", .detail = "Today"}.body(); });
  EXPECT_TRUE(title->shows("Cafeteria"));
  EXPECT_TRUE(title->shows("\u00B7"));
  EXPECT_TRUE(title->shows("Today"));
  auto tall = show(
      [] { return MacRow{.icon = "bell", .title = "A long notification", .subtitle = "", .titleLines = 2}.body(); });
  // The height is looked up in the rendered page text: two title lines give the tall row of 84,
  // and the default of one line gives 56 below.
  EXPECT_NE(tall->page().app.find("height:84px"), std::string::npos) << tall->page().app;
  auto plain = show([] { return MacRow{.icon = "bell", .title = "Short", .subtitle = "now"}.body(); });
  EXPECT_NE(plain->page().app.find("height:56px"), std::string::npos);
}

TEST_F(MacHomeTest, ExamsCardTilesAndTheEmptyRow) {
  // With no exams set, the only row is the one that leads to the exams tab, and the tap goes
  // through the real button.
  auto empty = show([] { return MacExamsCard{.count = 3}.body(); });
  empty->tap(ViewTester::text("No exams coming up"));
  EXPECT_EQ(model->tab.get(), AppTab::exams);

  const Date today = model->clock->dayStart(0);
  struct Case {
    std::string date;
    std::optional<int> days;
  };
  // Today is 2025-03-10. The cases take in both sides of the accent limit, 7 and 8 days, and a
  // date in another notation, which gives no count instead of a wrong one.
  for (const Case& testCase : {Case{"2025-03-10", 0}, Case{"2025-03-11", 1}, Case{"2025-03-17", 7},
                               Case{"2025-03-18", 8}, Case{"10.03.2025", std::nullopt}})
    EXPECT_EQ(MacExamsCard::daysLeft(Exam{.date = testCase.date}, today), testCase.days) << testCase.date;
  EXPECT_EQ(MacExamsCard::subtitle(Exam{.date = "nope"}), "");
  EXPECT_EQ(MacExamsCard::subtitle(Exam{.room = "A1", .date = "nope", .start = "09:00"}), "09:00 \u00B7 A1");

  // Five of these seven qualify, and they are given out of order. `review` is left out for its
  // pending status and `past` for its date, one day before today.
  model->exams.setItems({
      Exam{.id = "late", .subject = "Zoology", .date = "2025-03-18"},
      Exam{.id = "nostart-b", .subject = "Biology", .date = "2025-03-11"},
      Exam{.id = "nostart-a", .subject = "Art", .date = "2025-03-11"},
      Exam{.id = "timed", .subject = "Maths", .date = "2025-03-11", .start = "09:00"},
      Exam{.id = "today", .subject = "Physics", .date = "2025-03-10"},
      Exam{.id = "review", .subject = "Pending", .date = "2025-03-10", .status = Exam::Status::pending},
      Exam{.id = "past", .subject = "Old", .date = "2025-03-09"},
  });
  // A count of 3 keeps Physics (today), then Maths and Art (both tomorrow). Biology has the same
  // date as Art and no start either, but sorts after it by subject and is cut.
  auto card = show([] { return MacExamsCard{.count = 3}.body(); });
  EXPECT_TRUE(card->shows("Physics"));
  EXPECT_TRUE(card->shows("Today"));
  EXPECT_TRUE(card->shows("Maths"));
  EXPECT_TRUE(card->shows("Art")) << "after the one with a start, by subject";
  EXPECT_FALSE(card->shows("Biology"));
  EXPECT_FALSE(card->shows("Pending"));
  EXPECT_FALSE(card->shows("Old"));
  card->tap(ViewTester::text("Maths"));
  // `get_if` gives null when another kind of sheet is open, so the assertion has to come before
  // `sheet` is dereferenced.
  const auto* sheet = std::get_if<AppSheet::Exam>(&model->sheet.get()->value);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->exam.id, "timed");
}

TEST_F(MacHomeTest, PlansListOwnAndAcceptedMeetupsToCome) {
  auto none = show([] { return MacPlansCard{.count = 2}.body(); });
  EXPECT_FALSE(none->shows("Plans")) << "absent, title included";

  // The user's own meetup has no answer, and its empty place checks the fallback title further
  // down.
  Meetup mine = invitation("mine", 1, std::nullopt);
  mine.isMine = true;
  mine.place = "";
  Meetup allDeclined = invitation("declined", 1, std::nullopt);
  allDeclined.isMine = true;
  // The only invitee has declined, which takes the user's own meetup off the list even though it
  // is still to come.
  allDeclined.invitees = {{.userID = "x", .name = "X", .status = MeetStatus::declined}};
  Meetup blocked = invitation("blocked", 1, MeetStatus::accepted);
  blocked.organizerBlocked = true;
  // One minute past its start is already enough to leave the list, even for an accepted meetup.
  Meetup justStarted = invitation("started", -1.0 / 60, MeetStatus::accepted);
  model->meetups.setItems({invitation("accepted", 2, MeetStatus::accepted), invitation("unanswered", 1), mine,
                           allDeclined, blocked, justStarted});
  std::vector<std::string> ids;
  for (const Meetup& meetup : MacPlansCard::plans(*model, appModelTestNow)) ids.push_back(meetup.id);
  // `mine` starts in 1 hour and `accepted` in 2. `unanswered` starts in 1 hour as well but is
  // still pending, so it doesn't count as a plan.
  EXPECT_EQ(ids, (std::vector<std::string>{"mine", "accepted"}));

  auto card = show([] { return MacPlansCard{.count = 2}.body(); });
  EXPECT_TRUE(card->shows("Plans"));
  // `mine` has an empty place, so its row is titled "Meetup".
  EXPECT_TRUE(card->shows("Meetup"));
  const std::vector<std::string> texts = card->shownTexts();
  // Only the end of each line is compared, which keeps the formatted start before it out of the
  // check. `mine` has no invitees, hence the 0.
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [](const std::string& text) { return text.ends_with(" \u00B7 you invited 0"); }));
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [](const std::string& text) { return text.ends_with(" \u00B7 with Rui"); }));
  // "Bar" can only be the row of `accepted`, because the other plan listed has no place.
  card->tap(ViewTester::text("Bar"));
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Invitation{"accepted"}}));
}

TEST_F(MacHomeTest, NextDayCardListsTheDayInStartOrderAndOpensEditors) {
  // Day index 1 is the Tuesday here, the day after the pinned Monday. The later class is given
  // first, so start order has to come from the card.
  model->schedule.setClasses(
      {weeklyClass("nine", 1, "09:00", "10:00", "B1"), weeklyClass("early", 1, "08:15", "09:00")});
  // Tuesday 18:00 to Thursday 10:00, seen on its three days.
  model->schedule.overrides.setEvents({CalendarEvent{
      .id = "TRIP", .date = "2025-03-11", .title = "Trip", .start = "18:00", .end = "10:00", .endDate = "2025-03-13"}});
  auto tuesday = show([&] { return MacNextDayCard{.label = "Tomorrow", .date = model->clock->dayStart(1)}.body(); });
  const std::vector<std::string> texts = tuesday->shownTexts();
  // Gives the index of a text in display order. A text that isn't shown gives `texts.size()`, so
  // it counts as coming after all the others.
  const auto position = [&](const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) - texts.begin();
  };
  EXPECT_LT(position("Subject early"), position("Subject nine"));
  EXPECT_LT(position("Subject nine"), position("Trip"));
  EXPECT_TRUE(tuesday->shows("18:00"));
  // On its first day the event shows its start, and the end names the weekday because it falls on
  // a later date.
  EXPECT_TRUE(tuesday->shows("Until Thu 10:00"));
  EXPECT_TRUE(tuesday->shows("B1"));
  tuesday->tap(ViewTester::text("Subject early"));
  // `std::get` throws if a different kind of sheet is open, so this checks the kind of the sheet
  // as well as the item in it.
  EXPECT_EQ(std::get<AppSheet::EditClass>(model->sheet.get()->value).item.id, "early");
  tuesday->tap(ViewTester::text("Trip"));
  EXPECT_EQ(std::get<AppSheet::Event>(model->sheet.get()->value).event.id, "TRIP");

  // The middle day lies wholly inside the event, so neither 18:00 nor 10:00 applies to it; the
  // last day, below, shows only the end.
  auto wednesday = show([&] { return MacNextDayCard{.label = "Wednesday", .date = model->clock->dayStart(2)}.body(); });
  EXPECT_TRUE(wednesday->shows("All day"));
  auto thursday = show([&] { return MacNextDayCard{.label = "Thursday", .date = model->clock->dayStart(3)}.body(); });
  EXPECT_TRUE(thursday->shows("\u2192 10:00"));
}

TEST_F(MacHomeTest, MenuCardShowsTodayUntilThreeThenTheNextMenuDay) {
  // Leaving out `english` leaves `nameEN` unset, so the card shows the name from `namePT`.
  const auto dish = [](std::string date, MenuDish::Kind kind, int position, std::string name,
                       std::optional<std::string> english = std::nullopt) {
    return MenuDish{.date = std::move(date),
                    .kind = kind,
                    .position = position,
                    .namePT = std::move(name),
                    .nameEN = std::move(english)};
  };
  // The main dish is set before the soup to show that the card orders by kind, and the dish of
  // 2025-03-07 to show that past days are passed over.
  model->menu.setDishes({dish("2025-03-10", MenuDish::Kind::main, 1, "Bacalhau", "Cod"),
                         dish("2025-03-10", MenuDish::Kind::soup, 1, "Caldo verde"),
                         dish("2025-03-11", MenuDish::Kind::vegetarian, 1, "Legumes"),
                         dish("2025-03-07", MenuDish::Kind::main, 1, "Old")});
  // 14:59 is minute 899, the last one on which today's menu still counts.
  setTime(14, 59);
  EXPECT_EQ(MacMenuCard::menuDay(*model), "2025-03-10");
  auto card = show([] { return MacMenuCard{}.body(); });
  EXPECT_TRUE(card->shows("Today"));
  EXPECT_TRUE(card->shows("Cod")) << "the English name when there is one";
  EXPECT_TRUE(card->shows("Caldo verde"));
  const std::vector<std::string> texts = card->shownTexts();
  EXPECT_LT(std::find(texts.begin(), texts.end(), "Soup"), std::find(texts.begin(), texts.end(), "Meat or fish"));

  // 15:00 is minute 900, so only a later day will do and 2025-03-11 is next. The card from before
  // is settled, not shown anew, so it has to follow the clock by itself.
  setTime(15, 0);
  card->settle();
  EXPECT_TRUE(card->shows("Tomorrow"));
  EXPECT_TRUE(card->shows("Legumes"));
  EXPECT_FALSE(card->shows("Cod"));

  // Back in the morning, with today's dishes replaced by a single day that is neither today nor
  // tomorrow, so the label is a weekday.
  setTime(9, 0);
  model->menu.setDishes({dish("2025-03-14", MenuDish::Kind::main, 1, "Fish")});
  EXPECT_EQ(MacMenuCard::dayLabel(*model, "2025-03-14"), "Friday");
  // A key that doesn't parse comes back unchanged as its own label.
  EXPECT_EQ(MacMenuCard::dayLabel(*model, "14/03"), "14/03");
  model->menu.setDishes({dish("2025-03-07", MenuDish::Kind::main, 1, "Old")});
  EXPECT_FALSE(MacMenuCard::menuDay(*model)) << "only past days: the card is absent";
}

TEST_F(MacHomeTest, TheMenuCardReadsTheMenuAgainEachTimeItComesOnScreen) {
  ScriptedService service;
  service.reply("/rest/v1/cafeteria_menu",
                R"([{"date":"2025-03-10","kind":"main","position":1,"name_pt":"Peixe","name_en":"Fish"}])");
  // Replaces the fixture's model with a signed-in one that talks to the scripted service, so the
  // school, state and dishes below must be set after this line.
  model = signedInModel(service);
  SchoolInfo school;
  school.slug = "lakeside";
  school.features = {"menu"};
  model->schools.setAll({school});
  OnboardingState state = model->onboarding.state();
  // The slug matches the school set above, which ties this state to a school that has the "menu"
  // feature.
  state.schoolSlug = "lakeside";
  state.schoolVerified = true;
  model->onboarding.setState(state);
  // The card needs a dish to start with: without a menu day its body returns an empty view before
  // the refresh task is attached, and nothing would be requested.
  model->menu.setDishes(
      {MenuDish{.date = "2025-03-10", .kind = MenuDish::Kind::main, .position = 1, .namePT = "Bacalhau"}});
  setTime(12, 0);
  auto card = show([] { return MacMenuCard{}.body(); });
  // The reply arrives by way of the main queue, so the card is settled again on each pass until
  // both the single request and the new dish are seen.
  runMainQueueUntil([&] {
    card->settle();
    return service.countTo("/rest/v1/cafeteria_menu") == 1 && card->shows("Fish");
  });
  // "Fish" is the English name in the reply. The dish set by hand has the same date, kind and
  // position, and must be gone, not listed beside it.
  EXPECT_FALSE(card->shows("Bacalhau")) << "the card shows the menu it read";
}

}  // namespace
}  // namespace quorvel
