// Decoding the friends replies strictly, the bodies the friends calls send, and a
// friend's plan turned into the planner's value.
#include <gtest/gtest.h>

#include "backend/friend_request_records.h"
#include "backend/friend_rows.h"
#include "backend/safety_records.h"
#include "backend/sharing_records.h"
#include "model/json_fields.h"
#include "platform/foundation/uuid.h"

namespace quorvel {
namespace {

using json::Json;

// The base row for the friend tests. One id is in lower case and the other in upper case, so that
// the change of form shows, and the "extra" key proves that unknown keys are ignored.
const char* const friendRow =
    R"({"kind":"friend","ref_id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","other_id":"7F9619FF-8B86-D011-B42D-00C04FC964FF",
        "name":"Bea","email":"bea@uni.example","share_mode":"full","paused":false,"same_class_alert":true,
        "avatar_path":"7f9619ff-8b86-d011-b42d-00c04fc964ff/avatar.jpg","avatar_rev":"3","extra":1})";

// Copies a base row with some keys changed. The text "<absent>" removes a key, while a null value
// keeps the key and sets it to null, so that tests can tell the two cases apart.
Json with(const char* base, const Json& changes) {
  Json row = Json::parse(base);
  for (const auto& [key, value] : changes.items()) {
    if (value == "<absent>") row.erase(key);
    else row[key] = value;
  }
  return row;
}

// True only when decoding throws `json::DecodingError`; an exception of another type escapes and
// fails the test that called this.
template <class Decode>
bool fails(Decode decode, const Json& reply) {
  try {
    decode(reply);
  } catch (const json::DecodingError&) {
    return true;
  }
  return false;
}

TEST(FriendRecords, FriendRowsDecodeTheirOptionalKeysAsAbsentAndFailOnABadRequiredOne) {
  const auto rows = decodeFriendRows(Json::array({Json::parse(friendRow)}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].kind, "friend");
  EXPECT_EQ(rows[0].otherID, "7F9619FF-8B86-D011-B42D-00C04FC964FF");
  EXPECT_EQ(rows[0].refID, "6F9619FF-8B86-D011-B42D-00C04FC964FF") << "ids come out in the platform's form";
  EXPECT_EQ(rows[0].shareMode, "full");
  EXPECT_TRUE(rows[0].sameClassAlert);
  EXPECT_EQ(rows[0].avatarRev, "3");

  // One optional key is missing and two are null; both forms must decode to an empty optional.
  const auto bare = decodeFriendRows(
      Json::array({with(friendRow, {{"other_id", "<absent>"}, {"avatar_path", nullptr}, {"avatar_rev", nullptr}})}));
  EXPECT_EQ(bare[0].otherID, std::nullopt);
  EXPECT_EQ(bare[0].avatarPath, std::nullopt);
  EXPECT_EQ(bare[0].avatarRev, std::nullopt);
  EXPECT_TRUE(decodeFriendRows(Json::array()).empty());

  // Each broken row follows a good one, so these cases also show that a single bad row fails the
  // whole reply instead of being skipped. An optional id is still checked when present: "x" as
  // other_id fails.
  for (const Json& broken : {with(friendRow, {{"name", nullptr}}), with(friendRow, {{"paused", "no"}}),
                             with(friendRow, {{"ref_id", "invite:1"}}), with(friendRow, {{"other_id", "x"}}),
                             with(friendRow, {{"share_mode", "<absent>"}})})
    EXPECT_TRUE(fails(decodeFriendRows, Json::array({Json::parse(friendRow), broken}))) << broken;
  // A reply that is an object, even an empty one, is not taken as an empty list.
  EXPECT_TRUE(fails(decodeFriendRows, Json::object()));
}

