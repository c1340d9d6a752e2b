// The meetup, chat and feed records against the replies and live records the
// backend may send: what must decode, what must fail as a whole, and which keys the
// parameter records write.
#include <gtest/gtest.h>

#include <limits>

#include "backend/meetup_chat_records.h"
#include "backend/meetup_records.h"
#include "backend/notification_records.h"
#include "backend/row_fields.h"

namespace quorvel {
namespace {

using json::Json;

// One UUID in both spellings: replies carry the lower-case one, and decoded rows are expected to
// hold the upper-case one.
const char* const lowerID = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
const char* const upperID = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

// A valid row with the optional members left out. Tests change a fresh copy, so one fault at a
// time is under test.
Json meetupRow() {
  return Json::parse(std::string(R"({"id": ")") + lowerID + R"(", "organizer_id": ")" + upperID +
                     R"(", "organizer_name": "Ann", "place": "Library", "starts_at": "2026-03-04T12:30:00.000Z",
                        "note": "", "created_at": "2026-03-01T08:00:00Z", "is_mine": false,
                        "invitees": [{"user_id": ")" +
                     lowerID + R"(", "name": "Bob", "status": "pending"}]})");
}

TEST(SocialRecords, MeetupRowsDecodeOptionalsAndFailAsAWhole) {
  const MeetupRow row = decodeMeetupRow(meetupRow());
  EXPECT_EQ(row.id, upperID) << "either case decodes to the same identifier";
  EXPECT_EQ(row.endsAt, std::nullopt);
  EXPECT_EQ(row.myStatus, std::nullopt);
  EXPECT_EQ(row.organizerBlocked, std::nullopt);
  ASSERT_EQ(row.invitees.size(), 1u);
  EXPECT_EQ(row.invitees[0].blocked, std::nullopt);

  // An explicit null for an optional member must decode just as a missing one does, and an empty
  // list of invitees is valid.
  Json nulls = meetupRow();
  nulls["ends_at"] = nullptr;
  nulls["my_status"] = nullptr;
  nulls["organizer_blocked"] = nullptr;
  nulls["invitees"] = Json::array();
  EXPECT_EQ(decodeMeetupRow(nulls).invitees.size(), 0u);

  const struct {
    const char* why;
    const char* key;
    Json value;
  } broken[] = {
      {"a null note", "note", nullptr},
      {"an id that is not a UUID", "id", "meetup-1"},
      {"is_mine as text", "is_mine", "false"},
      {"invitees missing", "invitees", nullptr},
  };
  for (const auto& item : broken) {
    // Only the second of two rows is broken, so the exception shows that one bad row fails the
    // list rather than being skipped.
    Json reply = Json::array({meetupRow(), meetupRow()});
    reply[1][item.key] = item.value;
    EXPECT_THROW((json::decodeRows<MeetupRow>(reply, "the meetups", decodeMeetupRow)), json::DecodingError) << item.why;
  }
  // Null was tried above; this removes the key altogether. A note may be empty, as in the base
  // row, but must be there.
  Json withoutNote = meetupRow();
  withoutNote.erase("note");
  EXPECT_THROW(decodeMeetupRow(withoutNote), json::DecodingError);
}

TEST(SocialRecords, ResultsDecodeTheirStatusWordsWithOrWithoutTheRest) {
  // The parentheses around the expected value are needed: the preprocessor would otherwise split
  // the macro's arguments at the commas inside the braces.
  EXPECT_EQ(decodeMeetupRespondResult(Json::parse(R"({"status": "too_late"})")),
            (MeetupRespondResult{"too_late", std::nullopt}));
  EXPECT_EQ(decodeMeetupSendResult(Json::parse(R"({"status": "filtered"})")),
            (MeetupSendResult{"filtered", std::nullopt, std::nullopt}));
  EXPECT_EQ(decodeMeetupMessageSendResult(Json::parse(R"({"status": "filtered", "message": null})")),
            (MeetupMessageSendResult{"filtered", std::nullopt}));
  EXPECT_EQ(decodeMeetupUnreadRow(Json::parse(std::string(R"({"meetup_id": ")") + lowerID + R"(", "unread": 0})")),
            (MeetupUnreadRow{upperID, 0}));
  // A good status does not rescue the result: one entry that is not a UUID fails it.
  EXPECT_THROW(decodeMeetupSendResult(Json::parse(R"({"status": "sent", "notification_ids": ["x"]})")),
               json::DecodingError);
  // The largest 64-bit signed value must arrive exactly, which a detour through a double would not
  // manage.
  EXPECT_EQ(decodeMeetupUnreadRow(
                Json::parse(std::string(R"({"meetup_id": ")") + lowerID + R"(", "unread": 9223372036854775807})"))
                .unread,
            std::numeric_limits<std::int64_t>::max());
  // The first entry keeps its quotes and becomes JSON text; the second is one above the largest
  // value; the third has a fraction. None may be converted, wrapped or rounded.
  for (const char* unread : {R"("2")", "9223372036854775808", "2.5"})
    EXPECT_THROW(decodeMeetupUnreadRow(
                     Json::parse(std::string(R"({"meetup_id": ")") + lowerID + R"(", "unread": )" + unread + "}")),
                 json::DecodingError)
        << unread;
}

// Compares the written text, so the order of the keys is checked along with their presence.
TEST(SocialRecords, ParametersLeaveOutAbsentOptionalKeys) {
  // The empty note is written as `""`, while the absent last value leaves no key at all.
  EXPECT_EQ(encode(MeetupParams{{lowerID}, "Library", "2026-03-04T12:30:00Z", "", std::nullopt}).dump(),
            std::string(R"({"p_friend_ids":[")") + lowerID +
                R"("],"p_place":"Library","p_starts_at":"2026-03-04T12:30:00Z","p_note":""})");
  EXPECT_EQ(encode(MessagesParams{lowerID, std::nullopt, 40}).dump(),
            std::string(R"({"p_meetup":")") + lowerID + R"(","p_limit":40})");
  // With a value, `p_before` appears between the other two keys, and its timestamp is passed on
  // unchanged.
  EXPECT_EQ(encode(MessagesParams{lowerID, "2026-03-04T12:30:00.5+00:00", 40}).dump(),
            std::string(R"({"p_meetup":")") + lowerID + R"(","p_before":"2026-03-04T12:30:00.5+00:00","p_limit":40})");
  EXPECT_EQ(encode(MeetupResponseParams{lowerID, true}).dump(),
            std::string(R"({"p_meetup":")") + lowerID + R"(","p_accept":true})");
  // False is a value and not an absence, so the key must be written.
  EXPECT_EQ(encode(ReadUpdate{false}).dump(), R"({"read":false})");
}

// Unlike decoded rows, a bad live record gives an empty optional and does not throw, so one bad
// event need not stop the ones after it.
TEST(SocialRecords, LiveChatRecordsWithAMissingOrMalformedMemberAreDropped) {
  // `meetup_id` is deliberately no UUID: it only has to be text, whereas `id` is refused below
  // when it is not a UUID.
  const Json good =
      Json::parse(std::string(R"({"id": ")") + lowerID + R"(", "sender_id": ")" + lowerID +
                  R"(", "meetup_id": "ANY-Text", "body": "Hi THERE", "created_at": "2026-03-04T12:30:00.12+00:00"})");
  const std::optional<MeetupMessageRow> message = liveMeetupMessage(good);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->body, "Hi THERE");
  // The time stays as text, with its two fractional digits and its offset.
  EXPECT_EQ(message->createdAt, "2026-03-04T12:30:00.12+00:00");
  const struct {
    const char* key;
    Json value;
  } broken[] = {{"id", "not-a-uuid"}, {"sender_id", 7}, {"meetup_id", nullptr}, {"body", 12}, {"created_at", nullptr}};
  for (const auto& item : broken) {
    // Starts from the good record in each round, so only the member named by the item is wrong.
    Json record = good;
    record[item.key] = item.value;
    EXPECT_EQ(liveMeetupMessage(record), std::nullopt) << item.key;
    // The same member is then removed, since a wrong value and a missing key must both drop the
    // record.
    record.erase(item.key);
    EXPECT_EQ(liveMeetupMessage(record), std::nullopt) << item.key << " missing";
  }
}

TEST(SocialRecords, FeedRowsNeedAnObjectPayloadWhoseAcceptedIsABoolean) {
  // The members the four rows share, without the outer braces, so that each case can add its own
  // payload.
  const std::string id =
      std::string(R"("id": ")") + lowerID + R"(", "read": false, "created_at": "2026-03-04T12:30:00.000Z")";
  const NotificationRow empty = decodeNotificationRow(Json::parse("{" + id + R"(, "payload": {}})"));
  EXPECT_EQ(empty.id, upperID);
  // An empty object equals a payload with nothing set, so its members are optional.
  EXPECT_EQ(empty.payload, NotificationPayload{});
  EXPECT_EQ(decodeNotificationRow(Json::parse("{" + id + R"(, "payload": {"accepted": false}})")).payload.accepted,
            false);
  // Null is not taken for an empty payload, and below the text `"true"` is not taken for a
  // Boolean.
  EXPECT_THROW(decodeNotificationRow(Json::parse("{" + id + R"(, "payload": null})")), json::DecodingError);
  EXPECT_THROW(decodeNotificationRow(Json::parse("{" + id + R"(, "payload": {"accepted": "true"}})")),
               json::DecodingError);
}

}  // namespace
}  // namespace quorvel
