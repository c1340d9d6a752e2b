/*
 * Drives ProfileStore through a recording theme and recording app icons, with the shared defaults,
 * container files and clock of the StoreTest fixture. Tests that need earlier data put it in place
 * with store() or writeSharedFile() before they create the ProfileStore, because creation reads
 * the profile and passes its accent on to the theme. Icon requests come after a delay, so those
 * tests move the clock and then look at the recorded requests. The photo tests run the store's
 * coroutines to their end and compare the count of blocking calls made in main-queue work before
 * and after.
 */
#include "stores/profile_store.h"

#include "platform/container/container.h"
#include "platform/image/test_bitmap.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "stores/testing/store_test_fixture.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

// setAccent counts repeated values too, so a count of 0 proves that the store made no call at all.
class RecordingTheme final : public AccentTheme {
public:
  AccentID accent() const override { return current; }
  void setAccent(AccentID accent) override {
    current = accent;
    ++accentChanges;
  }
  void setCustomHex(const std::optional<std::string>& hex) override { customHex = hex; }

  AccentID current = AccentID::coral;
  std::optional<std::string> customHex;
  int accentChanges = 0;
};

class RecordingIcons final : public AlternateAppIcons {
public:
  bool supportsAlternateIcons() const override { return supported; }
  std::optional<std::string> alternateIconName() const override { return current; }
  bool setAlternateIconName(const std::optional<std::string>& name) override {
    // Recorded before the failure check, so refused attempts are in requests as well, while
    // current changes only on success.
    requests.push_back(name);
    if (failuresLeft > 0) {
      --failuresLeft;
      return false;
    }
    current = name;
    return true;
  }

  bool supported = true;
  // How many of the coming requests are refused: 1 fails just the next one, 100 outlasts all the
  // retries.
  int failuresLeft = 0;
  // nullopt is the primary icon, as in UIKit.
  std::optional<std::string> current;
  std::vector<std::optional<std::string>> requests;
};

// The theme and icons belong to the fixture and so outlive the ProfileStore in a test body, which
// keeps calling them after its creation.
class ProfileStoreTest : public StoreTest {
protected:
  RecordingTheme theme;
  RecordingIcons icons;
};

TEST_F(ProfileStoreTest, ADefaultProfileIsWrittenWithTheSevenRequiredKeys) {
  ProfileStore profiles(theme, icons);
  profiles.setProfile(Profile{});
  // The optional customAccent and reminderDefaults are left out, not written as null.
  EXPECT_EQ(*stored("quorvel.profile.v1"), Json::parse(R"({"name":"","email":"","accent":"coral","reminders":true,
    "reminderLead":"10","showOffers":true,"outsideEurozone":false})"));
}

TEST_F(ProfileStoreTest, AStoredProfileReachesTheThemeAtCreation) {
  store("quorvel.profile.v1",
        R"({"name":"Ana","email":"a@x.pt","accent":"sage","customAccent":"#12AB34","reminders":false,
    "reminderLead":"60","reminderDefaults":{"classes":[5]},"showOffers":false,"outsideEurozone":true})");
  ProfileStore profiles(theme, icons);
  EXPECT_EQ(profiles.profile().name, "Ana");
  EXPECT_EQ(profiles.profile().reminderLead, Profile::ReminderLead::sixty);
  EXPECT_EQ(profiles.profile().reminderDefaults->classes, std::vector<std::int64_t>{5});
  // The stored defaults name only classes; the missing exams list is filled in with 1440 and 60.
  EXPECT_EQ(profiles.profile().reminderDefaults->exams, (std::vector<std::int64_t>{1440, 60}));
  EXPECT_EQ(theme.current, AccentID::sage);
  EXPECT_EQ(theme.customHex, "#12AB34");
  EXPECT_EQ(Profile::minutes(profiles.profile().reminderLead), 60);
}