TEST(FriendRecords, SlotAndClassmateRowsDifferInWhetherTheClassIdIsRequired) {
  // Here class_id is null and custom_hex is missing altogether, which covers both ways of being
  // absent.
  const char* slot = R"({"friend_id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","day":2,"start_time":"08:30:00",
                         "end_time":"10:00","subject":"Law","room":"","type":"","color":"sky","class_id":null})";
  const auto slots = decodeFriendSlotRows(Json::array({Json::parse(slot)}));
  EXPECT_EQ(slots[0].friendID, "6F9619FF-8B86-D011-B42D-00C04FC964FF") << "the same id as the meetup rows give";
  EXPECT_EQ(slots[0].day, 2);
  EXPECT_EQ(slots[0].startTime, "08:30:00") << "times stay the backend's text";
  EXPECT_EQ(slots[0].classID, std::nullopt);
  EXPECT_EQ(slots[0].customHex, std::nullopt);
  // A number written as text is not converted: "2" fails where 2 passes.
  EXPECT_TRUE(fails(decodeFriendSlotRows, Json::array({with(slot, {{"day", "2"}})})));

  const char* classmate = R"({"friend_id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","day":0,"start_time":"09:00",
                              "end_time":"10:00","class_id":"7f9619ff-8b86-d011-b42d-00c04fc964ff"})";
  EXPECT_EQ(decodeClassmateRows(Json::array({Json::parse(classmate)}))[0].classID,
            "7F9619FF-8B86-D011-B42D-00C04FC964FF");
  // The same missing key that a slot row accepts must fail here, because a classmate row requires
  // its class id.
  EXPECT_TRUE(fails(decodeClassmateRows, Json::array({with(classmate, {{"class_id", "<absent>"}})})));
}

TEST(FriendRecords, PlanRowsNeedAllThreeListsButNoTerm) {
  const char* plan = R"({"friend_id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","overrides":[],"events":[],"ranges":[]})";
  const auto rows = decodeFriendPlanRows(Json::array({Json::parse(plan)}));
  EXPECT_EQ(rows[0].termStart, std::nullopt);
  EXPECT_TRUE(rows[0].overrides.empty());
  // Empty lists pass, but each list must be there: removing any one of the three fails the reply.
  for (const char* list : {"overrides", "events", "ranges"})
    EXPECT_TRUE(fails(decodeFriendPlanRows, Json::array({with(plan, {{list, "<absent>"}})}))) << list;
  // The list elements are decoded strictly too: this event has a date but lacks its title, times
  // and colour.
  EXPECT_TRUE(
      fails(decodeFriendPlanRows, Json::array({with(plan, {{"events", Json::array({{{"date", "2026-01-01"}}})}})})));
  // Date and kind are plain texts without a format check, so it is the malformed class id that
  // makes this override fail.
  EXPECT_TRUE(fails(
      decodeFriendPlanRows,
      Json::array({with(plan, {{"overrides", Json::array({{{"class_id", "nope"}, {"date", "d"}, {"kind", "k"}}})}})})));
}

