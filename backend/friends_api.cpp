#include "backend/auth_service.h"
#include "model/day_key.h"

namespace quorvel {

namespace {

// Built outside the coroutines: g++ 12 cannot keep braced lists of literals across an await.
json::Json windowParameters(Date from, Date to) {
  return {{"p_from", dayFormatter().format(from)}, {"p_to", dayFormatter().format(to)}};
}
json::Json respondParameters(const std::string& friendship, bool accept) {
  return {{"p_friendship", friendship}, {"p_accept", accept}};
}
json::Json oneParameter(const char* key, const std::string& value) { return {{key, value}}; }
json::Json inviteBody(const std::string& email) { return encode(FriendActionBody{"invite", email, std::nullopt}); }

// The reply of the code calls: one JSON string.
std::string codeText(const json::Json& reply) {
  if (!reply.is_string()) throw json::DecodingError("the friend code is not a text");
  return reply.get<std::string>();
}

}  // namespace

Awaitable<std::vector<FriendRow>> AuthService::fetchFriends() {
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

Awaitable<void> AuthService::respondFriendRequest(std::string friendship, bool accept) {
  requireUser();
  co_await backend.rpc("respond_friend_request", respondParameters(friendship, accept));
}

Awaitable<void> AuthService::cancelFriendRequest(std::string ref) {
  requireUser();
  co_await backend.rpc("cancel_friend_request", oneParameter("p_ref", ref));
}

Awaitable<void> AuthService::removeFriend(std::string friendID) {
  requireUser();
  co_await backend.rpc("remove_friend", oneParameter("p_friend", friendID));
}

Awaitable<FriendCodeResult> AuthService::requestFriendByCode(std::string code) {
  requireUser();
  co_return decodeFriendCodeResult(co_await backend.rpc("request_friend_by_code", oneParameter("p_code", code)));
}

Awaitable<FriendCodeResult> AuthService::peekFriendCode(std::string code) {
  requireUser();
  co_return decodeFriendCodeResult(co_await backend.rpc("peek_friend_code", oneParameter("p_code", code)));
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
  co_return decodeClassmateRows(co_await backend.rpc("friend_classmates", oneParameter("p_subject", subject)));
}

Awaitable<InviteResult> AuthService::inviteFriend(std::string email) {
  requireUser();
  const HttpResponse reply = co_await backend.invoke("friends", inviteBody(email));
  co_return decodeInviteResult(parseReplyJson(reply.body));
}

}  // namespace quorvel
