// demo-login: signs in the store-review account, which cannot receive mail.
// The address and its code are settings; a right code gives a token hash
// for the authentication service's "magiclink" verification.

#include "server/functions/edge_functions.h"
#include "server/gateway/auth_api.h"
#include "server/gateway/crypto.h"
#include "server/gateway/transaction.h"

namespace quorvel::server {

boost::asio::awaitable<HttpResponse> demoLogin(EdgeServices& services, const FunctionCall& call) {
  const Settings& settings = services.settings;
  if (!settings.reviewEmail || !settings.reviewCode) co_return functionError(404, "not_configured");
  // The caller's own limit first, so tries it is refused never count against everyone.
  const auto now = RateLimiter::Clock::now();
  if (!services.reviewAttemptsPerCaller.allow(callerKey(call.request.remoteAddress), now) ||
      !services.reviewAttemptsOfAll.allow("all", now))
    co_return functionError(429, "too_many_attempts");
  std::string email = call.text("email");
  std::string code = call.text("code");
  bool right = constantTimeEquals(email, *settings.reviewEmail);
  right = constantTimeEquals(code, *settings.reviewCode) && right;
  if (!right) co_return functionError(400, "wrong_code");
  auto transaction = co_await Transaction::beginAsService(services.pool);
  auto userId = co_await AuthApi::findUser(transaction, *settings.reviewEmail, AuthApi::IfUnknown::create);
  std::string tokenHash = co_await services.codes.issueTokenHash(transaction, *userId);
  co_await transaction.commit();
  co_return HttpResponse::json(200, nlohmann::json{{"token_hash", tokenHash}});
}

}  // namespace quorvel::server