TEST_F(ProfileStoreTest, AnUndecodableProfileIsIgnoredAndStaysStored) {
  // Each text has one flaw: no outsideEurozone, the lead "15", the accent "teal". One flaw rejects
  // the whole profile, so not even the name "A" is taken over.
  for (
      const std::string& bad :
      {std::string(R"({"name":"A","email":"","accent":"sky","reminders":true,"reminderLead":"10","showOffers":true})"),
       std::string(
           R"({"name":"A","email":"","accent":"sky","reminders":true,"reminderLead":"15","showOffers":true,"outsideEurozone":false})"),
       std::string(
           R"({"name":"A","email":"","accent":"teal","reminders":true,"reminderLead":"10","showOffers":true,"outsideEurozone":false})")}) {
    store("quorvel.profile.v1", bad);
    ProfileStore profiles(theme, icons);
    EXPECT_EQ(profiles.profile(), Profile{}) << bad;
    EXPECT_EQ(theme.current, AccentID::coral);
    // Compared as raw text: creating the store must not replace what it could not decode.
    EXPECT_EQ(sharedDefaults().data("quorvel.profile.v1"), bad);
  }
}

TEST_F(ProfileStoreTest, ChangesAreReportedOnceAndEqualOnesOnlySaved) {
  ProfileStore profiles(theme, icons);
  std::vector<Profile> changes;
  profiles.onChange = [&](const Profile& profile) { changes.push_back(profile); };
  Profile renamed;
  renamed.name = "Rui";
  profiles.setProfile(renamed);
  // With the key removed, the "Rui" found below can only come from the second, equal setProfile.
  sharedDefaults().remove("quorvel.profile.v1");
  profiles.setProfile(renamed);
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ((*stored("quorvel.profile.v1"))["name"], "Rui");
  EXPECT_EQ(theme.accentChanges, 0);
  // Far longer than the icon delay, so a request caused by the rename would have shown up by now.
  clock->advance(10);
  EXPECT_TRUE(icons.requests.empty());
}

TEST_F(ProfileStoreTest, OnlyTheNewestAccentSwitchesTheIcon) {
  ProfileStore profiles(theme, icons);
  Profile profile;
  profile.accent = AccentID::sky;
  profiles.setProfile(profile);
  EXPECT_EQ(theme.current, AccentID::sky);
  clock->advance(0.3);
  profile.accent = AccentID::rose;
  profiles.setProfile(profile);
  // Now 0.6 s after sky but only 0.3 s after rose. A change left alone has made its request by 0.6
  // s, as the retry test shows, so the empty list means that rose cancelled the request for sky.
  clock->advance(0.3);
  EXPECT_TRUE(icons.requests.empty());
  // 0.7 s after rose: one request, and none for sky.
  clock->advance(0.4);
  EXPECT_EQ(icons.requests, (std::vector<std::optional<std::string>>{"AppIcon-Rose"}));

  // A custom colour keeps the icon; removing it asks for the accent's icon again.
  profile.accent = AccentID::coral;
  profile.customAccent = "#FF0000";
  profiles.setProfile(profile);
  clock->advance(1);
  EXPECT_EQ(icons.requests.size(), 1u);
  EXPECT_EQ(theme.current, AccentID::coral);
  profile.customAccent.reset();
  profiles.setProfile(profile);
  clock->advance(1);
  // Coral has no alternate icon, so its request carries nullopt.
  EXPECT_EQ(icons.requests.back(), std::nullopt);
}

TEST_F(ProfileStoreTest, IconErrorsAreRetriedTwelveTimesAtMost) {
  ProfileStore profiles(theme, icons);
  icons.failuresLeft = 100;
  Profile profile;
  profile.accent = AccentID::amber;
  profiles.setProfile(profile);
  clock->advance(0.6);
  EXPECT_EQ(icons.requests.size(), 1u);
  // Thirty seconds leave room for twenty retries 1.5 s apart, yet the count stops at 13: the first
  // attempt and twelve retries.
  clock->advance(1.5 * 20);
  EXPECT_EQ(icons.requests.size(), 13u);

  // Replaces the 87 refusals still left. The attempt within 0.6 s fails and the retry 1.5 s later
  // succeeds, which also shows that a new accent gets retries of its own after the earlier ones
  // ran out.
  icons.failuresLeft = 1;
  profile.accent = AccentID::sage;
  profiles.setProfile(profile);
  clock->advance(0.6 + 1.5);
  EXPECT_EQ(icons.current, "AppIcon-Sage");
  // The recorder would accept a request even now, so an unchanged current shows that the store
  // asked supportsAlternateIcons first.
  icons.supported = false;
  profile.accent = AccentID::sky;
  profiles.setProfile(profile);
  clock->advance(5);
  EXPECT_EQ(icons.current, "AppIcon-Sage");
}

