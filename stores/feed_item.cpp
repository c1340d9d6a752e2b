/*
 * Turns a backend notification row into a feed item by choosing a sentence and a tap target from
 * the payload's kind. Missing payload fields are mostly replaced by neutral words or left out of
 * the sentence, while an unknown kind or an unusable class day yields no item. The current time is
 * passed in, so the age text and the same-day flag of one item are measured against the same
 * moment.
 */
#include "stores/feed_item.h"

#include <cmath>

#include "model/day_key.h"
#include "platform/text/case_mapping.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "platform/time/iso8601.h"
#include "stores/meetup_texts.h"

namespace quorvel {

namespace {

// Abbreviated weekday, day and month in the device's locale ("Mon, Mar 3" in US English).
const DateFormat& classChangeDayFormatter() {
  static const DateFormat formatter = DateFormat::skeleton("EEEdMMM");
  return formatter;
}

bool isFilled(const std::optional<std::string>& text) { return text && !text->empty(); }

std::string atPart(const NotificationPayload& payload) {
  return isFilled(payload.place) ? " at " + *payload.place : "";
}

std::string whenPart(const NotificationPayload& payload) {
  // A missing or unreadable start time just drops this part, so the sentence ends after the place.
  const std::optional<Date> start = parseTimestamp(payload.starts_at);
  return start ? ", " + meetupDayTimeText(*start) : "";
}

// The meetup when the row names one, else the sender among the friends.
NotifTarget meetupTarget(const NotificationPayload& payload) {
  if (payload.meetup_id) return {NotifTarget::Invitation{*payload.meetup_id}};
  return {NotifTarget::Friends{payload.from_id, false, std::nullopt}};
}

std::string changeParts(const NotificationPayload& payload) {
  std::string parts;
  const auto add = [&](const std::string& part) {
    if (!parts.empty()) parts += ", ";
    parts += part;
  };
  // Missing times become empty text on both sides, so a payload without any times compares equal
  // and adds no time part.
  const std::string oldTime = payload.start.value_or("") + "\u2013" + payload.end.value_or("");
  const std::string newTime = payload.new_start.value_or("") + "\u2013" + payload.new_end.value_or("");
  if (oldTime != newTime) add(oldTime + " \u2192 " + newTime);
  // A missing room and an empty one count as the same, so that difference alone is no change. With
  // no old room and new room "B2" the part reads "room — → B2".
  if (payload.new_room.value_or("") != payload.room.value_or(""))
    add("room " + (isFilled(payload.room) ? *payload.room : "\u2014") + " \u2192 " +
        (isFilled(payload.new_room) ? *payload.new_room : "\u2014"));
  return parts;
}

}  // namespace

std::optional<Date> parseTimestamp(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  if (const std::optional<Date> fractional = iso8601::parseFractional(*text)) return fractional;
  return iso8601::parsePlain(*text);
}

std::string agoText(Date createdAt, Date now) {
  // Elapsed seconds decide the wording, not calendar dates. A creation time ahead of `now` gives a
  // negative number and reads "Just now"; 7,199 seconds divide down to "1h ago", and 172,800 is
  // the first value to read "2 days ago".
  const auto seconds = static_cast<long long>(std::trunc(now - createdAt));
  if (seconds < 60) return "Just now";
  if (seconds < 3600) return std::to_string(seconds / 60) + " min ago";
  if (seconds < 86400) return std::to_string(seconds / 3600) + "h ago";
  if (seconds < 172800) return "Yesterday";
  return std::to_string(seconds / 86400) + " days ago";
}

std::string classChangeText(const NotificationPayload& payload, std::string_view name) {
  const std::string subject = isFilled(payload.subject) ? *payload.subject : "a class";
  const std::optional<Date> day = payload.date ? dayFormatter().parse(*payload.date) : std::nullopt;
  // The feed never builds an item without a valid day; other callers get the text as sent.
  const std::string dateText = day ? classChangeDayFormatter().format(*day) : payload.date.value_or("");
  const std::string who(name);
  if (payload.change == "cancelled") return who + " marked " + subject + " on " + dateText + " as cancelled";
  if (payload.change == "restored")
    return who + " set " + subject + " on " + dateText + " back to its usual time and room";
  // Any other change value, or none, ends up here. When neither time nor room differs, the
  // sentence stops after the date, without a colon.
  const std::string parts = changeParts(payload);
  return who + " changed " + subject + " on " + dateText + (parts.empty() ? "" : ": " + parts);
}

std::optional<Notif> feedItem(const NotificationRow& row, Date now) {
  const NotificationPayload& payload = row.payload;
  const std::string name = isFilled(payload.from_name) ? *payload.from_name : "Someone";
  // An unreadable creation time falls back to `now`, so such an item reads "Just now" and counts
  // as today's.
  const Date createdAt = parseTimestamp(row.created_at).value_or(now);
  const std::string kind = payload.kind.value_or("");

  std::string text;
  NotifTarget target;
  if (kind == "invite") {
    text = name + " wants to share schedules with you";
    target = {NotifTarget::Friends{std::nullopt, false, std::nullopt}};
  } else if (kind == "accepted") {
    text = name + " accepted your invitation";
    target = {NotifTarget::Friends{payload.from_id, false, std::nullopt}};
  } else if (kind == "meetup") {
    text = name + " invited you to meet" + atPart(payload) + whenPart(payload);
    target = meetupTarget(payload);
  } else if (kind == "meetup_response") {
    // Comparing the optional with true means that an unset answer gives the same wording as false.
    text = name + " " + (payload.accepted == true ? "accepted" : "declined") + " your invitation to meet" +
           atPart(payload);
    target = meetupTarget(payload);
  } else if (kind == "class_change") {
    // Checked before the text is built because the calendar target below dereferences the date,
    // and because `classChangeText` would accept an invalid day and print it as sent.
    if (!payload.date || !dayFormatter().parse(*payload.date)) return std::nullopt;
    text = classChangeText(payload, name);
    target = {NotifTarget::Calendar{*payload.date}};
  } else {
    return std::nullopt;
  }
  return Notif{text::lowercased(row.id),
               NotifType::friends,
               std::move(text),
               agoText(createdAt, now),
               Calendar::current().isSameDay(createdAt, now),
               row.read,
               std::move(target),
               createdAt};
}

}  // namespace quorvel
