/*
 * Decodes the friends, their classes and their plans from the backend's replies, and writes the
 * date window sent as parameters. Each public decoder hands its reply to `json::decodeRows` with a
 * decoder for one row, and plan rows use the same helper again for their nested lists. Errors
 * travel as exceptions, so one bad element fails the whole reply.
 */
#include "backend/friend_rows.h"

#include "backend/row_fields.h"

namespace quorvel {

namespace {

FriendRow decodeFriendRow(const json::Json& row) {
  json::requireObject(row, "a friend row");
  // Values go in by position, and several neighbours are plain texts, so a change of order here or
  // in the struct can mix up fields without a compile error.
  return {json::requireText(row, "kind"),
          json::requirePlatformUUID(row, "ref_id"),
          json::optionalPlatformUUID(row, "other_id"),
          json::requireText(row, "name"),
          json::requireText(row, "email"),
          json::requireText(row, "share_mode"),
          json::requireBoolean(row, "paused"),
          json::requireBoolean(row, "same_class_alert"),
          json::optionalText(row, "avatar_path"),
          json::optionalText(row, "avatar_rev")};
}

FriendSlotRow decodeFriendSlotRow(const json::Json& row) {
  json::requireObject(row, "a friend's class");
  // Times are kept as the backend's text, seconds included; nothing is cut or parsed at this
  // stage.
  return {json::requirePlatformUUID(row, "friend_id"),
          json::requireInteger(row, "day"),
          json::requireText(row, "start_time"),
          json::requireText(row, "end_time"),
          json::requireText(row, "subject"),
          json::requireText(row, "room"),
          json::requireText(row, "type"),
          json::requireText(row, "color"),
          json::optionalText(row, "custom_hex"),
          json::optionalPlatformUUID(row, "class_id")};
}

FriendPlanRow::Override decodeOverride(const json::Json& element) {
  json::requireObject(element, "a friend's class change");
  // The times are optional because a change need not carry them, as with a cancelled class; an
  // event requires both.
  return {json::requirePlatformUUID(element, "class_id"), json::requireText(element, "date"),
          json::requireText(element, "kind"), json::optionalText(element, "start_time"),
          json::optionalText(element, "end_time")};
}

FriendPlanRow::Event decodeEvent(const json::Json& element) {
  json::requireObject(element, "a friend's event");
  return {json::requireText(element, "date"), json::requireText(element, "title"),
          json::requireText(element, "start_time"), json::requireText(element, "end_time"),
          json::requireText(element, "color")};
}

FriendPlanRow::Range decodeRange(const json::Json& element) {
  json::requireObject(element, "a friend's days off");
  // Neither the date format nor the order of the two dates is checked.
  return {json::requireText(element, "start_date"), json::requireText(element, "end_date")};
}

FriendPlanRow decodeFriendPlanRow(const json::Json& row) {
  json::requireObject(row, "a friend's plan");
  // The term dates may be missing, but the three lists may not: an empty list must arrive as []
  // and not be left out. Braced values are evaluated from left to right, so the first bad field is
  // the one that throws.
  return {
      json::requirePlatformUUID(row, "friend_id"),
      json::optionalText(row, "term_start"),
      json::optionalText(row, "term_end"),
      json::decodeRows<FriendPlanRow::Override>(json::requireMember(row, "overrides"), "\"overrides\"", decodeOverride),
      json::decodeRows<FriendPlanRow::Event>(json::requireMember(row, "events"), "\"events\"", decodeEvent),
      json::decodeRows<FriendPlanRow::Range>(json::requireMember(row, "ranges"), "\"ranges\"", decodeRange)};
}

}  // namespace

// Both dates are written as the caller gave them, and they may be equal for a single day.
json::Json encode(const SkipWindow& window) { return {{"p_from", window.pFrom}, {"p_to", window.pTo}}; }

std::vector<FriendRow> decodeFriendRows(const json::Json& reply) {
  return json::decodeRows<FriendRow>(reply, "the friends", decodeFriendRow);
}

std::vector<FriendSlotRow> decodeFriendSlotRows(const json::Json& reply) {
  return json::decodeRows<FriendSlotRow>(reply, "the friends' classes", decodeFriendSlotRow);
}

std::vector<FriendPlanRow> decodeFriendPlanRows(const json::Json& reply) {
  return json::decodeRows<FriendPlanRow>(reply, "the friends' plans", decodeFriendPlanRow);
}

}  // namespace quorvel
