/*
 * Keeps the reminder leads in an observed map and mirrors it to shared storage. Construction reads
 * the stored map and passes it through `setLeads`, which saves it again. Single edits and the
 * backend's map are normalised and compared with the current state first, so an equal value ends
 * there. A single edit is reported through `onChange`, while `replaceAll` stays silent and so does
 * not echo the backend's own data.
 */
#include "stores/meetup_reminder_store.h"

#include "model/json_fields.h"
#include "model/reminder_leads.h"
#include "model/shared_storage.h"
#include "platform/runtime/main_queue.h"
#include "platform/text/case_mapping.h"

namespace quorvel {

namespace {

constexpr std::string_view remindersKey = "quorvel.meetupreminders.v1";

// The stored map, read as the platform coder reads it: every entry a list of whole
// numbers, else (a fraction, a flag, a null) nothing of it.
MeetupReminderStore::Leads storedMeetupLeads() {
  const std::optional<json::Json> stored = loadStored<json::Json>(remindersKey);
  if (!stored) return {};
  try {
    json::requireObject(*stored, "the meetup reminders");
    // Local to the `try`, so one bad entry also discards the entries read before it.
    MeetupReminderStore::Leads leads;
    for (const auto& [meetupID, list] : stored->items()) leads[meetupID] = json::requireIntegers(*stored, meetupID);
    return leads;
  } catch (const json::DecodingError&) {
    return {};
  }
}

}  // namespace

MeetupReminderStore::MeetupReminderStore() { setLeads(storedMeetupLeads()); }

std::optional<std::vector<std::int64_t>> MeetupReminderStore::leadsForMeetup(std::string_view meetupID) const {
  const Leads& map = leads();
  const auto entry = map.find(text::lowercased(meetupID));
  if (entry == map.end()) return std::nullopt;
  return entry->second;
}

void MeetupReminderStore::setLeads(Leads leads) {
  assertOnMainQueue();
  storedLeads.set(std::move(leads));
  save();
}

void MeetupReminderStore::setLeadsForMeetup(const std::optional<std::vector<std::int64_t>>& leads,
                                            std::string_view meetupID) {
  assertOnMainQueue();
  const std::string key = text::lowercased(meetupID);
  const std::optional<std::vector<std::int64_t>> updated =
      leads ? std::optional(normalizedLeads(*leads)) : std::nullopt;
  const auto entry = storedLeads.get().find(key);
  const std::optional<std::vector<std::int64_t>> current =
      entry == storedLeads.get().end() ? std::nullopt : std::optional(entry->second);
  // No value and an empty list are different here: the first erases the entry, the second stores
  // "no reminder". Removing an unknown id compares nothing with nothing and returns.
  if (updated == current) return;
  storedLeads.mutate([&](Leads& map) {
    if (updated) map[key] = *updated;
    else map.erase(key);
  });
  save();
  // Called last, so a callback that reads the store sees the new entry, already saved. It receives
  // the lower-case key and the normalised list.
  if (onChange) onChange(key, updated);
}

void MeetupReminderStore::replaceAll(const Leads& leads) {
  assertOnMainQueue();
  Leads normalized;
  // The map iterates in byte order, so "M" comes before "m" and the list of "m" overwrites the
  // other.
  for (const auto& [meetupID, list] : leads) normalized[text::lowercased(meetupID)] = normalizedLeads(list);
  if (normalized == storedLeads.get()) return;
  setLeads(std::move(normalized));
}

void MeetupReminderStore::save() const { saveStored(storedLeads.get(), remindersKey); }

}  // namespace quorvel
