/*
 * Covers the meetup store and the texts derived from a meetup. The store tests plant JSON or
 * assign lists, then check the held items, the notifications and the text in shared defaults. The
 * query tests compare lists of ids, which checks the selection and its order together. Times are
 * offsets in seconds from `testNow`, which the date tests show to be Monday 10 March at 12:00 in
 * the device zone.
 */
#include "stores/meetup_store.h"

#include "platform/observation/testing/notification_counter.h"
#include "stores/meetup_texts.h"
#include "stores/testing/store_test_fixture.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

enum class Organizer { other, me };

// Without further arguments the meetup has no answer from the user, no invitees and no end time.
// Tests that need an end or a blocked organizer set it on the result.
Meetup meetupAt(std::string id, Date start, Organizer organizer, std::optional<MeetStatus> myStatus = std::nullopt,
                std::vector<MeetInvitee> invitees = {}) {
  Meetup meetup;
  meetup.id = std::move(id);
  meetup.organizerID = "org";
  meetup.organizerName = "Ana Lopes";
  meetup.place = "Library";
  meetup.startsAt = start;
  meetup.createdAt = testNow - 3600;
  meetup.isMine = organizer == Organizer::me;
  meetup.myStatus = myStatus;
  meetup.invitees = std::move(invitees);
  return meetup;
}

std::vector<std::string> idsOf(const std::vector<Meetup>& meetups) {
  std::vector<std::string> ids;
  for (const Meetup& meetup : meetups) ids.push_back(meetup.id);
  return ids;
}

class MeetupStoreTest : public StoreTest {};

TEST_F(MeetupStoreTest, DecodesTheStoredArrayAsTheWidgetsWriteIt) {
  // The text mixes the forms the decoder must accept: an unknown key "extra", a fractional end
  // time, "blocked" given once and left out once, "endsAt" as null, and "myStatus" absent.
  store("quorvel.meetups.v1",
        R"([{"id":"m1","organizerID":"o","organizerName":"Ana","place":"Café","startsAt":763300800,
    "endsAt":763304400.5,"note":"","createdAt":763200000,"isMine":false,"myStatus":"accepted","extra":1,
    "invitees":[{"userID":"u1","name":"Rui","status":"declined","blocked":true},{"userID":"u2","name":"Eva","status":"pending"}]},
    {"id":"m2","organizerID":"o","organizerName":"Ana","place":"","startsAt":763300800,"endsAt":null,"note":"x",
    "createdAt":763200000,"isMine":true,"invitees":[]}])");
  // From here on the local variable hides the fixture's `store` function, so the text has to be
  // planted before this line.
  MeetupStore store;
  store.load();
  ASSERT_EQ(store.items().size(), 2u);
  const Meetup& first = store.items()[0];
  EXPECT_EQ(first.startsAt, Date{763300800});
  EXPECT_EQ(first.endsAt, Date{763304400.5});
  EXPECT_EQ(first.myStatus, MeetStatus::accepted);
  EXPECT_FALSE(first.organizerBlocked);
  ASSERT_EQ(first.invitees.size(), 2u);
  EXPECT_TRUE(first.invitees[0].blocked);
  EXPECT_FALSE(first.invitees[1].blocked);
  // An absent key and a null both become an empty optional.
  EXPECT_EQ(store.items()[1].myStatus, std::nullopt);
  EXPECT_EQ(store.items()[1].endsAt, std::nullopt);

  // Written back at once, with every key the widgets and the widget actions read.
  const Json written = *stored("quorvel.meetups.v1");
  EXPECT_EQ(written[0]["myStatus"], "accepted");
  // The "blocked" flag that was absent for this invitee is now written out as false.
  EXPECT_EQ(written[0]["invitees"][1],
            Json::parse(R"({"userID":"u2","name":"Eva","status":"pending","blocked":false})"));
  // Empty optionals are left out of the written object, not stored as null.
  EXPECT_EQ(written[1].count("endsAt"), 0u);
  EXPECT_EQ(written[1].count("myStatus"), 0u);
  EXPECT_EQ(written[1]["organizerBlocked"], false);
  // Read as a double, so the check holds whether the number was written with or without a
  // fraction.
  EXPECT_EQ(written[1]["startsAt"].get<double>(), 763300800);
}

