/*
 * Fills a temporary suite with small JSON records, loads a snapshot and compares its fields,
 * mostly to pin down what a missing or malformed value turns into. The decoded copy inside load
 * and the shared theme both outlive a single test, so the fixture puts the theme back after each
 * one. The tests of WNotif and WMeetup at the end build their values directly and need no suite.
 */
#include "widgets/data/quor_data.h"

#include <gtest/gtest.h>

#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/main_queue.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

struct QuorDataTest : ::testing::Test {
  // Lets work that is already waiting on the main queue run now, so that it does not run in the
  // middle of the test.
  void SetUp() override { MainQueue::shared().runReady(); }
  void TearDown() override {
    // The theme belongs to the process, so a test that chose soft or monochrome would otherwise
    // colour the accents of the next one.
    Theme::shared().setSyncing(true);
    Theme::shared().setColorTheme(ColorTheme::standard);
    Theme::shared().setSyncing(false);
  }
  static void store(std::string_view key, std::string_view json) { sharedDefaults().setData(key, json); }
  // An accent may differ between light and dark, so the tests compare it resolved for light.
  static Color lightAccent(const QuorData& data) { return data.accent.resolved({ColorScheme::light}); }
  // As a member it is made before SetUp and destroyed after TearDown, so both run while the test's
  // own container exists.
  TemporaryContainer container;
};

TEST_F(QuorDataTest, AnEmptySuiteLoadsEmptyValues) {
  const QuorData data = QuorData::load();
  EXPECT_TRUE(data.classes.empty());
  EXPECT_TRUE(data.friendIDs.empty());
  EXPECT_FALSE(data.paused);
  EXPECT_EQ(data.menu.access, WMenuCache::Access::unavailable);
  EXPECT_EQ(data.ownerID, std::nullopt);
  EXPECT_EQ(data.name, "");
  EXPECT_FALSE(data.hasCard);
  EXPECT_EQ(lightAccent(data), Color::hex(0xFF6B4A));
}

TEST_F(QuorDataTest, EachLoadSeesTheSuiteAsItIsNowAndTheThemeAsItIsNow) {
  saveStoredArray(std::vector<ClassItem>{{.id = "a", .subject = "Maths", .day = 0, .start = "09:00", .end = "10:00"}},
                  "quorvel.schedule.v1");
  store("quorvel.profile.v1", R"({"accent":"sage","customAccent":"#102030"})");
  const QuorData first = QuorData::load();
  ASSERT_EQ(first.classes.size(), 1u);
  // Nothing is stored between these two loads, so the second may be answered from the decoded copy
  // and has to agree with the first.
  EXPECT_EQ(QuorData::load().classes, first.classes);
  saveStoredArray(std::vector<ClassItem>{{.id = "b", .subject = "Physics", .day = 1, .start = "11:00", .end = "12:00"}},
                  "quorvel.schedule.v1");
  const QuorData changed = QuorData::load();
  ASSERT_EQ(changed.classes.size(), 1u);
  // Maths here would mean that load had handed out its old copy after the schedule changed.
  EXPECT_EQ(changed.classes[0].subject, "Physics");
  EXPECT_EQ(lightAccent(changed), Color::hex(0x102030));
  // A colour theme chosen in this process, the suite as it was: the accent follows the theme.
  Theme::shared().setSyncing(true);
  // From here on nothing is stored by the test, so a new accent can only come from working it out
  // again at each load, not from decoding again.
  Theme::shared().setColorTheme(ColorTheme::soft);
  Theme::shared().setSyncing(false);
  const std::optional<ThemePalette> palette = Theme::currentPalette();
  ASSERT_TRUE(palette);
  EXPECT_EQ(lightAccent(QuorData::load()), palette->accent.dynamicColor().resolved({ColorScheme::light}));
}

TEST_F(QuorDataTest, OnlyAcceptedExamsLoadByDateStartAndSubject) {
  store("quorvel.exams.v1", R"([
    {"id":"1","code":"","subject":"Zoology","type":"","notes":"","room":"","date":"2025-06-02","status":"accepted","flagged":false,"flagReason":""},
    {"id":"2","code":"","subject":"Art","type":"","notes":"","room":"","date":"2025-06-02","start":"14:00","status":"accepted","flagged":false,"flagReason":""},
    {"id":"3","code":"","subject":"Law","type":"","notes":"","room":"","date":"2025-06-01","start":"09:00","status":"pending","flagged":false,"flagReason":""},
    {"id":"4","code":"","subject":"Chemistry","type":"","notes":"","room":"","date":"2025-06-02","start":"14:00","status":"accepted","flagged":false,"flagReason":""},
    {"id":"5","code":"","subject":"Art","type":"","notes":"","room":"","date":"2025-06-02","start":"14:00","status":"accepted","flagged":false,"flagReason":""}
  ])");
  std::vector<std::string> order;
  for (const Exam& exam : QuorData::load().exams) order.push_back(exam.id);
  // Law (3) is pending and drops out. 2, 4 and 5 share the date and 14:00, so the subject decides
  // and Art comes before Chemistry. 2 and 5 tie in everything compared and keep their stored
  // order. 1 has no start and therefore comes last.
  EXPECT_EQ(order, (std::vector<std::string>{"2", "5", "4", "1"}));
}

