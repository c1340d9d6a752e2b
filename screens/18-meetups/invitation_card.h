#pragma once
// One meetup in the invitations list: its day tile, place and time, who invited the
// student, the note, who is invited and how they answered, the unread chat count, and
// "Accept" and "Decline" while an answer is due. A tap opens the invitation sheet.
// Also the unread badge the card and the invitation sheet lay on, and the card's
// people order and summary.
//
//   InvitationCard{.meetup = meetup}.body()   // reads the app model from the environment

#include <memory>
#include <string>
#include <vector>

#include "backend/answer.h"
#include "platform/foundation/date.h"
#include "platform/runtime/awaitable.h"
#include "platform/ui/view/view.h"
#include "stores/meetup.h"

namespace quorvel {

class AppModel;

struct InvitationCard {
  Meetup meetup;

  View body() const;

  // Accepted first, then pending, then declined, each group in the meetup's order.
  static std::vector<MeetInvitee> orderedInvitees(const Meetup& meetup);
  // "You" for the signed-in user (`myID`, lower case), else the first word of the name.
  static std::string firstName(const MeetInvitee& invitee, const std::string& myID);
  // "A", "A and B", "A, B and C", "A, B, C and 2 more".
  static std::string peopleSummary(const Meetup& meetup, const std::string& myID);
  // Not the user's own, not started, and the user's answer is pending.
  static bool needsAnswer(const Meetup& meetup, Date now);
  // The day word and start, then the start–end range: "Tomorrow · 18:30–19:30".
  static std::string timeText(const Meetup& meetup, Date now);
};

// The student's answer to an invitation, from a button of the card or the invitation sheet;
// nothing once the app model is gone.
Awaitable<void> answerInvitationTask(std::weak_ptr<AppModel> model, std::string meetupID, Answer answer);

// The signed-in user's id in lower case; empty when nobody is signed in.
std::string currentUserID(const AppModel& model);

// Nothing for 0 or less; "99+" from 100 on.
View UnreadBadge(int count);

// A label with its icon at 11 points semibold, 5 points before the title.
View TightIconLabel(std::string title, std::string symbol);

}  // namespace quorvel
