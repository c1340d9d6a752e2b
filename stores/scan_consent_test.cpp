/*
 * Checks ScanConsent against the shared defaults: what it loads at creation, what a grant saves
 * and what stays untouched.
 */
#include "stores/scan_consent.h"

#include "stores/testing/store_test_fixture.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

class ScanConsentTest : public StoreTest {};

TEST_F(ScanConsentTest, GrantsAreSavedAtOnceInSecondsSince1970) {
  // "future-kind" is no Kind, yet it must survive the grants below.
  store("quorvel.scanconsent.v1", R"({"exams":12.5,"future-kind":7})");
  ScanConsent consent;
  EXPECT_EQ(consent.dates().at("exams"), 12.5);
  consent.grant(ScanConsent::Kind::event);
  clock->advance(30.25);
  consent.grant(ScanConsent::Kind::event);
  // The clock starts at 1741604400; the second grant, 30.25 s later, replaces the first.
  EXPECT_EQ(*stored("quorvel.scanconsent.v1"), Json::parse(R"({"event":1741604430.25,"exams":12.5,"future-kind":7})"));
  EXPECT_FALSE(consent.dates().contains("schedule"));
}

TEST_F(ScanConsentTest, UnreadableDataMeansNoConsentUntilTheNextGrant) {
  // A string in place of a number makes the whole map unreadable, not just its entry.
  store("quorvel.scanconsent.v1", R"({"exams":"yes"})");
  ScanConsent consent;
  EXPECT_TRUE(consent.dates().empty());
  EXPECT_EQ(sharedDefaults().data("quorvel.scanconsent.v1"), R"({"exams":"yes"})");
  consent.grant(ScanConsent::Kind::schedule);
  EXPECT_EQ(*stored("quorvel.scanconsent.v1"), Json::parse(R"({"schedule":1741604400})"));
}

TEST_F(ScanConsentTest, AssigningDatesWritesNothing) {
  ScanConsent consent;
  consent.grant(ScanConsent::Kind::exams);
  consent.setDates({});
  EXPECT_TRUE(consent.dates().empty());
  // The map in memory is empty while the stored one still holds the grant.
  EXPECT_TRUE(stored("quorvel.scanconsent.v1")->contains("exams"));
}

}  // namespace
}  // namespace quorvel
