/*
 * Checks the widget's choices and texts against a clock standing at Monday noon. Most tests build
 * the stored data by hand, wrap it with viewOf and then compare lists of ids or look for texts in
 * the drawn body. The tables list the texts that must be missing as well as those that must
 * appear, because many rules are about one thing displacing another. The last test goes through
 * the shared storage instead, from a tap to the next rendering.
 */
#include "widgets/social/meetups_widget_view.h"

#include "model/friend_directory.h"
#include "model/json_fields.h"
#include "model/shared_storage.h"
#include "platform/foundation/json.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/time/calendar.h"
#include "widgets/kit/kit_test_fixture.h"

namespace quorvel {
namespace {

// Monday 10 March 2025 at the given time.
Date meetupMonday(int hour, int minute = 0) { return *Calendar::current().date(2025, 3, 10, hour, minute); }

// Has neither an end nor a list of invitees, so the end shown is an hour after the start and the
// organiser is the one other person going.
WMeetup invitation(std::string id, Date start, std::string organizer = "Daz Lopez") {
  return {.id = std::move(id),
          .organizerID = "org",
          .organizerName = std::move(organizer),
          .place = "Library",
          .startsAt = start,
          .myStatus = "pending"};
}

// Differs from an invitation in its accepted status and its organiser, so a text naming the wrong
// meetup is noticed.
WMeetup plan(std::string id, Date start, std::string place = "Cafe") {
  return {.id = std::move(id),
          .organizerID = "org",
          .organizerName = "Ben Ode",
          .place = std::move(place),
          .startsAt = start,
          .myStatus = "accepted"};
}

class MeetupsWidgetViewTest : public WidgetKitTest {
protected:
  enum class Chat { shown, hidden };

  // Makes the entry for the clock's present time and moves the data into it. The view therefore
  // keeps its own copy, and changing a test's data afterwards needs a new view.
  MeetupsWidgetView viewOf(QuorData data, WidgetFamily family = WidgetFamily::systemSmall,
                           WMeetupShow show = WMeetupShow::automatic, Chat chat = Chat::shown) {
    MeetupsConfig config;
    config.show.value = show;
    config.chat.value = chat == Chat::shown;
    return {.family = family,
            .entry = QuorEntry::at(clock->now(), std::make_shared<const QuorData>(std::move(data))),
            .config = config};
  }

  // Comparing ids checks the choice and the order together, and a failure prints short strings.
  static std::vector<std::string> idsOf(const std::vector<WMeetup>& meetups) {
    std::vector<std::string> ids;
    for (const WMeetup& meetup : meetups) ids.push_back(meetup.id);
    return ids;
  }

