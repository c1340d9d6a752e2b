/*
 * Checks the account's JSON form in both directions and the name helpers, with one stored text and
 * one hand-built record that describe the same friend.
 */
#include "model/account.h"

#include <gtest/gtest.h>

#include "model/slot_json.h"
#include "platform/foundation/json.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

// Leaves out avatarRev, and the second slot has no room or classID, so reading also covers absent
// optionals.
constexpr const char* storedAccount =
    R"({"id":"u1","name":"Ana Silva","email":"ana@uni.pt","color":"rose","fullSchedule":true,"sameClassAlert":false,)"
    R"("schedule":[{"day":0,"start":"09:00","end":"10:30","subject":"Physics","color":"sky","room":"B12","classID":"c1"},)"
    R"({"day":4,"start":"14:00","end":"15:00","subject":"Chemistry","color":"amber"}],"paused":false,"refID":"f-9",)"
    R"("plan":{"overrides":[],"events":[],"ranges":[],"term":{"start":"2025-02-01"}}})";

// Must match storedAccount field by field. sameClassAlert, paused and avatarRev are not set
// because their defaults already agree with the text.
Account ana() {
  Account account;
  account.id = "u1";
  account.name = "Ana Silva";
  account.email = "ana@uni.pt";
  account.color = SubjectColor::rose;
  account.fullSchedule = true;
  account.schedule = {{0, "09:00", "10:30", "Physics", SubjectColor::sky, "B12", std::nullopt, std::nullopt, "c1"},
                      {4, "14:00", "15:00", "Chemistry", SubjectColor::amber, {}, {}, {}, {}}};
  account.refID = "f-9";
  PlanSnapshot plan;
  plan.term.start = "2025-02-01";
  account.plan = plan;
  return account;
}

TEST(AccountJson, ReadsTheStoredForm) { EXPECT_EQ(Json::parse(storedAccount).get<Account>(), ana()); }

TEST(AccountJson, WritesTheFieldsInOrderAndLeavesAbsentOptionalsOut) {
  Account account = ana();
  // Dropping the plan and the second slot keeps the expected text short, and shows that an unset
  // plan writes no key at all rather than null.
  account.plan.reset();
  account.schedule.resize(1);
  EXPECT_EQ(
      Json(account).dump(),
      R"({"id":"u1","name":"Ana Silva","email":"ana@uni.pt","color":"rose","fullSchedule":true,"sameClassAlert":false,)"
      R"("schedule":[{"day":0,"start":"09:00","end":"10:30","subject":"Physics","color":"sky","room":"B12","classID":"c1"}],)"
      R"("paused":false,"refID":"f-9"})");
  // The untrimmed record makes the round trip, so the plan and both slots are covered too.
  EXPECT_EQ(Json(ana()).get<Account>(), ana());
}

TEST(AccountJson, NullOptionalsReadAsAbsentAndMissingRequiredKeysFail) {
  Json json = Json::parse(storedAccount);
  json["refID"] = nullptr;
  json["plan"] = nullptr;
  const Account read = json.get<Account>();
  EXPECT_EQ(read.refID, std::nullopt);
  EXPECT_EQ(read.plan, std::nullopt);

  for (const char* key : {"email", "schedule", "paused", "color", "fullSchedule"}) {
    // Parsed afresh in each round, so exactly one key is missing at a time.
    Json missing = Json::parse(storedAccount);
    missing.erase(key);
    EXPECT_THROW(missing.get<Account>(), std::exception) << key;
  }
  for (const char* slotKey : {"day", "start", "end", "subject", "color"}) {
    Json badSlot = Json::parse(storedAccount);
    badSlot["schedule"][0].erase(slotKey);
    // The failure inside one slot must reach the caller: a bad slot is not skipped, it makes the
    // account unreadable.
    EXPECT_THROW(badSlot.get<Account>(), std::exception) << slotKey;
  }
  Json wrongColor = Json::parse(storedAccount);
  // An unknown colour name is an error, not a fallback to a default colour.
  wrongColor["schedule"][1]["color"] = "teal";
  EXPECT_THROW(wrongColor.get<Account>(), std::exception);
}

TEST(AccountNames, FirstNameAndInitials) {
  // Leading and repeated spaces make no empty words, and letter case is kept: "  ana   silva "
  // gives "ana" and "as". With spaces only, the first name is the whole name while the initials
  // are empty.
  const struct {
    const char* name;
    const char* firstName;
    const char* initials;
  } cases[] = {
      {"Ana Maria Silva", "Ana", "AM"},
      {"  ana   silva ", "ana", "as"},
      {"Zoë", "Zoë", "Z"},
      {"", "", ""},
      {"   ", "   ", ""},
      {"Émile\u0301 Zola", "Émile\u0301", "ÉZ"},
      {"👩‍👩‍👧 Family", "👩‍👩‍👧",
       "👩‍👩‍👧F"},            // the first character is the whole family
      {"Ana\tSilva", "Ana\tSilva", "A"},  // only the space character separates words
  };
  for (const auto& [name, firstName, initials] : cases) {
    Account account;
    account.name = name;
    EXPECT_EQ(account.firstName(), firstName) << name;
    EXPECT_EQ(account.initials(), initials) << name;
  }
}

}  // namespace
}  // namespace quorvel
