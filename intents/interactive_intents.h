#pragma once
// The intents behind widget buttons and controls that act without opening the app:
// answer a meetup invitation, answer a friend request, pause or resume sharing. Each
// builds a `WidgetAction` and submits it; they may run in the app's process, where the
// app performs the action at once.
//
//   co_await AnswerMeetupIntent("M1", Answer::accept).perform();

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/answer.h"
#include "platform/intents/intent_registry.h"

namespace quorvel {

// The two parameters of an answer intent: who or what is answered, and the answer.
struct AnswerParameters {
  IntentParameter<std::optional<std::string>> subject;
  IntentParameter<std::optional<bool>> accept;
};
AnswerParameters answerParameters(std::string_view subjectName, std::string_view subjectTitle,
                                  std::string_view acceptTitle);

struct AnswerMeetupIntent {
  static constexpr std::string_view intentName = "AnswerMeetupIntent";
  static IntentMetadata metadata();

  AnswerMeetupIntent();
  AnswerMeetupIntent(std::string meetupID, Answer accept);

  IntentParameter<std::optional<std::string>> meetupID;
  IntentParameter<std::optional<bool>> accept;
  auto parameters() { return std::tie(meetupID, accept); }

  Awaitable<void> perform() const;

private:
  explicit AnswerMeetupIntent(AnswerParameters made);
};

struct AnswerFriendIntent {
  static constexpr std::string_view intentName = "AnswerFriendIntent";
  static IntentMetadata metadata();

  AnswerFriendIntent();
  AnswerFriendIntent(std::string personID, Answer accept);

  IntentParameter<std::optional<std::string>> personID;
  IntentParameter<std::optional<bool>> accept;
  auto parameters() { return std::tie(personID, accept); }

  Awaitable<void> perform() const;

private:
  explicit AnswerFriendIntent(AnswerParameters made);
};

// A set-value intent: `value` true pauses the sharing of the timetable, false resumes it.
struct PauseSharingIntent {
  static constexpr std::string_view intentName = "PauseSharingIntent";
  static IntentMetadata metadata();

  IntentParameter<std::optional<bool>> value{.name = "value", .title = "Paused"};
  auto parameters() { return std::tie(value); }

  Awaitable<void> perform() const;
};

}  // namespace quorvel
