/*
 * Turns the answers and switches of widget controls into WidgetActions. The public constructors of
 * the answer intents first build both parameters with their names and titles, then fill in the
 * values. Each perform() reads its values, picks one of two action kinds, and returns the
 * awaitable of WidgetAction::submit directly instead of being a coroutine itself.
 */
#include "intents/interactive_intents.h"

#include "intents/widget_action.h"

namespace quorvel {

namespace {

IntentMetadata interactiveMetadata(std::string title) {
  return {.title = std::move(title),
          .discoverability = Discoverability::hidden,
          .opensApp = OpensApp::staysInBackground,
          .runsIn = RunsIn::appWhenRunning};
}

using Kind = WidgetAction::Kind;

}  // namespace

AnswerParameters answerParameters(std::string_view subjectName, std::string_view subjectTitle,
                                  std::string_view acceptTitle) {
  return {.subject = {.name = subjectName, .title = subjectTitle}, .accept = {.name = "accept", .title = acceptTitle}};
}

AnswerMeetupIntent::AnswerMeetupIntent() : AnswerMeetupIntent(answerParameters("meetupID", "Meetup", "Going")) {}

AnswerMeetupIntent::AnswerMeetupIntent(AnswerParameters made)
    : meetupID(std::move(made.subject)), accept(std::move(made.accept)) {}

// Delegates first so that the parameters have their names and titles, then sets just the values.
// The arguments hide the members of the same name, hence this->.
AnswerMeetupIntent::AnswerMeetupIntent(std::string meetupID, Answer accept) : AnswerMeetupIntent() {
  this->meetupID.value = std::move(meetupID);
  this->accept.value = accept == Answer::accept;
}

IntentMetadata AnswerMeetupIntent::metadata() { return interactiveMetadata("Answer an invitation"); }

// The action is made before the submit starts: the intent may be gone by the time it runs.
Awaitable<void> AnswerMeetupIntent::perform() const {
  // An answer that was never set counts as false and declines. The meetup's ID is passed on as an
  // optional, so it may be unset too.
  return WidgetAction::submit(
      WidgetAction::make(accept.value.value_or(false) ? Kind::acceptMeetup : Kind::declineMeetup, meetupID.value));
}

AnswerFriendIntent::AnswerFriendIntent() : AnswerFriendIntent(answerParameters("personID", "Person", "Accept")) {}

AnswerFriendIntent::AnswerFriendIntent(AnswerParameters made)
    : personID(std::move(made.subject)), accept(std::move(made.accept)) {}

AnswerFriendIntent::AnswerFriendIntent(std::string personID, Answer accept) : AnswerFriendIntent() {
  this->personID.value = std::move(personID);
  this->accept.value = accept == Answer::accept;
}

IntentMetadata AnswerFriendIntent::metadata() { return interactiveMetadata("Answer a friend request"); }

Awaitable<void> AnswerFriendIntent::perform() const {
  return WidgetAction::submit(
      WidgetAction::make(accept.value.value_or(false) ? Kind::acceptFriend : Kind::declineFriend, personID.value));
}

IntentMetadata PauseSharingIntent::metadata() { return interactiveMetadata("Pause sharing"); }

Awaitable<void> PauseSharingIntent::perform() const {
  // Sharing concerns no particular meetup or person, so the action carries no ID. An unset value
  // resumes sharing.
  return WidgetAction::submit(
      WidgetAction::make(value.value.value_or(false) ? Kind::pauseSharing : Kind::resumeSharing, std::nullopt));
}

}  // namespace quorvel
