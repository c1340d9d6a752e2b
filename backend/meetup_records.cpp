/*
 * Decodes meetup rows and the replies to answering and sending an invitation, and encodes the
 * parameters of those two calls. Each decoder first requires an object and then reads its members;
 * a missing required member or a wrong type throws, so the caller gets a whole record or none.
 */
#include "backend/meetup_records.h"

#include "backend/row_fields.h"
#include "platform/foundation/uuid.h"

namespace quorvel {

namespace {

// An absent "blocked" stays an empty optional and is not turned into false.
MeetupRow::Invitee decodeInvitee(const json::Json& row) {
  json::requireObject(row, "the meetup invitee");
  return {json::requirePlatformUUID(row, "user_id"), json::requireText(row, "name"), json::requireText(row, "status"),
          json::optionalBoolean(row, "blocked")};
}

}  // namespace

// One malformed invitee fails the whole row. The organizer's own row has no "my_status", which is
// why that member is optional.
MeetupRow decodeMeetupRow(const json::Json& row) {
  json::requireObject(row, "the meetup row");
  return {.id = json::requirePlatformUUID(row, "id"),
          .organizerID = json::requirePlatformUUID(row, "organizer_id"),
          .organizerName = json::requireText(row, "organizer_name"),
          .place = json::requireText(row, "place"),
          .startsAt = json::requireText(row, "starts_at"),
          .endsAt = json::optionalText(row, "ends_at"),
          .note = json::requireText(row, "note"),
          .createdAt = json::requireText(row, "created_at"),
          .isMine = json::requireBoolean(row, "is_mine"),
          .myStatus = json::optionalText(row, "my_status"),
          .invitees =
              json::decodeRows<MeetupRow::Invitee>(json::requireMember(row, "invitees"), "the invitees", decodeInvitee),
          .organizerBlocked = json::optionalBoolean(row, "organizer_blocked")};
}

json::Json encode(const MeetupResponseParams& params) {
  return {{"p_meetup", params.pMeetup}, {"p_accept", params.pAccept}};
}

MeetupRespondResult decodeMeetupRespondResult(const json::Json& reply) {
  json::requireObject(reply, "the meetup answer");
  // A refused answer, such as one with status "too_late", comes without a notification id.
  return {json::requireText(reply, "status"), json::optionalPlatformUUID(reply, "notification_id")};
}

json::Json encode(const MeetupParams& params) {
  json::Json body = {{"p_friend_ids", params.pFriendIds},
                     {"p_place", params.pPlace},
                     {"p_starts_at", params.pStartsAt},
                     {"p_note", params.pNote}};
  json::putIfPresent(body, "p_ends_at", params.pEndsAt);
  return body;
}

MeetupSendResult decodeMeetupSendResult(const json::Json& reply) {
  json::requireObject(reply, "the meetup invitation reply");
  MeetupSendResult result{json::requireText(reply, "status"), json::optionalPlatformUUID(reply, "meetup_id"),
                          std::nullopt};
  if (std::optional<std::vector<std::string>> ids = json::optionalTexts(reply, "notification_ids")) {
    // Created before the loop, so that an empty list decodes to an empty vector and stays distinct
    // from a reply without the list.
    result.notificationIDs.emplace();
    for (const std::string& id : *ids) {
      // A single bad id fails the whole reply, even after good ones. Ids that pass are stored in
      // upper case: "5f0c..." becomes "5F0C...".
      if (!isUUID(id)) throw json::DecodingError("\"notification_ids\" holds a text that is not a UUID");
      result.notificationIDs->push_back(platformUUIDText(id));
    }
  }
  return result;
}

}  // namespace quorvel
