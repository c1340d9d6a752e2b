/*
 * Lists the user's meetups and sends the answer to an invitation, each through one database
 * function. Both calls check for a user first and pass the reply to a strict decoder, so a
 * malformed reply throws.
 */
#include "backend/auth_service.h"
#include "backend/backend_client.h"
#include "backend/row_fields.h"

#include "backend/meetup_records.h"

namespace quorvel {

namespace {

// Built outside the coroutines: g++ 12 destroys the temporaries of a co_await expression twice.
json::Json meetupRespondParameters(const std::string& meetupID, Answer accept) {
  // Only Answer::accept is sent as true; Answer::decline goes out as false.
  return encode(MeetupResponseParams{.pMeetup = meetupID, .pAccept = accept == Answer::accept});
}

}  // namespace

Awaitable<std::vector<MeetupRow>> AuthService::listMeetups() {
  requireUser();
  const json::Json reply = co_await backend.rpc("list_meetups", json::Json::object());
  co_return json::decodeRows<MeetupRow>(reply, "the meetups", decodeMeetupRow);
}

Awaitable<MeetupRespondResult> AuthService::respondMeetup(std::string meetupID, Answer accept) {
  requireUser();
  co_return decodeMeetupRespondResult(
      co_await backend.rpc("respond_meetup", meetupRespondParameters(meetupID, accept)));
}

}  // namespace quorvel
