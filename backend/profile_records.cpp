/*
 * Converts the profile, the onboarding answers and the avatar path between backend JSON and
 * records. Decoding stops with an exception at the first key that does not fit. Encoding writes a
 * missing optional as null instead of leaving its key out. Answers go both ways under the same
 * keys, while a profile is read as a whole row and written through smaller bodies.
 */
#include "backend/profile_records.h"

#include "backend/row_fields.h"

namespace quorvel {

ProfileRow decodeProfileRow(const json::Json& row) {
  json::requireObject(row, "the profile row");
  ProfileRow profile;
  profile.id = json::requireUUID(row, "id");
  profile.email = json::requireText(row, "email");
  profile.name = json::optionalText(row, "name");
  profile.universityId = json::optionalUUID(row, "university_id");
  profile.accent = json::requireText(row, "accent");
  profile.customAccent = json::optionalText(row, "custom_accent");
  profile.reminders = json::requireBoolean(row, "reminders");
  profile.reminderLead = json::requireText(row, "reminder_lead");
  // contains must come first, because operator[] on a const object is undefined for a missing key.
  // Missing and null both leave the defaults none.
  if (row.contains("reminder_defaults") && !row["reminder_defaults"].is_null()) {
    if (!row["reminder_defaults"].is_object()) throw json::DecodingError("\"reminder_defaults\" is not an object");
    try {
      // The JSON library's own exception is turned into DecodingError, so callers can handle a bad
      // nested value like other decoding failures.
      profile.reminderDefaults = row["reminder_defaults"].get<ReminderDefaults>();
    } catch (const nlohmann::json::exception& error) {
      throw json::DecodingError(std::string("\"reminder_defaults\": ") + error.what());
    }
  }
  profile.showOffers = json::requireBoolean(row, "show_offers");
  profile.outsideEurozone = json::requireBoolean(row, "outside_eurozone");
  profile.liveUpdates = json::requireBoolean(row, "live_updates");
  profile.shareMode = json::requireText(row, "share_mode");
  profile.paused = json::requireBoolean(row, "paused");
  profile.sameClassAlert = json::requireBoolean(row, "same_class_alert");
  profile.avatarPath = json::optionalText(row, "avatar_path");
  profile.onboardingCompletedAt = json::optionalText(row, "onboarding_completed_at");
  profile.universityVerifiedAt = json::optionalText(row, "university_verified_at");
  // The joined school may be missing or null, but once present it needs both slug and name.
  if (row.contains("universities") && !row["universities"].is_null()) {
    const json::Json& school = row["universities"];
    json::requireObject(school, "\"universities\"");
    profile.universities = ProfileRow::University{json::requireText(school, "slug"), json::requireText(school, "name")};
  }
  return profile;
}

json::Json encode(const ProfileUpdate& update) {
  // Filled by to_json for ReminderDefaults, the counterpart of the get call in decodeProfileRow.
  json::Json defaults;
  to_json(defaults, update.reminderDefaults);
  return {{"name", update.name},
          {"accent", update.accent},
          {"custom_accent", json::textOrNull(update.customAccent)},
          {"reminders", update.reminders},
          {"reminder_lead", update.reminderLead},
          {"reminder_defaults", defaults},
          {"show_offers", update.showOffers},
          {"outside_eurozone", update.outsideEurozone}};
}

// The body names just three columns, so an update with it leaves the rest of the profile row
// alone.
json::Json encode(const OnboardingCompletion& completion) {
  return {{"name", completion.name},
          {"outside_eurozone", completion.outsideEurozone},
          {"onboarding_completed_at", completion.onboardingCompletedAt}};
}

// With no path this gives {"avatar_path":null}, which clears the column.
json::Json encode(const AvatarUpdate& update) { return {{"avatar_path", json::textOrNull(update.avatarPath)}}; }

// Blank answers are written as null, so an upsert over an older row clears what is no longer
// answered.
json::Json encode(const AnswersRow& answers) {
  return {{"user_id", answers.userId},
          {"study", json::textOrNull(answers.study)},
          {"country", json::textOrNull(answers.country)},
          {"source", json::textOrNull(answers.source)},
          {"source_other", json::textOrNull(answers.sourceOther)},
          {"gender", json::textOrNull(answers.gender)},
          {"skipped", answers.skipped}};
}

AnswersRow decodeAnswersRow(const json::Json& row) {
  json::requireObject(row, "the answers row");
  // The values are positional with five optional texts in a row, so a swapped pair would compile;
  // keep the member order of AnswersRow.
  return {json::requireUUID(row, "user_id"),       json::optionalText(row, "study"),
          json::optionalText(row, "country"),      json::optionalText(row, "source"),
          json::optionalText(row, "source_other"), json::optionalText(row, "gender"),
          json::requireBoolean(row, "skipped")};
}

}  // namespace quorvel
