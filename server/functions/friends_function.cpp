// friends: the caller's friend actions by address. "invite" asks the account
// with that address, or, when there is none yet, keeps an invitation that
// becomes a request once the address signs up, and mails the address unless
// it was mailed an invitation lately. The outcome is a "status" word.

#include "server/functions/edge_functions.h"
#include "server/gateway/auth_api.h"
#include "server/gateway/transaction.h"

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

HttpResponse status(const std::string& word) { return HttpResponse::json(200, nlohmann::json{{"status", word}}); }

std::string normalisedEmail(const FunctionCall& call) {
  std::string email = call.text("email");
  auto first = email.find_first_not_of(" \t\r\n");
  auto last = email.find_last_not_of(" \t\r\n");
  email = first == std::string::npos ? std::string() : email.substr(first, last - first + 1);
  for (char& c : email) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return email;
}

void mailInvitation(Outbox& outbox, const std::string& email, const std::string& inviter) {
  // The inviter's name is the user's own text: it goes into the body only.
  outbox.deliver({.to = email,
                  .subject = "You are invited to Quorvel",
                  .text = inviter + " wants to share schedules with you on Quorvel. Sign in to Quorvel with this "
                                    "address to answer the invitation.",
                  .summary = "friend invitation for " + email});
}

asio::awaitable<HttpResponse> invite(EdgeServices& services, const std::string& userId, const std::string& email) {
  if (!validEmail(email)) co_return status("invalid_email");
  if (temporaryEmailDomain(email)) co_return status("not_allowed");
  auto transaction = co_await Transaction::beginAsService(services.pool);
  PgResult result =
      co_await transaction.queryAndCommit({"select public.invite_friend_by_email($1::uuid, $2)::text", userId, email});
  nlohmann::json reply = nlohmann::json::parse(result.text(0, 0));
  if (reply.value("mail", false)) mailInvitation(services.outbox, email, reply.value("inviter_name", "A friend"));
  reply.erase("mail");
  reply.erase("inviter_name");
  co_return HttpResponse::json(200, reply);
}

}  // namespace

asio::awaitable<HttpResponse> friends(EdgeServices& services, const FunctionCall& call) {
  if (!call.identity.signedIn()) co_return functionError(401, "not_signed_in");
  std::string action = call.text("action");
  auto notifications = call.body.find("notification_ids");
  if (notifications != call.body.end() && !notifications->is_null() && !notifications->is_array())
    co_return functionError(400, "invalid_body");
  if (action == "invite") co_return co_await invite(services, call.identity.userId(), normalisedEmail(call));
  co_return functionError(400, "unknown_action");
}

}  // namespace quorvel::server
