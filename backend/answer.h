#pragma once
// The student's answer to a meetup invitation or a friend request, from the button of a
// screen or a widget through the intents and the app model to the backend call, whose
// request body carries it as the Boolean `p_accept`.
//
//   co_await model->answerInvitation(meetupID, Answer::accept);

namespace quorvel {

enum class Answer { accept, decline };

}  // namespace quorvel
