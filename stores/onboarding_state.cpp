/*
 * Converts the onboarding state and the about-you answers to and from JSON, through the to_json
 * and from_json functions that the JSON library finds by argument type. Writing leaves out
 * optional fields that are not set. Reading is strict: a missing required flag or an unknown
 * override throws, and the exception ends the reading of the whole record.
 */
#include "stores/onboarding_state.h"

#include "model/json_fields.h"

namespace quorvel {

namespace {

// A missing override is a normal case and gives none, whereas a text such as "shown" throws
// instead of being taken as none.
std::optional<OnboardingState::KitOverride> optionalKitOverride(const nlohmann::ordered_json& object) {
  const std::optional<std::string> text = json::optionalText(object, "kitOverride");
  if (!text) return std::nullopt;
  if (*text == "visible") return OnboardingState::KitOverride::visible;
  if (*text == "hidden") return OnboardingState::KitOverride::hidden;
  throw json::DecodingError("\"kitOverride\" is neither \"visible\" nor \"hidden\"");
}

}  // namespace

void to_json(nlohmann::ordered_json& value, const AboutAnswers& answers) {
  // Starting from an empty object matters when no answer is set: the result is then {} and not
  // null, which the object check in from_json expects.
  value = nlohmann::ordered_json::object();
  json::putIfPresent(value, "study", answers.study);
  json::putIfPresent(value, "country", answers.country);
  json::putIfPresent(value, "source", answers.source);
  json::putIfPresent(value, "sourceOther", answers.sourceOther);
  json::putIfPresent(value, "gender", answers.gender);
}

void from_json(const nlohmann::ordered_json& value, AboutAnswers& answers) {
  json::requireObject(value, "the about-you answers");
  // The fields are filled by position, so this order must match the declaration in AboutAnswers.
  // All five have the same type, so a swap would still compile and mix up the answers.
  answers = AboutAnswers{json::optionalText(value, "study"), json::optionalText(value, "country"),
                         json::optionalText(value, "source"), json::optionalText(value, "sourceOther"),
                         json::optionalText(value, "gender")};
}

// Without this overload the library would by default write the enum as a number, which
// optionalKitOverride could not read back as text.
void to_json(nlohmann::ordered_json& value, OnboardingState::KitOverride kitOverride) {
  value = kitOverride == OnboardingState::KitOverride::visible ? "visible" : "hidden";
}

void to_json(nlohmann::ordered_json& value, const OnboardingState& state) {
  // ordered_json keeps keys in the order of insertion, so the order of these statements is the
  // order in the stored text.
  value =
      nlohmann::ordered_json{{"aboutSkipped", state.aboutSkipped}, {"checklistDismissed", state.checklistDismissed}};
  json::putIfPresent(value, "tutorialCollapsed", state.tutorialCollapsed);
  json::putIfPresent(value, "invitedFriend", state.invitedFriend);
  value["notifPending"] = state.notifPending;
  value["about"] = state.about;
  value["liveUpdates"] = state.liveUpdates;
  value["kitDismissed"] = state.kitDismissed;
  json::putIfPresent(value, "kitOverride", state.kitOverride);
  value["cardSeen"] = state.cardSeen;
  value["aboutSeen"] = state.aboutSeen;
  json::putIfPresent(value, "schoolSlug", state.schoolSlug);
  json::putIfPresent(value, "schoolVerified", state.schoolVerified);
}

void from_json(const nlohmann::ordered_json& value, OnboardingState& state) {
  json::requireObject(value, "the onboarding state");
  // Everything is read into a local first, so an exception halfway leaves the caller's state
  // untouched.
  OnboardingState read;
  read.aboutSkipped = json::requireBoolean(value, "aboutSkipped");
  read.checklistDismissed = json::requireBoolean(value, "checklistDismissed");
  read.tutorialCollapsed = json::optionalBoolean(value, "tutorialCollapsed");
  read.invitedFriend = json::optionalBoolean(value, "invitedFriend");
  read.notifPending = json::requireBoolean(value, "notifPending");
  read.about = json::requireMember(value, "about").get<AboutAnswers>();
  read.liveUpdates = json::requireBoolean(value, "liveUpdates");
  read.kitDismissed = json::requireBoolean(value, "kitDismissed");
  read.kitOverride = optionalKitOverride(value);
  read.cardSeen = json::requireBoolean(value, "cardSeen");
  read.aboutSeen = json::requireBoolean(value, "aboutSeen");
  read.schoolSlug = json::optionalText(value, "schoolSlug");
  read.schoolVerified = json::optionalBoolean(value, "schoolVerified");
  state = std::move(read);
}

}  // namespace quorvel