TEST_F(ProfileStoreTest, ThePhotoIsReadOnceAndRemovedOnReset) {
  writeSharedFile(testing::patternBitmap(24, 24), "profile.jpg");
  ProfileStore profiles(theme, icons);
  // Only the difference counts, since earlier work in this process may have raised the number.
  const std::size_t before = blockingCallsInMainQueueWork();
  runTask(profiles.loadPhoto());
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "read and decoded off the main queue";
  ASSERT_NE(profiles.photo(), nullptr);
  EXPECT_EQ(profiles.photo()->width(), 24);
  {
    // Marks the block as main-queue work; without it a blocking call made directly by reset()
    // would not be counted.
    const MainQueue::WorkScope screenWork;
    profiles.reset();
  }
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "the file removed off the main queue";
  EXPECT_EQ(profiles.photo(), nullptr);
  EXPECT_EQ(profiles.profile(), Profile{});
  // reset() returns before the file is gone, so the check has to wait for the worker pool.
  awaitWorkerPool();
  EXPECT_FALSE(container::readFile(appGroupFolderURL() / "profile.jpg").has_value());

  const std::string whole = testing::patternBitmap(64, 48);
  // Plain text, a 1 by 4000 picture, a bitmap forged as 32768 by 32768 and half of a real one must
  // all leave the photo null. Each gets a new store, so no earlier photo can hide the result.
  for (const std::string& bytes : {std::string("not a picture"), testing::patternBitmap(1, 4000),
                                   testing::forgedBitmap(32768, 32768), whole.substr(0, whole.size() / 2)}) {
    writeSharedFile(bytes, "profile.jpg");
    ProfileStore reopened(theme, icons);
    runTask(reopened.loadPhoto());
    EXPECT_EQ(reopened.photo(), nullptr) << bytes.size() << " bytes";
  }
}

TEST_F(ProfileStoreTest, AStoredPhotoIsEncodedOffTheMainQueueAndOnlyTheLatestIsWritten) {
  ProfileStore profiles(theme, icons);
  const ImageRef first = Image::decode(testing::patternBitmap(40, 30));
  const std::size_t before = blockingCallsInMainQueueWork();
  runTask(profiles.storePhoto(first));
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "encoded off the main queue";
  EXPECT_EQ(profiles.photo(), first);
  EXPECT_EQ(Image::decode(*container::readFile(appGroupFolderURL() / "profile.jpg"))->width(), 40);

  // A later photo, or a sign-out, while the first is encoded decides the file.
  Awaitable<void> older = profiles.storePhoto(Image::decode(testing::patternBitmap(20, 20)));
  runTask(profiles.storePhoto(Image::decode(testing::patternBitmap(30, 30))));
  // Finished last on purpose: if the order of finishing decided, the file would be 20 wide, not
  // 30.
  runTask(std::move(older));
  EXPECT_EQ(Image::decode(*container::readFile(appGroupFolderURL() / "profile.jpg"))->width(), 30);
  Awaitable<void> signedOut = profiles.storePhoto(first);
  profiles.reset();
  // Finishing after the reset must not bring the file back.
  runTask(std::move(signedOut));
  awaitWorkerPool();
  EXPECT_FALSE(container::readFile(appGroupFolderURL() / "profile.jpg").has_value());

  // A photo set while the file is read stays.
  writeSharedFile(testing::patternBitmap(24, 24), "profile.jpg");
  // Queued behind the read's start, so it runs while the file is read.
  bool read = false;
  (void)Task::start(profiles.loadPhoto(), [&](std::exception_ptr) { read = true; });
  MainQueue::shared().post([&] { profiles.setPhoto(first); });
  // The callback writes to the local flag, so the test must not end before it has run.
  runMainQueueUntil([&] { return read; });
  EXPECT_EQ(profiles.photo(), first);
}

TEST(InitialsTest, FirstAndLastWordUpperCased) {
  // A single word gives one letter, middle words are skipped, tabs and line breaks separate words
  // like spaces, and "é" needs Unicode upper-casing rather than a change of single bytes.
  const std::pair<std::string, std::string> cases[] = {
      {"Daz Maria Lopes", "DL"}, {"ana", "A"}, {"  ana \t  maria  ", "AM"}, {"", ""}, {" \n ", ""},
      {"émile zola", "ÉZ"}};
  for (const auto& [name, expected] : cases) EXPECT_EQ(initials(name), expected) << name;
}

}  // namespace
}  // namespace quorvel
