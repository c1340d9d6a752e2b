/*
 * Derives the short forms of a friend's name and converts the record to and from JSON, rejecting a
 * record that lacks a required key.
 */
#include "model/account.h"

#include "model/json_fields.h"
#include "model/name_words.h"
#include "model/slot_json.h"
#include "platform/text/graphemes.h"

namespace quorvel {

// A name of spaces only has no first word and comes back unchanged, as does an empty one.
std::string Account::firstName() const { return firstWord(name).value_or(name); }

std::string Account::initials() const {
  std::string letters;
  const std::vector<std::string_view> words = nameWords(name);
  // Takes whole graphemes, not bytes, so an accented letter or a joined emoji stays in one piece.
  // A single word gives one letter, a blank name none.
  for (std::size_t index = 0; index < words.size() && index < 2; ++index)
    letters += text::graphemePrefix(words[index], 1);
  return letters;
}

// The order of these assignments is the key order of the output, because ordered_json keeps
// insertion order.
void to_json(nlohmann::ordered_json& value, const Account& account) {
  value = nlohmann::ordered_json::object();
  value["id"] = account.id;
  value["name"] = account.name;
  value["email"] = account.email;
  value["color"] = account.color;
  value["fullSchedule"] = account.fullSchedule;
  value["sameClassAlert"] = account.sameClassAlert;
  value["schedule"] = account.schedule;
  value["paused"] = account.paused;
  json::putIfPresent(value, "refID", account.refID);
  json::putIfPresent(value, "avatarRev", account.avatarRev);
  json::putIfPresent(value, "plan", account.plan);
}

void from_json(const nlohmann::ordered_json& value, Account& account) {
  json::requireObject(value, "an account");
  // Filled aside and moved in at the end, so an exception halfway leaves `account` as it was.
  Account read;
  read.id = json::requireText(value, "id");
  read.name = json::requireText(value, "name");
  read.email = json::requireText(value, "email");
  read.color = json::requireMember(value, "color").get<SubjectColor>();
  read.fullSchedule = json::requireBoolean(value, "fullSchedule");
  read.sameClassAlert = json::requireBoolean(value, "sameClassAlert");
  const nlohmann::ordered_json& schedule = json::requireMember(value, "schedule");
  if (!schedule.is_array()) throw json::DecodingError("\"schedule\" is not a list");
  read.schedule = schedule.get<std::vector<Slot>>();
  read.paused = json::requireBoolean(value, "paused");
  read.refID = json::optionalText(value, "refID");
  read.avatarRev = json::optionalText(value, "avatarRev");
  // A missing or null plan reads as absent, but one that is present must convert: an exception
  // from it fails the whole account.
  if (const auto plan = value.find("plan"); plan != value.end() && !plan->is_null())
    read.plan = plan->get<PlanSnapshot>();
  account = std::move(read);
}

}  // namespace quorvel