  // Belongs to the fixture, so each test starts again at noon. Code that asks the device's time
  // and entries made by viewOf then agree unless a test sets them apart.
  ScopedManualClock clock{meetupMonday(12)};
};

// Checks the rows together with the header's count, since the count comes from the lists before
// they are cut.
TEST_F(MeetupsWidgetViewTest, TheLargeFamilyHandsOverTwoInvitationsAndFillsFourRowsWithPlans) {
  // Invitations start hourly from 13:00 and plans every five minutes from 14:00. All lie after
  // noon and are stored in order of time, so the expected rows are simply the lowest numbers.
  const auto meetups = [&](int pending, int plans) {
    QuorData data;
    for (int index = 0; index < pending; ++index)
      data.meetups.push_back(invitation("i" + std::to_string(index), meetupMonday(13 + index)));
    for (int index = 0; index < plans; ++index)
      data.meetups.push_back(plan("p" + std::to_string(index), meetupMonday(14, 5 * index)));
    return data;
  };
  // The first case has three invitations: two get rows, two rows are left for plans, and the count
  // still says 3. Under the upcoming setting both invitations vanish from the rows and the count;
  // under the waiting setting the plans do, which leaves no count at all.
  const struct Case {
    int pending, plans;
    WMeetupShow show;
    std::vector<std::string> invitations, rows;
    std::optional<std::string> count;
  } cases[] = {
      {3, 5, WMeetupShow::automatic, {"i0", "i1"}, {"p0", "p1"}, "3 to answer"},
      {1, 5, WMeetupShow::automatic, {"i0"}, {"p0", "p1", "p2"}, "1 to answer"},
      {0, 6, WMeetupShow::automatic, {}, {"p0", "p1", "p2", "p3"}, "6 coming up"},
      {2, 2, WMeetupShow::upcoming, {}, {"p0", "p1"}, "2 coming up"},
      {0, 3, WMeetupShow::waiting, {}, {}, std::nullopt},
      {0, 0, WMeetupShow::automatic, {}, {}, std::nullopt},
  };
  for (const Case& each : cases) {
    const MeetupsWidgetView view = viewOf(meetups(each.pending, each.plans), WidgetFamily::systemLarge, each.show);
    EXPECT_EQ(idsOf(view.largeInvitations()), each.invitations) << each.pending << " " << each.plans;
    EXPECT_EQ(idsOf(view.largePlans()), each.rows) << each.pending << " " << each.plans;
    EXPECT_EQ(view.largeCount(), each.count) << each.pending << " " << each.plans;
  }
}

// Sets the entry's time apart from the device's, which is the one way to tell which of them the
// invitations follow.
TEST_F(MeetupsWidgetViewTest, AnInvitationThatStartedIsNeitherAnInvitationNorAPlan) {
  // The entry is for 11:00, but the device's clock says 12:00: the 11:30 invitation has started.
  QuorData data{.meetups = {invitation("started", meetupMonday(11, 30)), invitation("later", meetupMonday(18))}};
  MeetupsWidgetView view = viewOf(data);
  // The new entry is built from the old one's data before it takes its place, so both share the
  // same meetups and only the time differs.
  view.entry = QuorEntry::at(meetupMonday(11), view.entry.data);
  // By the entry's time 11:30 would still lie ahead, so this fails if the filter used the entry's
  // date.
  EXPECT_EQ(idsOf(view.invitations()), std::vector<std::string>{"later"});
  EXPECT_TRUE(view.plans().empty());
  ViewTester tester = drawn([view] { return view.body(); });
  EXPECT_TRUE(tester.shows("Daz asks you"));
  // The organiser is going, and the student would be.
  EXPECT_TRUE(tester.shows("18:00\u201319:00 \u00b7 2 going"));
}

// One data set serves all the cases, so each difference comes from the family and the setting.
TEST_F(MeetupsWidgetViewTest, EachFamilyShowsWhatTheShowSettingAsksFor) {
  // A plan running now and an invitation for tomorrow.
  QuorData data{.meetups = {plan("running", meetupMonday(11, 50)), invitation("tomorrow", meetupMonday(18) + 86400)}};
  // Under the automatic setting the invitation hides the plan, even though the plan is running and
  // the invitation is a day off. The small card writes that day as "Tue", the medium one as
  // "Tomorrow". The plan has no end, so 11:50 gives "Till 12:50".
  const struct Case {
    WidgetFamily family;
    WMeetupShow show;
    std::vector<std::string> shown, absent;
  } cases[] = {
      {WidgetFamily::systemSmall,
       WMeetupShow::automatic,
       {"Invitation", "Going", "Daz asks you", "Tue 18:00"},
       {"On now"}},
      {WidgetFamily::systemMedium, WMeetupShow::automatic, {"Invitation", "From Daz", "Tomorrow"}, {"On now"}},
      {WidgetFamily::systemSmall, WMeetupShow::upcoming, {"On now", "Ben", "Till 12:50"}, {"Invitation"}},
      {WidgetFamily::systemMedium,
       WMeetupShow::upcoming,
       {"On now", "with Ben", "Countdown", "until it ends"},
       {"Invitation"}},
      {WidgetFamily::systemSmall, WMeetupShow::waiting, {"Invitation"}, {"On now"}},
  };
  for (const Case& each : cases) {
    const MeetupsWidgetView view = viewOf(data, each.family, each.show);
    ViewTester tester = drawn([view] { return view.body(); });
    for (const std::string& text : each.shown)
      EXPECT_TRUE(tester.shows(text)) << text << " " << rawValue(each.show)
                                      << testing::PrintToString(tester.shownTexts());
    for (const std::string& text : each.absent) EXPECT_FALSE(tester.shows(text)) << text << " " << rawValue(each.show);
  }
  // Only plans stored and only invitations asked for: the empty state, titled for invitations in small and medium.
  const QuorData plansOnly{.meetups = {plan("running", meetupMonday(11, 50))}};
  // These two families take the title from the Show setting, so a stored plan must not turn it
  // into "No plans yet".
  for (const WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
    ViewTester tester = drawn([view = viewOf(plansOnly, family, WMeetupShow::waiting)] { return view.body(); });
    EXPECT_TRUE(tester.shows("No invitations"));
  }
  ViewTester large =
      drawn([view = viewOf(plansOnly, WidgetFamily::systemLarge, WMeetupShow::waiting)] { return view.body(); });
  // The large empty state does not consult the Show setting, so its title differs from the other
  // two for the same data.
  EXPECT_TRUE(large.shows("No plans yet"));
  EXPECT_TRUE(large.shows("Invite to meet"));
}

// Covers the texts that need no drawing, by calling the methods on a single view.
TEST_F(MeetupsWidgetViewTest, TheTextFunctionsNameWhoIsComingWithoutTheStudent) {
  // Without a list of invitees the student's own meetup has nobody else going and nobody to wait
  // for.
  WMeetup own{.id = "own", .organizerID = "me", .organizerName = "Me", .startsAt = meetupMonday(18), .isMine = true};
  WMeetup pendingOwn = own;
  // Two are pending and one has declined, so the count must be 2 and not 3.
  pendingOwn.invitees = {{"a", "Ana", "pending"}, {"b", "Ben", "pending"}, {"c", "Cleo", "declined"}};
  WMeetup others = plan("others", meetupMonday(18));
  WMeetup crowd = others;
  // The student appears in capitals, to prove that case is ignored. The organiser is added to the
  // two others who accepted, which makes three; the pending invitee is left out. Equal first names
  // from different people are not merged, and the leading space is dropped.
  crowd.invitees = {{"ME", "Me Myself", "accepted"},
                    {"a", "Ana Lee", "accepted"},
                    {"b", " Ben Ode", "accepted"},
                    {"c", "Cleo", "pending"}};
  const struct Case {
    WMeetup meetup;
    std::string coming;
    std::size_t going;
  } cases[] = {
      {own, "Just you so far", 0},
      {pendingOwn, "2 yet to answer", 0},
      {others, "with Ben", 1},
      {crowd, "with Ben, Ana and Ben", 3},
  };
  QuorData data;
  // Has to be set before the view is made, because viewOf copies the data. Without it the student
  // would count as a fourth person.
  data.ownerID = "me";
  const MeetupsWidgetView view = viewOf(data);
  for (const Case& each : cases) {
    EXPECT_EQ(view.comingText(each.meetup), each.coming) << each.meetup.id;
    EXPECT_EQ(view.goingAccounts(each.meetup).size(), each.going) << each.meetup.id;
  }
  // Three others and the student make 4. The next check has no others, so the text ends after the
  // times.
  EXPECT_EQ(view.invitationDetail(crowd), "18:00\u201319:00 \u00b7 4 going");
  EXPECT_EQ(view.invitationDetail(own), "18:00\u201319:00");
  // A name of blanks and an empty name hold no word and must come back as they are.
  for (const auto& [name, first] :
       std::vector<std::pair<std::string, std::string>>{{" Daz Lopez", "Daz"}, {"   ", "   "}, {"", ""}})
    EXPECT_EQ(MeetupsWidgetView::firstName(name), first);
  // Only 21 hours and five minutes after the entry, so the checks below would fail if days were
  // counted as spans of 24 hours.
  const Date tomorrow = meetupMonday(9, 5) + 86400;
  // Earlier than the entry's noon but on the same day, so no weekday is written.
  EXPECT_EQ(view.dayTimeText(meetupMonday(9, 5)), "09:05");
  EXPECT_EQ(view.dayTimeText(tomorrow), "Tue 09:05");
  EXPECT_EQ(view.dayText(tomorrow), "Tomorrow");
  EXPECT_EQ(view.dayText(tomorrow + 86400), "Wed");
  EXPECT_EQ(relativeDayTimeText(view.entry, tomorrow + 86400), "Wednesday \u00b7 09:05");
}

// Places the start on both sides of the one-hour limit and then adds a chat with and without
// unread messages.
TEST_F(MeetupsWidgetViewTest, TheSmallPlanCardCountsDownInTheLastHourAndNamesTheChat) {
  // From noon, 12:59 is 3540 seconds ahead and gets the timer, while 13:00 is exactly 3600 and
  // keeps its written time. Three days after Monday is "Thu". With a chat line "Going" disappears,
  // and the wording below depends on whether anything is unread.
  const struct Case {
    Date start;
    bool mine;
    std::optional<std::string> chatBody;
    int unread;
    std::vector<std::string> shown, absent;
  } cases[] = {
      // Started ten minutes ago without an end: on till an hour after the start.
      {meetupMonday(11, 50), true, std::nullopt, 0, {"On now", "Just you so far", "Till 12:50"}, {"Going"}},
      // Within the hour a live timer counts down instead of the start time.
      {meetupMonday(12, 59), true, std::nullopt, 0, {"Meetup", "Just you so far", "Going"}, {"12:59"}},
      {meetupMonday(13), false, std::nullopt, 0, {"13:00", "Today", "Ben", "Going"}, {}},
      {meetupMonday(13) + 3 * 86400, false, std::nullopt, 0, {"13:00", "Thu"}, {}},
      {meetupMonday(18), false, "See you there", 0, {"Ben: See you there", "In the chat"}, {"Going"}},
      {meetupMonday(18), false, "See you there", 1, {"Ben: See you there", "1 new in the chat", "1"}, {"In the chat"}},
  };
  for (const Case& each : cases) {
    WMeetup meetup = plan("m", each.start);
    // Ownership decides who is going: an own plan without invitees reads "Just you so far", while
    // the same plan from somebody else names the organiser.
    meetup.isMine = each.mine;
    QuorData data{.meetups = {meetup}};
    // The sender's id is the organiser's, which is how the line gets a first name in front. Cases
    // without a body store no chat at all.
    if (each.chatBody) data.chat["m"] = {.unread = each.unread, .lastBody = each.chatBody, .lastSender = "org"};
    const MeetupsWidgetView view = viewOf(data);
    ViewTester tester = drawn([view] { return view.body(); });
    for (const std::string& text : each.shown)
      EXPECT_TRUE(tester.shows(text)) << text << testing::PrintToString(tester.shownTexts());
    for (const std::string& text : each.absent) EXPECT_FALSE(tester.shows(text)) << text;
  }
}

// The right column of a plan has room for one thing: the chat comes first, then the note, then the
// countdown. Each case takes away the winner of the one before.
TEST_F(MeetupsWidgetViewTest, TheMediumCardsChooseTheChatOverTheNoteAndCountTheInvited) {
  WMeetup noted = plan("noted", meetupMonday(18));
  noted.note = "Bring the slides";
  WMeetup invited = invitation("inv", meetupMonday(19));
  invited.note = "Room 2";
  // A copy of the invitation with two people invited, one of them the student, so the expected "2
  // invited" includes the student.
  WMeetup crowded = invited;
  crowded.invitees = {{"a", "Ana", "pending"}, {"me", "Me", "pending"}};
  // Takes the data by value and returns it changed, so the cases can add a chat inside their
  // initialisers without affecting each other.
  const auto withChat = [](QuorData data, std::string id, int unread) {
    data.chat[id] = {.unread = unread, .lastBody = "Running late", .lastSender = "org"};
    return data;
  };
  // With the chat hidden the note returns and "3 new" goes too, although the messages are still
  // stored. A second waiting invitation brings up the number 2; a single one must show no number.
  const struct Case {
    std::string name;
    QuorData data;
    Chat chat;
    std::vector<std::string> shown, absent;
  } cases[] = {
      {"chat over note",
       withChat({.meetups = {noted}}, "noted", 3),
       Chat::shown,
       {"Chat", "Ben: Running late", "3 new"},
       {"Note", "Bring the slides"}},
      {"note over countdown", {.meetups = {noted}}, Chat::shown, {"Note", "Bring the slides"}, {"Countdown"}},
      {"chat off: no count", withChat({.meetups = {noted}}, "noted", 3), Chat::hidden, {"Note"}, {"3 new", "Chat"}},
      {"countdown",
       {.meetups = {plan("p", meetupMonday(18))}},
       Chat::shown,
       {"Countdown", "until it starts"},
       {"Then \u00b7 "}},
      {"the next plan",
       {.meetups = {plan("p", meetupMonday(18)), plan("q", meetupMonday(19), "")}},
       Chat::shown,
       {"Then \u00b7  19:00"},
       {}},
      {"one invitee",
       {.meetups = {invited}},
       Chat::shown,
       {"Invitation", "From Daz", "Daz", "Room 2"},
       {"\u00b7 1 invited", "1"}},
      {"two invitees, two waiting",
       {.meetups = {crowded, invitation("later", meetupMonday(20))}},
       Chat::shown,
       {"\u00b7 2 invited", "2"},
       {}},
  };
  for (const Case& each : cases) {
    const MeetupsWidgetView view = viewOf(each.data, WidgetFamily::systemMedium, WMeetupShow::automatic, each.chat);
    ViewTester tester = drawn([view] { return view.body(); });
    for (const std::string& text : each.shown) EXPECT_TRUE(tester.shows(text)) << each.name << ": " << text;
    for (const std::string& text : each.absent) EXPECT_FALSE(tester.shows(text)) << each.name << ": " << text;
  }
  // With the chat off the small card still counts the unread messages on its label.
  const MeetupsWidgetView small = viewOf(withChat({.meetups = {noted}}, "noted", 3), WidgetFamily::systemSmall,
                                         WMeetupShow::automatic, Chat::hidden);
  ViewTester tester = drawn([small] { return small.body(); });
  // The count ignores the chat setting and the preview obeys it, so one stays while the other
  // goes.
  EXPECT_TRUE(tester.shows("3"));
  EXPECT_FALSE(tester.shows("Ben: Running late"));
}

// Separates two limits: the plan must have a message, and it must be among the rows shown.
TEST_F(MeetupsWidgetViewTest, TheLargeChatLineComesFromTheFirstShownPlanWithALastMessage) {
  // Five plans and no invitations fill the four rows with the first four, so the fifth is never
  // drawn.
  QuorData data{.meetups = {plan("a", meetupMonday(14), "Park"), plan("b", meetupMonday(15), "Gym"),
                            plan("c", meetupMonday(16), "Pool"), plan("d", meetupMonday(17)),
                            plan("e", meetupMonday(18), "Hidden")}};
  // The first plan has no chat, so the search must pass over it. The fifth has one that must not
  // be reached.
  data.chat["b"] = {.unread = 12, .lastBody = "On my way", .lastSender = "org"};
  data.chat["e"] = {.unread = 2, .lastBody = "Too late", .lastSender = "org"};
  const MeetupsWidgetView view = viewOf(data, WidgetFamily::systemLarge);
  EXPECT_EQ(view.chatLinePlan(view.largePlans())->id, "b");
  ViewTester tester = drawn([view] { return view.body(); });
  EXPECT_TRUE(tester.shows("Ben: On my way"));
  EXPECT_TRUE(tester.shows("12 new"));
  // The bubble on the row shows the bare number, apart from the pill on the chat line.
  EXPECT_TRUE(tester.shows("12"));
  EXPECT_TRUE(tester.shows("Today \u00b7 14:00 \u00b7 with Ben"));
  EXPECT_FALSE(tester.shows("Too late"));
  // Hiding the chat removes the line and its pill, while the bubble on the row remains.
  const MeetupsWidgetView quiet = viewOf(data, WidgetFamily::systemLarge, WMeetupShow::automatic, Chat::hidden);
  EXPECT_FALSE(quiet.chatLinePlan(quiet.largePlans()));
  ViewTester quietTester = drawn([quiet] { return quiet.body(); });
  EXPECT_FALSE(quietTester.shows("12 new"));
  EXPECT_TRUE(quietTester.shows("12"));
  // Only a plan beyond the rows has a chat line: none.
  data.chat.erase("b");
  // A new view is needed after the erase, because the earlier ones hold copies that still contain
  // the message.
  const MeetupsWidgetView beyond = viewOf(data, WidgetFamily::systemLarge);
  EXPECT_FALSE(beyond.chatLinePlan(beyond.largePlans()));
}

TEST_F(MeetupsWidgetViewTest, TheEmptyStatesPointAtTheFriendsFreeNow) {
  // The id is copied before the name is moved, since the members are initialised in the order
  // written.
  const auto named = [](std::vector<std::string> names) {
    std::vector<Account> accounts;
    for (std::string& name : names) accounts.push_back({.id = name, .name = std::move(name)});
    return accounts;
  };
  // The first two cases differ only in the compact flag, which changes nothing once a name is
  // there. Five friends are shortened to one name and "4 others", with the plural verb.
  const struct Case {
    std::vector<Account> free;
    bool compact;
    std::string subtitle;
  } cases[] = {
      {{}, true, "Tap to invite friends to meet."},
      {{}, false, "Invite friends to meet and it shows up here."},
      {named({"Daz Lopez"}), true, "Daz is free now."},
      {named({"Daz Lopez", "Ben"}), false, "Daz and Ben are free now."},
      {named({"Daz", "Ben", "Cleo", "Dee", "Eve"}), true, "Daz and 4 others are free now."},
  };
  for (const Case& each : cases) EXPECT_EQ(MeetupsWidgetView::emptySubtitle(each.free, each.compact), each.subtitle);

  // A friend free all day, while the student's sharing is paused and while it is not.
  FriendDirectory::shared().update({{.id = "f", .name = "Daz Lopez", .email = "daz@uni.example"}});
  // The friend is the same in both rounds, so pausing alone explains why the list is empty in one
  // and has one account in the other.
  for (const bool paused : {false, true}) {
    QuorData data{.friendIDs = {"f"}, .paused = paused};
    EXPECT_EQ(viewOf(data).freeAccounts().size(), paused ? 0u : 1u);
    ViewTester large = drawn([view = viewOf(data, WidgetFamily::systemLarge)] { return view.body(); });
    EXPECT_EQ(large.shows("Free right now"), !paused);
    ViewTester medium = drawn([view = viewOf(data, WidgetFamily::systemMedium)] { return view.body(); });
    // The medium family is not compact, so the paused round must show the longer sentence.
    EXPECT_TRUE(medium.shows(paused ? "Invite friends to meet and it shows up here." : "Daz is free now."));
  }
  // The directory is shared by the whole process, so the friend must not stay behind for later
  // tests.
  FriendDirectory::shared().update({});
}

// An ended plan is enough: it has left the lists of the view, but the route looks at what is
// stored.
TEST_F(MeetupsWidgetViewTest, TheTapOpensTheInvitationsOnceAnyMeetupIsStored) {
  EXPECT_EQ(viewOf({}).route(), "do/meet");
  QuorData past{.meetups = {plan("gone", meetupMonday(12) - 7 * 86400)}};
  EXPECT_EQ(viewOf(past).route(), "invitations");
}

// Follows an answer all the way: the tap changes the stored meetup, leaves an action in the queue,
// and data loaded afterwards holds a plan where it held an invitation.
TEST_F(MeetupsWidgetViewTest, GoingOnTheWidgetQueuesTheAnswerAndTheNextRenderShowsThePlan) {
  // Written as stored JSON and not as a QuorData, because the tap changes the storage and the test
  // reads it back from there.
  nlohmann::ordered_json stored = nlohmann::ordered_json::array();
  stored.push_back({{"id", "m1"},
                    {"organizerID", "org"},
                    {"organizerName", "Daz Lopez"},
                    {"place", "Library"},
                    {"startsAt", json::dateValue(meetupMonday(18))},
                    {"isMine", false},
                    {"myStatus", "pending"}});
  sharedDefaults().setData("quorvel.meetups.v1", stored.dump());
  const MeetupsWidgetView view = viewOf(QuorData::load());
  ASSERT_EQ(idsOf(view.invitations()), std::vector<std::string>{"m1"});
  ViewTester tester = drawn([view] { return view.body(); });
  // The text is on the accept button's face, so this tap answers yes.
  tester.tap(ViewTester::text("Going"));
  // The answer may not be stored when the tap returns, so the main queue runs until a fresh load
  // shows it.
  runMainQueueUntil([] { return QuorData::load().meetups.front().myStatus == "accepted"; });
  const std::optional<std::string> queue = sharedDefaults().data("quorvel.widgetactions.v1");
  // Stops the test here if nothing was queued, as the next lines read the value.
  ASSERT_TRUE(queue);
  EXPECT_NE(queue->find("acceptMeetup"), std::string::npos) << *queue;
  EXPECT_NE(queue->find("m1"), std::string::npos) << *queue;
  // The first view keeps its old snapshot, so the change can only be seen through a view made from
  // newly loaded data.
  const MeetupsWidgetView next = viewOf(QuorData::load());
  EXPECT_TRUE(next.invitations().empty());
  EXPECT_EQ(idsOf(next.plans()), std::vector<std::string>{"m1"});
}

}  // namespace
}  // namespace quorvel