TEST_F(QuorDataTest, TheProfileFallsBackFieldByFieldAndTheAccentFollowsIt) {
  struct Case {
    const char* profile;
    Color accent;
    const char* name;
  };
  // Violet gives coral, yet the name beside it survives. In the second record the custom colour
  // does not read, so sky is used, and the number given as a name becomes empty. In the third the
  // custom colour wins over sage. An array in place of an object counts as no profile.
  const Case cases[] = {
      {R"({"accent":"violet","name":"Ada"})", Color::hex(0xFF6B4A), "Ada"},
      {R"({"accent":"sky","customAccent":"12345","name":7})", Color::hex(0x4EA1E6), ""},
      {R"({"accent":"sage","customAccent":"#102030"})", Color::hex(0x102030), ""},
      {R"(["not an object"])", Color::hex(0xFF6B4A), ""},
  };
  for (const Case& entry : cases) {
    store("quorvel.profile.v1", entry.profile);
    const QuorData data = QuorData::load();
    EXPECT_EQ(lightAccent(data), entry.accent) << entry.profile;
    EXPECT_EQ(data.name, entry.name) << entry.profile;
  }
}

TEST_F(QuorDataTest, AnotherColourThemeIgnoresTheProfile) {
  store("quorvel.profile.v1", R"({"accent":"sky","customAccent":"#102030","name":"Ada"})");
  // Written to the suite and not set on the shared theme, so the test passes only if load brings
  // the theme up to date before it chooses the accent.
  sharedDefaults().setString(colorThemeKey, "monochrome");
  const QuorData data = QuorData::load();
  EXPECT_EQ(Theme::shared().colorTheme(), ColorTheme::monochrome);
  EXPECT_EQ(data.accent, Theme::currentPalette()->accent.dynamicColor());
}

TEST_F(QuorDataTest, OneBadElementLosesItsWholeList) {
  // The type "party" does not decode and takes the good element "a" with it. The meetups lie under
  // a key of their own and still load.
  store("quorvel.notifications.v1", R"([{"id":"a","type":"free","text":"t","ago":"1h","read":false},
                                        {"id":"b","type":"party","text":"t","ago":"1h","read":false}])");
  store("quorvel.meetups.v1",
        R"([{"id":"m","organizerName":"Bo Li","place":"Café","startsAt":700000000,"isMine":false}])");
  QuorData data = QuorData::load();
  EXPECT_TRUE(data.notifs.empty());
  ASSERT_EQ(data.meetups.size(), 1u);
  // No end is stored, so the meetup lasts an hour: 700000000 + 3600 = 700003600.
  EXPECT_EQ(data.meetups[0].end(), Date{700003600});
  EXPECT_EQ(data.meetups[0].organizerFirstName(), "Bo");

  // Only isMine is missing as a field this time, and that is enough to empty the list.
  store("quorvel.meetups.v1", R"([{"id":"m","organizerName":"Bo","place":"Café","startsAt":700000000}])");
  EXPECT_TRUE(QuorData::load().meetups.empty());
}

TEST_F(QuorDataTest, FriendsCardAndOwnerComeFromTheirRecords) {
  store("quorvel.friends.v1",
        R"({"friends":["f1","f2"],"pending":[],"incoming":["f3"],"shareMode":"free","paused":true,"sameClass":false})");
  store("quorvel.card.v1", R"({"hasCard":true,"details":{}})");
  sharedDefaults().setString("quorvel.owner.v1", "OWNER-1");
  const QuorData data = QuorData::load();
  EXPECT_EQ(data.friendIDs, (std::vector<std::string>{"f1", "f2"}));
  EXPECT_EQ(data.incoming, (std::vector<std::string>{"f3"}));
  EXPECT_TRUE(data.paused);
  EXPECT_TRUE(data.hasCard);
  EXPECT_EQ(data.ownerID, "OWNER-1");
  // The card was there a moment ago; a record without the field has to read as false and not keep
  // the earlier value.
  store("quorvel.card.v1", R"({"details":{}})");
  EXPECT_FALSE(QuorData::load().hasCard);
}

TEST(WNotifTest, AgeTexts) {
  const Date reference{800'000'000};
  // The pairs sit on the edges of the steps: 59 seconds is still now and 60 is the first minute,
  // 3599 is 59 whole minutes and 3600 the first hour, 86400 is one day and 172800 two. The
  // negative age is a creation time after the reference and reads as now.
  const std::pair<double, const char*> cases[] = {
      {59, "Just now"},     {60, "1 min ago"},      {3599, "59 min ago"}, {3600, "1h ago"},
      {86400, "Yesterday"}, {172800, "2 days ago"}, {-30, "Just now"},
  };
  for (const auto& [seconds, text] : cases) {
    // The stored text is filled in to show that a creation time wins over it; the notification
    // after the loop has none and shows its stored "2h".
    const WNotif notif{.id = "n", .ago = "stored", .createdAt = reference - seconds};
    EXPECT_EQ(notif.agoText(reference), text) << seconds;
  }
  EXPECT_EQ((WNotif{.ago = "2h"}).agoText(reference), "2h");
}

TEST(WMeetupTest, WhoTheMeetupTakesPlaceFor) {
  using Invitee = WMeetup::Invitee;
  // Only the status differs between invitees, as the checks below depend on nothing else. A meetup
  // of the user's own falls away when everyone in a list that is not empty has declined; somebody
  // else's counts once the user's own status is "accepted".
  const auto invitees = [](std::vector<const char*> statuses) {
    std::vector<Invitee> list;
    for (const char* status : statuses) list.push_back({.userID = "u", .name = "U", .status = status});
    return list;
  };
  EXPECT_TRUE((WMeetup{.isMine = true}).takesPlaceForUser());
  EXPECT_TRUE((WMeetup{.isMine = true, .invitees = invitees({})}).takesPlaceForUser());
  EXPECT_FALSE((WMeetup{.isMine = true, .invitees = invitees({"declined", "declined"})}).takesPlaceForUser());
  EXPECT_TRUE((WMeetup{.isMine = true, .invitees = invitees({"declined", "pending"})}).takesPlaceForUser());
  EXPECT_FALSE((WMeetup{.isMine = false}).takesPlaceForUser());
  EXPECT_FALSE((WMeetup{.isMine = false, .myStatus = "pending"}).takesPlaceForUser());
  EXPECT_TRUE((WMeetup{.isMine = false, .myStatus = "accepted"}).takesPlaceForUser());
  EXPECT_EQ((WMeetup{.invitees = invitees({"pending", "accepted", "pending"})}).pendingCount(), 2);
  // A name made of spaces has no first word, so it comes back unchanged.
  EXPECT_EQ((WMeetup{.organizerName = "  "}).organizerFirstName(), "  ");
}

}  // namespace
}  // namespace quorvel