TEST(FriendRecords, APlanBecomesASnapshotWithNewIdsAndTimesCutToFiveCharacters) {
  FriendPlanRow row;
  row.termStart = "2026-02-01";
  // The times cover the cuts: "08:30:00" loses its seconds, "8:30" is shorter than five characters
  // and stays whole, and a missing end stays missing.
  row.overrides = {{"7F9619FF-8B86-D011-B42D-00C04FC964FF", "2026-03-02", "modified", "08:30:00", std::nullopt},
                   {"7F9619FF-8B86-D011-B42D-00C04FC964FF", "2026-03-03", "cancelled", "8:30", "9:15"}};
  // "Coral" fails on its capital letter and "violet" is not in the palette, so both fall back to
  // slate; "sky" is the one that matches.
  row.events = {{"2026-03-02", "Dentist", "14:00:00", "15:00", "Coral"},
                {"2026-03-03", "Run", "07:00", "08:00", "sky"},
                {"2026-03-04", "Gig", "20:00", "23:00", "violet"}};
  row.ranges = {{"2026-04-01", "2026-04-07"}};

  const PlanSnapshot plan = row.plan();
  ASSERT_EQ(plan.overrides.size(), 2u);
  EXPECT_EQ(plan.overrides[0].classID, "7f9619ff-8b86-d011-b42d-00c04fc964ff");
  EXPECT_EQ(plan.overrides[0].start, "08:30");
  EXPECT_EQ(plan.overrides[0].end, std::nullopt);
  EXPECT_EQ(plan.overrides[0].room, std::nullopt);
  EXPECT_EQ(plan.overrides[1].start, "8:30");
  EXPECT_EQ(plan.overrides[1].kind, "cancelled");
  ASSERT_EQ(plan.events.size(), 3u);
  EXPECT_EQ(plan.events[0].start, "14:00");
  EXPECT_EQ(plan.events[0].color, SubjectColor::slate) << "colour names match exactly";
  EXPECT_EQ(plan.events[1].color, SubjectColor::sky);
  EXPECT_EQ(plan.events[2].color, SubjectColor::slate);
  EXPECT_EQ(plan.events[1].room, "");
  EXPECT_EQ(plan.events[1].status, "planned");
  EXPECT_EQ(plan.events[1].endDate, std::nullopt);
  ASSERT_EQ(plan.ranges.size(), 1u);
  EXPECT_EQ(plan.ranges[0].end, "2026-04-07");
  EXPECT_EQ(plan.ranges[0].label, "");
  // Only the start was set, so the term keeps an open end instead of being dropped.
  EXPECT_EQ(plan.term, (Term{"2026-02-01", std::nullopt}));
  EXPECT_TRUE(isUUID(plan.events[0].id));

  // Every call to `plan()` makes new identifiers, so two snapshots of one row never compare equal
  // as they stand. The ids of the first are copied into the second before the whole values are
  // compared, which then covers every other field at once.
  PlanSnapshot again = row.plan();
  EXPECT_NE(again.overrides[0].id, plan.overrides[0].id);
  EXPECT_NE(again.ranges[0].id, plan.ranges[0].id);
  again.overrides[0].id = plan.overrides[0].id;
  again.overrides[1].id = plan.overrides[1].id;
  for (size_t index = 0; index < again.events.size(); ++index) again.events[index].id = plan.events[index].id;
  again.ranges[0].id = plan.ranges[0].id;
  EXPECT_EQ(again, plan) << "apart from the identifiers the same row gives the same plan";

  // A row with nothing in it must give exactly the default snapshot, without placeholder elements.
  EXPECT_EQ(FriendPlanRow{}.plan(), PlanSnapshot{});
}

TEST(FriendRecords, CodeAndInviteRepliesNeedOnlyTheirStatus) {
  // The status word is not checked against a list, so an unknown one reaches the caller unchanged.
  const FriendCodeResult code = decodeFriendCodeResult(Json::parse(R"({"status":"whatever"})"));
  EXPECT_EQ(code.status, "whatever");
  EXPECT_EQ(code.name, std::nullopt);
  EXPECT_EQ(code.limit, std::nullopt);
  EXPECT_EQ(decodeFriendCodeResult(Json::parse(R"({"status":"limit","limit":20})")).limit, 20);
  EXPECT_TRUE(fails(decodeFriendCodeResult, Json::parse(R"({"name":"Bea"})")));

  const InviteResult invite = decodeInviteResult(Json::parse(R"({"status":"no_account"})"));
  // A missing flag stays empty instead of becoming false, so callers can tell "not said" from
  // "no".
  EXPECT_EQ(invite.emailSent, std::nullopt);
  EXPECT_EQ(invite.alreadyContacted, std::nullopt);
  EXPECT_EQ(decodeInviteResult(Json::parse(R"({"status":"no_account","email_sent":true})")).emailSent, true);
  EXPECT_TRUE(fails(decodeInviteResult, Json::parse(R"({"status":null})")));

  // The absent notification ids must leave no key behind, not even a null.
  EXPECT_EQ(encode(FriendActionBody{"invite", "a@b.c", std::nullopt}).dump(), R"({"action":"invite","email":"a@b.c"})");
}

