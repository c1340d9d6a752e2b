/*
 * Converts the profile to and from JSON, takes over an account row and works out the reminder
 * defaults. The two inputs are treated differently: the stored JSON is read strictly and throws on
 * an unknown accent or lead, while a row falls back to coral and ten minutes. Both compare leads
 * through rawValue, so the texts are spelled in one place.
 */
#include "stores/profile.h"

#include "backend/profile_records.h"
#include "model/json_fields.h"

namespace quorvel {

namespace {

std::string_view rawValue(Profile::ReminderLead lead) {
  switch (lead) {
    case Profile::ReminderLead::ten: return "10";
    case Profile::ReminderLead::thirty: return "30";
    case Profile::ReminderLead::sixty: return "60";
  }
  // Reached only by a value outside the three enumerators; ten is also the default lead.
  return "10";
}

// The match is on the exact text, so "15" throws, and so does " 10" with its space.
Profile::ReminderLead requireReminderLead(const nlohmann::ordered_json& object) {
  const std::string text = json::requireText(object, "reminderLead");
  for (Profile::ReminderLead lead : Profile::allReminderLeads)
    if (rawValue(lead) == text) return lead;
  throw json::DecodingError("\"reminderLead\" is not 10, 30 or 60");
}

AccentID requireAccent(const nlohmann::ordered_json& object) {
  const std::optional<AccentID> accent = accentID(json::requireText(object, "accent"));
  if (!accent) throw json::DecodingError("\"accent\" is not an accent");
  return *accent;
}

}  // namespace

void Profile::applyRow(const ProfileRow& row) {
  // Only the name is protected from an empty value; the email is taken as it comes, even when
  // empty.
  if (row.name && !row.name->empty()) name = *row.name;
  email = row.email;
  accent = accentID(row.accent).value_or(AccentID::coral);
  customAccent = row.customAccent;
  reminders = row.reminders;
  // The reset comes first so that an unknown lead does not keep the previous one: a profile at
  // sixty that receives "45" ends at ten.
  reminderLead = ReminderLead::ten;
  for (ReminderLead lead : allReminderLeads)
    if (rawValue(lead) == row.reminderLead) reminderLead = lead;
  reminderDefaults = row.reminderDefaults;
  showOffers = row.showOffers;
  outsideEurozone = row.outsideEurozone;
}

ReminderDefaults reminderDefaultsOf(const Profile& profile) {
  if (profile.reminderDefaults) return *profile.reminderDefaults;
  const std::int64_t lead = Profile::minutes(profile.reminderLead);
  // With a lead of thirty this gives {30} for classes, events and meetups, while exams stay at
  // 1440 and 60 minutes whatever the lead is.
  return {.classes = {lead}, .events = {lead}, .exams = {1440, 60}, .meetups = {lead}};
}

int Profile::minutes(ReminderLead lead) {
  switch (lead) {
    case ReminderLead::ten: return 10;
    case ReminderLead::thirty: return 30;
    case ReminderLead::sixty: return 60;
  }
  return 10;
}

void to_json(nlohmann::ordered_json& value, const Profile& profile) {
  value = nlohmann::ordered_json{{"name", profile.name}, {"email", profile.email}, {"accent", profile.accent}};
  json::putIfPresent(value, "customAccent", profile.customAccent);
  value["reminders"] = profile.reminders;
  value["reminderLead"] = rawValue(profile.reminderLead);
  json::putIfPresent(value, "reminderDefaults", profile.reminderDefaults);
  value["showOffers"] = profile.showOffers;
  value["outsideEurozone"] = profile.outsideEurozone;
}

void from_json(const nlohmann::ordered_json& value, Profile& profile) {
  json::requireObject(value, "the profile");
  Profile read;
  read.name = json::requireText(value, "name");
  read.email = json::requireText(value, "email");
  read.accent = requireAccent(value);
  read.customAccent = json::optionalText(value, "customAccent");
  read.reminders = json::requireBoolean(value, "reminders");
  read.reminderLead = requireReminderLead(value);
  // Absent and null both leave none, and reminderDefaultsOf then derives the values from the
  // single lead. Anything else must decode, or the whole profile is refused.
  if (const auto defaults = value.find("reminderDefaults"); defaults != value.end() && !defaults->is_null())
    read.reminderDefaults = defaults->get<ReminderDefaults>();
  read.showOffers = json::requireBoolean(value, "showOffers");
  read.outsideEurozone = json::requireBoolean(value, "outsideEurozone");
  // The caller's profile is replaced only once every field has been read, so a failure leaves it
  // unchanged.
  profile = std::move(read);
}

}  // namespace quorvel
