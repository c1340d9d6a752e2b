/*
 * Carries the signed-in user's friends calls to the backend and turns the replies into rows,
 * results or plain text. Each method checks for a user first, then awaits a single request whose
 * JSON a plain helper function has built, and passes what comes back to a decoder if the caller
 * needs it. The invitation by address goes to a function endpoint through `invoke`; the other
 * calls are `rpc` calls. No state is kept here between calls.
 */
#include "backend/auth_service.h"
#include "backend/backend_client.h"
#include "model/day_key.h"

#include "backend/friend_request_records.h"
#include "backend/friend_rows.h"
#include "model/json_fields.h"

namespace quorvel {

namespace {

// Built outside the coroutines: g++ 12 destroys the temporaries of a co_await expression twice.
json::Json windowParameters(Date from, Date to) {
  // The formatter cuts days in the device's zone, so two instants a minute apart can give
  // "2025-03-10" and "2025-03-11".
  return encode(SkipWindow{dayFormatter().format(from), dayFormatter().format(to)});
}
json::Json respondParameters(const std::string& friendship, Answer accept) {
  return encode(RespondParams{.pFriendship = friendship, .pAccept = accept == Answer::accept});
}
json::Json refParameters(const std::string& ref) { return encode(RefParams{ref}); }
json::Json friendParameters(const std::string& friendID) { return encode(FriendParams{friendID}); }
json::Json codeParameters(const std::string& code) { return encode(CodeParams{code}); }
json::Json subjectParameters(const std::string& subject) { return encode(SubjectParams{subject}); }
// The empty optional keeps its key out of the body, and the address goes out as typed, spaces
// included.
json::Json inviteBody(const std::string& email) { return encode(FriendActionBody{"invite", email, std::nullopt}); }

// The reply of the code calls: one JSON string.
std::string codeText(const json::Json& reply) {
  // Without this check `get` would throw the JSON library's own type error, which callers that
  // expect `DecodingError` would miss.
  if (!reply.is_string()) throw json::DecodingError("the friend code is not a text");
  return reply.get<std::string>();
}

}  // namespace

Awaitable<std::vector<FriendRow>> AuthService::fetchFriends() {
  // Runs inside the coroutine, so a missing user reaches the caller through the awaitable, before
  // any request goes out.
  requireUser();
  co_return decodeFriendRows(co_await backend.rpc("list_friends", json::Json::object()));
}

Awaitable<std::vector<FriendSlotRow>> AuthService::fetchFriendSchedules() {
  requireUser();
  co_return decodeFriendSlotRows(co_await backend.rpc("friends_schedules", json::Json::object()));
}

Awaitable<std::vector<FriendPlanRow>> AuthService::fetchFriendPlans(Date from, Date to) {
  requireUser();
  co_return decodeFriendPlanRows(co_await backend.rpc("friends_plan", windowParameters(from, to)));
}

// Strings come by value so that the coroutine frame owns them; a reference could dangle if the
// body runs after the caller's temporary is gone.
Awaitable<void> AuthService::respondFriendRequest(std::string friendship, Answer accept) {
  requireUser();
  co_await backend.rpc("respond_friend_request", respondParameters(friendship, accept));
}

Awaitable<void> AuthService::cancelFriendRequest(std::string ref) {
  requireUser();
  co_await backend.rpc("cancel_friend_request", refParameters(ref));
}

Awaitable<void> AuthService::removeFriend(std::string friendID) {
  requireUser();
  // The reply is dropped. Ending a friendship that no longer exists shows up as a `RestError`
  // thrown from this await.
  co_await backend.rpc("remove_friend", friendParameters(friendID));
}

Awaitable<FriendCodeResult> AuthService::requestFriendByCode(std::string code) {
  requireUser();
  co_return decodeFriendCodeResult(co_await backend.rpc("request_friend_by_code", codeParameters(code)));
}

Awaitable<FriendCodeResult> AuthService::peekFriendCode(std::string code) {
  requireUser();
  co_return decodeFriendCodeResult(co_await backend.rpc("peek_friend_code", codeParameters(code)));
}

Awaitable<std::string> AuthService::fetchMyFriendCode() {
  requireUser();
  co_return codeText(co_await backend.rpc("my_friend_code", json::Json::object()));
}

Awaitable<std::string> AuthService::regenerateFriendCode() {
  requireUser();
  co_return codeText(co_await backend.rpc("regenerate_friend_code", json::Json::object()));
}

Awaitable<std::vector<ClassmateRow>> AuthService::fetchFriendClassmates(std::string subject) {
  requireUser();
  co_return decodeClassmateRows(co_await backend.rpc("friend_classmates", subjectParameters(subject)));
}

Awaitable<InviteResult> AuthService::inviteFriend(std::string email) {
  requireUser();
  // `invoke` gives the HTTP response and not JSON, so the body still has to be parsed before
  // decoding.
  const HttpResponse reply = co_await backend.invoke("friends", inviteBody(email));
  co_return decodeInviteResult(parseReplyJson(reply.body));
}

}  // namespace quorvel
