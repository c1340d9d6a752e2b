/*
 * Checks that the onboarding store loads, normalises and writes its three values, and that a
 * record it cannot decode leaves both the defaults in memory and the stored text alone. The state
 * tests share one raw record, used whole or damaged in one place. A separate test at the end
 * covers the country check.
 */
#include "stores/onboarding_store.h"

#include "platform/observation/testing/notification_counter.h"
#include "stores/eurozone_countries.h"
#include "stores/testing/store_test_fixture.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

class OnboardingStoreTest : public StoreTest {};

// invitedFriend is absent and schoolVerified is null, so both ways of having no value are covered.
// The exact spelling and key order matter, because a later test cuts fragments out of this text.
const std::string fullRecord = R"({"aboutSkipped":true,"checklistDismissed":false,"tutorialCollapsed":true,
  "notifPending":false,"about":{"country":"Portugal","study":"Law"},"liveUpdates":true,"kitDismissed":false,
  "kitOverride":"hidden","cardSeen":true,"aboutSeen":false,"schoolSlug":"uni","schoolVerified":null})";

TEST_F(OnboardingStoreTest, ADefaultStateIsWrittenWithTheRequiredKeysOnly) {
  OnboardingStore onboarding;
  onboarding.setState(OnboardingState{});
  EXPECT_EQ(*stored("quorvel.onboarding.v1"), Json::parse(R"({"aboutSkipped":false,"checklistDismissed":false,
    "notifPending":false,"about":{},"liveUpdates":false,"kitDismissed":false,"cardSeen":false,"aboutSeen":false})"));
}

TEST_F(OnboardingStoreTest, LoadsAStoredRecordAndWritesItBackNormalised) {
  store("quorvel.onboarding.v1", fullRecord);
  OnboardingStore onboarding;
  const OnboardingState& state = onboarding.state();
  EXPECT_TRUE(state.aboutSkipped);
  EXPECT_EQ(state.tutorialCollapsed, true);
  EXPECT_EQ(state.invitedFriend, std::nullopt);
  EXPECT_EQ(state.kitOverride, OnboardingState::KitOverride::hidden);
  EXPECT_EQ(state.about.country, "Portugal");
  EXPECT_EQ(state.about.gender, std::nullopt);
  EXPECT_EQ(state.schoolSlug, "uni");
  EXPECT_EQ(state.schoolVerified, std::nullopt);
  // The null that was stored is gone after loading: the write-back leaves out a field without a
  // value.
  EXPECT_EQ(stored("quorvel.onboarding.v1")->count("schoolVerified"), 0u);
  EXPECT_EQ((*stored("quorvel.onboarding.v1"))["kitOverride"], "hidden");
}

TEST_F(OnboardingStoreTest, ARecordMissingARequiredKeyOrWithAnUnknownOverrideIsIgnored) {
  // Each pair damages the record once: two required keys removed, an override that is neither
  // "visible" nor "hidden", and a number where a boolean is required.
  for (const auto& [key, replacement] :
       std::vector<std::pair<std::string, std::string>>{{"\"cardSeen\":true,", ""},
                                                        {"\"about\":{\"country\":\"Portugal\",\"study\":\"Law\"},", ""},
                                                        {"\"hidden\"", "\"shown\""},
                                                        {"\"liveUpdates\":true", "\"liveUpdates\":1"}}) {
    std::string bad = fullRecord;
    // A fragment that no longer occurs in the record makes find return npos and replace throw, so
    // the pairs must be kept in step with fullRecord.
    bad.replace(bad.find(key), key.size(), replacement);
    store("quorvel.onboarding.v1", bad);
    OnboardingStore onboarding;
    EXPECT_EQ(onboarding.state(), OnboardingState{}) << bad;
    EXPECT_EQ(sharedDefaults().data("quorvel.onboarding.v1"), bad);
  }
}

TEST_F(OnboardingStoreTest, SessionAndOwnerArePlainValues) {
  OnboardingStore onboarding;
  EXPECT_FALSE(onboarding.session());
  EXPECT_EQ(onboarding.owner(), std::nullopt);
  // Only the session is read here, so the later setOwner does not add to the count.
  NotificationCounter counter([&] { onboarding.session(); });
  onboarding.setSession(false);
  EXPECT_EQ(counter.count, 0);
  // The value equals the default and nobody is notified, but the key now exists: false is read
  // back instead of none.
  EXPECT_EQ(sharedDefaults().optionalBoolean("quorvel.session.v1"), false);
  onboarding.setSession(true);
  onboarding.setOwner("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(sharedDefaults().string("quorvel.owner.v1"), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

  // A second store on the same defaults shows that the values come from storage and not from the
  // first object.
  OnboardingStore reopened;
  EXPECT_TRUE(reopened.session());
  EXPECT_EQ(reopened.owner(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  reopened.setOwner(std::nullopt);
  EXPECT_FALSE(sharedDefaults().string("quorvel.owner.v1").has_value());
  // A fresh store is needed here too, to show that the removal reached the key and not just the
  // field.
  EXPECT_EQ(OnboardingStore().owner(), std::nullopt);
}

TEST(EurozoneCountriesTest, OnlyANonEmptyAnswerOutsideTheSetCounts) {
  EXPECT_EQ(eurozoneCountries().size(), 20u);
  EXPECT_FALSE(livesOutsideEurozone("Germany"));
  EXPECT_TRUE(livesOutsideEurozone("Switzerland"));
  // The comparison is by exact spelling, so "germany" is not found in the set and counts as
  // outside.
  EXPECT_TRUE(livesOutsideEurozone("germany"));
  EXPECT_FALSE(livesOutsideEurozone(""));
  // No answer is not taken as living outside, just like the empty text above.
  EXPECT_FALSE(livesOutsideEurozone(std::nullopt));
  EXPECT_TRUE(eurozoneCountries().contains("Croatia"));
}

}  // namespace
}  // namespace quorvel