// A single bad entry rejects the whole list. In turn the texts have a valid meetup followed by one
// without "note", an unknown status, a start given as a word, and no JSON at all.
TEST_F(MeetupStoreTest, AnUndecodableListLoadsNothingAndStaysStored) {
  const std::string valid =
      R"({"id":"m","organizerID":"o","organizerName":"A","place":"","startsAt":1,"note":"","createdAt":1,"isMine":true,"invitees":[]})";
  for (
      const std::string& bad : std::vector<std::string>{
          "[" + valid +
              R"(,{"id":"m2","organizerID":"o","organizerName":"A","place":"","startsAt":1,"createdAt":1,"isMine":true,"invitees":[]}])",
          R"([{"id":"m","organizerID":"o","organizerName":"A","place":"","startsAt":1,"note":"","createdAt":1,"isMine":true,"myStatus":"maybe","invitees":[]}])",
          R"([{"id":"m","organizerID":"o","organizerName":"A","place":"","startsAt":"today","note":"","createdAt":1,"isMine":true,"invitees":[]}])",
          std::string("not json")}) {
    // Adds the current text to any failure message, since the loop runs the same checks on all of
    // them.
    SCOPED_TRACE(bad);
    store("quorvel.meetups.v1", bad);
    MeetupStore store;
    store.load();
    EXPECT_TRUE(store.items().empty());
    // The rejected text stays byte for byte, because `load` assigns nothing when decoding fails.
    EXPECT_EQ(sharedDefaults().data("quorvel.meetups.v1"), bad);
  }
}

TEST_F(MeetupStoreTest, EqualAssignmentNotifiesNobodyButStillWrites) {
  MeetupStore store;
  const std::vector<Meetup> list = {meetupAt("a", testNow, Organizer::me)};
  store.setItems(list);
  NotificationCounter counter([&] { store.items(); });
  // With the key removed, its return after the equal assignment proves that the list was written
  // again.
  sharedDefaults().remove("quorvel.meetups.v1");
  store.setItems(list);
  EXPECT_EQ(counter.count, 0);
  EXPECT_TRUE(stored("quorvel.meetups.v1").has_value());
  store.editItem("a", [](Meetup& meetup) { meetup.note = "bring cards"; });
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ((*stored("quorvel.meetups.v1"))[0]["note"], "bring cards");
  // An unknown id never reaches the edit function, so the count stays at 1.
  store.editItem("unknown", [](Meetup& meetup) { meetup.note = "x"; });
  EXPECT_EQ(counter.count, 1);
}

TEST_F(MeetupStoreTest, QueriesSplitPastFromUpcomingAtTheStart) {
  MeetupStore store;
  const Date tomorrow = testNow + 86400;
  const Date nextWeek = testNow + 7 * 86400;
  // Started a minute ago and ends in an hour, so it shows that a running meetup belongs to the
  // past list.
  Meetup begun = meetupAt("begun", testNow - 60, Organizer::other, MeetStatus::pending);
  begun.endsAt = testNow + 3600;
  store.setItems({
      meetupAt("accepted-tomorrow", tomorrow, Organizer::other, MeetStatus::accepted),
      meetupAt("pending-next-week", nextWeek, Organizer::other, MeetStatus::pending),
      begun,
      meetupAt("mine-now", testNow, Organizer::me),
      meetupAt("unanswered", tomorrow, Organizer::other),
      meetupAt("mine-old", testNow - 86400, Organizer::me),
  });
  // The pending answer leads although it starts last. The other two share a start and keep the
  // order in which they were assigned; "begun" is left out.
  EXPECT_EQ(idsOf(store.upcomingInvitations()),
            (std::vector<std::string>{"pending-next-week", "accepted-tomorrow", "unanswered"}));
  // "mine-now" starts exactly at `testNow` and is still upcoming, so it must not show up in `past`
  // as well.
  EXPECT_EQ(idsOf(store.upcomingSent()), (std::vector<std::string>{"mine-now"}));
  EXPECT_EQ(idsOf(store.past()), (std::vector<std::string>{"begun", "mine-old"}));
  // Of the two pending invitations "begun" has already started, which leaves one.
  EXPECT_EQ(store.pendingInvitations(), 1);
  EXPECT_EQ(store.meetup("mine-now")->id, "mine-now");
  // Ids are compared exactly here, without the lower-casing that the reminder store applies.
  EXPECT_EQ(store.meetup("MINE-NOW"), std::nullopt);
}

