/*
 * Converts meetups and their invitees to and from stored JSON and derives the short texts shown
 * about them. Answers travel as the words of `rawValue`, which `meetStatus` reads back, so the two
 * must change together. Decoding is strict about required members and throws on a bad one, while a
 * few members may be absent and take a default. The summaries are computed from the invitee list
 * on each call, so no separate counter has to be kept in step.
 */
#include "stores/meetup.h"

#include <algorithm>

#include "model/json_fields.h"
#include "model/name_words.h"
#include "platform/runtime/clock.h"

namespace quorvel {

namespace {

// Turns an unknown word into a decoding error instead of a default, so "Accepted" with a capital
// letter is rejected.
MeetStatus requireStatus(const nlohmann::ordered_json& object, std::string_view key) {
  const std::optional<MeetStatus> status = meetStatus(json::requireText(object, key));
  if (!status) throw json::DecodingError("\"" + std::string(key) + "\" is not an answer");
  return *status;
}

// "1 blocked contact is going" / "3 blocked contacts are going".
std::string blockedNote(int count, std::string_view what) {
  return std::to_string(count) + " blocked " + (count == 1 ? "contact" : "contacts") + " " +
         (count == 1 ? "is " : "are ") + std::string(what);
}

}  // namespace

std::string_view rawValue(MeetStatus status) {
  switch (status) {
    case MeetStatus::pending: return "pending";
    case MeetStatus::accepted: return "accepted";
    case MeetStatus::declined: return "declined";
  }
  // Reached only for a value outside the three cases, for example one cast from an integer.
  return "pending";
}

// Without this overload the JSON library would write the enum as its integer, which
// `requireStatus` could not read back as text.
void to_json(nlohmann::ordered_json& value, MeetStatus status) { value = rawValue(status); }

std::optional<MeetStatus> meetStatus(std::string_view text) {
  if (text == "pending") return MeetStatus::pending;
  if (text == "accepted") return MeetStatus::accepted;
  if (text == "declined") return MeetStatus::declined;
  return std::nullopt;
}

std::string Meetup::organizerFirstName() const { return firstWord(organizerName).value_or(organizerName); }

int Meetup::countOf(MeetStatus status) const {
  return static_cast<int>(std::count_if(invitees.begin(), invitees.end(),
                                        [&](const MeetInvitee& invitee) { return invitee.status == status; }));
}

std::string Meetup::answerSummary() const {
  std::string summary;
  const auto add = [&](int count, std::string_view label) {
    // Skipping zero counts here also keeps the separator right: 0 accepted, 1 declined and 2
    // pending give "1 declined · 2 no reply yet".
    if (count <= 0) return;
    if (!summary.empty()) summary += " \u00B7 ";
    summary += std::to_string(count) + std::string(label);
  };
  add(acceptedCount(), " accepted");
  add(declinedCount(), " declined");
  add(pendingCount(), " no reply yet");
  return summary;
}

std::vector<std::string> Meetup::blockedNotes() const {
  // The comparison is strict, so a meetup starting exactly now still gets its notes.
  if (startsAt < Clock::shared().now()) return {};
  // A blocked organizer counts as going without being in the invitee list. With one blocked
  // invitee accepted and another pending, the notes are "2 blocked contacts are going" and "1
  // blocked contact is invited"; blocked people who declined are left out.
  int going = organizerBlocked ? 1 : 0;
  int invited = 0;
  for (const MeetInvitee& invitee : invitees) {
    if (!invitee.blocked) continue;
    if (invitee.status == MeetStatus::accepted) ++going;
    if (invitee.status == MeetStatus::pending) ++invited;
  }
  std::vector<std::string> notes;
  if (going > 0) notes.push_back(blockedNote(going, "going"));
  if (invited > 0) notes.push_back(blockedNote(invited, "invited"));
  return notes;
}

void to_json(nlohmann::ordered_json& value, const MeetInvitee& invitee) {
  value = nlohmann::ordered_json{
      {"userID", invitee.userID}, {"name", invitee.name}, {"status", invitee.status}, {"blocked", invitee.blocked}};
}

void from_json(const nlohmann::ordered_json& value, MeetInvitee& invitee) {
  json::requireObject(value, "an invitee");
  invitee = MeetInvitee{json::requireText(value, "userID"), json::requireText(value, "name"),
                        requireStatus(value, "status"), json::optionalBoolean(value, "blocked").value_or(false)};
}

void to_json(nlohmann::ordered_json& value, const Meetup& meetup) {
  value = nlohmann::ordered_json{{"id", meetup.id},
                                 {"organizerID", meetup.organizerID},
                                 {"organizerName", meetup.organizerName},
                                 {"place", meetup.place},
                                 {"startsAt", json::dateValue(meetup.startsAt)}};
  // Left out entirely when unset, which `from_json` reads back as no end time. The members are
  // added one by one from here so that the ordered JSON keeps its sequence with or without this
  // key.
  if (meetup.endsAt) value["endsAt"] = json::dateValue(*meetup.endsAt);
  value["note"] = meetup.note;
  value["createdAt"] = json::dateValue(meetup.createdAt);
  value["isMine"] = meetup.isMine;
  json::putIfPresent(value, "myStatus", meetup.myStatus);
  value["invitees"] = meetup.invitees;
  value["organizerBlocked"] = meetup.organizerBlocked;
}

void from_json(const nlohmann::ordered_json& value, Meetup& meetup) {
  json::requireObject(value, "a meetup");
  // Everything is read into a local value first, so a throw halfway leaves the caller's meetup as
  // it was.
  Meetup read;
  read.id = json::requireText(value, "id");
  read.organizerID = json::requireText(value, "organizerID");
  read.organizerName = json::requireText(value, "organizerName");
  read.place = json::requireText(value, "place");
  read.startsAt = json::requireDate(value, "startsAt");
  read.endsAt = json::optionalDate(value, "endsAt");
  read.note = json::requireText(value, "note");
  read.createdAt = json::requireDate(value, "createdAt");
  read.isMine = json::requireBoolean(value, "isMine");
  // With no text the answer stays unset, meaning not answered; text that is present must be a
  // known status or the whole meetup fails to decode.
  if (json::optionalText(value, "myStatus")) read.myStatus = requireStatus(value, "myStatus");
  const nlohmann::ordered_json& invitees = json::requireMember(value, "invitees");
  // Checked here so that a wrong type is reported as a `DecodingError` rather than as the JSON
  // library's own type error.
  if (!invitees.is_array()) throw json::DecodingError("\"invitees\" is not a list");
  // Each element goes through the invitee's `from_json`, so a single bad invitee fails the whole
  // meetup.
  read.invitees = invitees.get<std::vector<MeetInvitee>>();
  read.organizerBlocked = json::optionalBoolean(value, "organizerBlocked").value_or(false);
  meetup = std::move(read);
}

}  // namespace quorvel