TEST(FriendRecords, ParameterRecordsWriteTheirKeysWithTheTextsUnchanged) {
  // Comparing the dumped text pins the order of the keys as well as their values: p_friendship
  // comes before p_accept. The odd inputs show that nothing is trimmed, dropped or changed in
  // case: " abc " keeps its spaces and "" is still written.
  const std::pair<Json, const char*> cases[] = {
      {encode(SkipWindow{"2026-03-01", "2026-03-01"}), R"({"p_from":"2026-03-01","p_to":"2026-03-01"})"},
      {encode(RespondParams{"AB12", false}), R"({"p_friendship":"AB12","p_accept":false})"},
      {encode(RefParams{"ref"}), R"({"p_ref":"ref"})"},
      {encode(FriendParams{"Friend"}), R"({"p_friend":"Friend"})"},
      {encode(CodeParams{" abc "}), R"({"p_code":" abc "})"},
      {encode(SubjectParams{"Law"}), R"({"p_subject":"Law"})"},
      {encode(EmailParams{""}), R"({"p_email":""})"},
      {encode(UserParams{"U"}), R"({"p_user":"U"})"},
  };
  for (const auto& [encoded, expected] : cases) EXPECT_EQ(encoded.dump(), expected);
}

TEST(FriendRecords, SharingBodiesAndPushPreferences) {
  EXPECT_EQ(encode(SharingUpdate{"full", true, false}).dump(),
            R"({"share_mode":"full","paused":true,"same_class_alert":false})");
  // An empty object is a valid set of preferences, and a kind the app does not know is kept under
  // its own name.
  EXPECT_EQ(decodePushPrefs(Json::parse(R"({"push_prefs":{}})")), (std::map<std::string, bool>{}));
  EXPECT_EQ(decodePushPrefs(Json::parse(R"({"push_prefs":{"chat":false,"future_kind":true}})")),
            (std::map<std::string, bool>{{"chat", false}, {"future_kind", true}}));
  // The key must be there and hold an object of booleans; null, a missing key, a null entry and an
  // array each fail.
  for (const char* broken :
       {R"({"push_prefs":null})", R"({})", R"({"push_prefs":{"chat":null}})", R"({"push_prefs":[]})"})
    EXPECT_TRUE(fails(decodePushPrefs, Json::parse(broken))) << broken;
}

TEST(FriendRecords, BlockedRowsAndReports) {
  // The second row has no user id and an empty name: the id may be missing, and the name must be
  // present but may be empty.
  const auto rows = decodeBlockedUserRows(
      Json::parse(R"([{"user_id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","name":"Ana"},{"name":"","email":null}])"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].userID, "6F9619FF-8B86-D011-B42D-00C04FC964FF") << "the platform's form, as every id";
  EXPECT_EQ(rows[1].userID, std::nullopt);
  EXPECT_EQ(rows[1].email, std::nullopt);
  // Optional does not mean unchecked: a user id that is present but not a UUID fails the reply.
  EXPECT_TRUE(fails(decodeBlockedUserRows, Json::parse(R"([{"user_id":"ana","name":"Ana"}])")));
  EXPECT_TRUE(fails(decodeBlockedUserRows, Json::parse(R"([{"email":"a@b.c"}])")));

  // Empty details are still written, while the absent meetup and message leave no key.
  EXPECT_EQ(encode(ReportParams{"U", "spam", "", std::nullopt, std::nullopt}).dump(),
            R"({"p_user":"U","p_reason":"spam","p_details":""})");
  EXPECT_EQ(encode(ReportParams{"U", "other", "x", "M", "G"}).dump(),
            R"({"p_user":"U","p_reason":"other","p_details":"x","p_meetup":"M","p_message":"G"})");
  EXPECT_EQ(decodeReportResult(Json::parse(R"({"status":"limit"})")).status, "limit");
  EXPECT_TRUE(fails(decodeReportResult, Json::parse(R"({"state":"sent"})")));
}

}  // namespace
}  // namespace quorvel