TEST_F(MeetupStoreTest, MeetupsOnDayKeepOnlyThoseThatTakePlace) {
  MeetupStore store;
  const Date evening = testNow + 6 * 3600;
  const MeetInvitee declined{"u1", "Rui", MeetStatus::declined, false};
  const MeetInvitee pending{"u2", "Eva", MeetStatus::pending, false};
  // The items are assigned out of time order, and those that must be dropped lie among those that
  // stay.
  store.setItems({
      meetupAt("own-evening", evening, Organizer::me),
      meetupAt("own-all-declined", testNow, Organizer::me, std::nullopt, {declined}),
      meetupAt("own-one-pending", testNow + 60, Organizer::me, std::nullopt, {declined, pending}),
      meetupAt("invite-accepted", testNow - 3600, Organizer::other, MeetStatus::accepted),
      meetupAt("invite-pending", testNow, Organizer::other, MeetStatus::pending),
      meetupAt("invite-unanswered", testNow, Organizer::other),
      meetupAt("tomorrow", testNow + 86400, Organizer::me),
  });
  // Sorted by start these are 11:00, 12:01 and 18:00. One open answer keeps "own-one-pending" in
  // the list although the other invitee declined.
  EXPECT_EQ(idsOf(store.meetupsOnDay(testNow)),
            (std::vector<std::string>{"invite-accepted", "own-one-pending", "own-evening"}));
}

TEST_F(MeetupStoreTest, DerivedTexts) {
  Meetup meetup = meetupAt("m", testNow + 3600, Organizer::other);
  meetup.invitees = {{"a", "A", MeetStatus::accepted, false},
                     {"b", "B", MeetStatus::pending, false},
                     {"c", "C", MeetStatus::accepted, false}};
  EXPECT_EQ(meetup.answerSummary(), "2 accepted \u00B7 1 no reply yet");
  // Without invitees there is nothing to sum up, and the text is empty.
  EXPECT_EQ(meetupAt("n", testNow, Organizer::me).answerSummary(), "");

  // Leading spaces are skipped and the name ends at the next space. A tab does not split it, and a
  // name made only of spaces comes back unchanged.
  for (const auto& [name, first] : std::vector<std::pair<std::string, std::string>>{
           {"Ana Lopes", "Ana"}, {"  Rui  Costa", "Rui"}, {"", ""}, {"   ", "   "}, {"Eva\tMaria", "Eva\tMaria"}}) {
    meetup.organizerName = name;
    EXPECT_EQ(meetup.organizerFirstName(), first) << name;
  }
}

TEST_F(MeetupStoreTest, BlockedNotesCountBlockedPeopleUntilTheStart) {
  Meetup meetup = meetupAt("m", testNow + 3600, Organizer::other);
  meetup.organizerBlocked = true;
  // The blocked organizer alone already counts as one person going.
  EXPECT_EQ(meetup.blockedNotes(), (std::vector<std::string>{"1 blocked contact is going"}));
  // "a" accepted and joins the organizer, which makes two going; "b" has not answered and counts
  // as invited. "c" is blocked but declined, and "d" is not blocked, so neither is counted.
  meetup.invitees = {{"a", "A", MeetStatus::accepted, true},
                     {"b", "B", MeetStatus::pending, true},
                     {"c", "C", MeetStatus::declined, true},
                     {"d", "D", MeetStatus::pending, false}};
  EXPECT_EQ(meetup.blockedNotes(),
            (std::vector<std::string>{"2 blocked contacts are going", "1 blocked contact is invited"}));
  // One second past the start is enough for the notes to disappear.
  meetup.startsAt = testNow - 1;
  EXPECT_TRUE(meetup.blockedNotes().empty());
}

TEST_F(MeetupStoreTest, DateTextsUseFixedEnglishFormsInTheDeviceZone) {
  // 2025-03-10 23:30 UTC is already Tuesday 00:30 in Berlin.
  const Date lateMonday = Date::fromUnixSeconds(1741649400);
  EXPECT_EQ(meetupDayTimeText(lateMonday), "Tuesday 11 Mar \u00B7 00:30");
  // 5400 seconds are 90 minutes, so the range runs from 12:00 to 13:30, joined by an en dash.
  EXPECT_EQ(meetupTimeRangeText(testNow, testNow + 5400), "12:00\u201313:30");
  EXPECT_EQ(meetupMonthFormatter().format(testNow), "Mar");
  EXPECT_EQ(meetupDayNumberFormatter().format(testNow), "10");

  // Three hours earlier is still "Today". Yesterday gets a full date, not a word of its own. Six
  // days ahead the weekday alone is clear, but seven days ahead is a Monday again, like today, and
  // so the date is added.
  const struct {
    double offset;
    std::string label;
  } cases[] = {
      {-3 * 3600, "Today \u00B7 09:00"},  {-86400, "Sunday 9 Mar \u00B7 12:00"},     {86400, "Tomorrow \u00B7 12:00"},
      {6 * 86400, "Sunday \u00B7 12:00"}, {7 * 86400, "Monday 17 Mar \u00B7 12:00"},
  };
  for (const auto& each : cases)
    EXPECT_EQ(relativeDayTimeLabel(testNow + each.offset, testNow), each.label) << each.offset;
}

}  // namespace
}  // namespace quorvel
