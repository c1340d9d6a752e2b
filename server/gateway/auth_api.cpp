/*
 * Answers the sign-in routes: a request passes the API key check in handle, goes to one coroutine
 * by method and route, and comes back as JSON or an empty reply. Refusals are thrown as AuthError
 * from any depth and become responses in handle alone. Sending and verifying codes share a limit
 * counted in the database, while refreshes use a limiter held in the object. Database work runs in
 * a transaction that the handler commits itself, and effects outside the database, mail and ended
 * live sessions, follow the commit.
 */
#include "server/gateway/auth_api.h"

#include "server/gateway/auth_error.h"
#include "server/gateway/client_json.h"
#include "server/gateway/pg_error.h"

#include <array>
#include <string_view>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

nlohmann::json jsonBody(const HttpRequest& request) {
  // An empty body is read as an empty object, so a caller that sends nothing gets the error for
  // the missing field rather than a parse error. An array or a bare number is refused with 400,
  // because textField looks fields up by key.
  auto body = parseClientJson(request.body.empty() ? "{}" : request.body);
  if (!body.is_object()) throw AuthError(400, "validation_failed", "Could not read the request body as a JSON object");
  return body;
}

std::string textField(const nlohmann::json& body, const char* key) {
  auto found = body.find(key);
  // A missing field and one of another type look the same to callers: {"email": 5} gives an empty
  // string, just as {} does.
  if (found == body.end() || !found->is_string()) return {};
  return found->get<std::string>();
}

std::string lowerCase(std::string text) {
  // The cast to unsigned char matters because tolower is undefined for negative values other than
  // EOF, which bytes above 127 become where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Checked by hand rather than with std::regex, whose matcher was half the code this file
// compiled to.
bool validEmail(const std::string& email) {
  if (email.size() > 254 || email.find_first_of(" \t\n\v\f\r") != std::string::npos) return false;
  const std::size_t at = email.find('@');
  // Refuses an address that starts with "@", has none, or has a second one. Past this line, at + 1
  // is at most the length, so the substr below cannot throw.
  if (at == 0 || at == std::string::npos || email.find('@', at + 1) != std::string::npos) return false;
  // A dot in the domain with something before and after it.
  const std::string_view domain = std::string_view(email).substr(at + 1);
  const std::size_t dot = domain.find('.', 1);
  return dot != std::string_view::npos && dot + 1 < domain.size();
}

bool temporaryEmailDomain(const std::string& email) {
  static constexpr std::array<std::string_view, 8> domains{"mailinator.com", "guerrillamail.com", "10minutemail.com",
                                                           "tempmail.com",   "temp-mail.org",     "yopmail.com",
                                                           "trashmail.com",  "sharklasers.com"};
  // Without an "@", find gives npos and adding 1 wraps to 0, so the whole text is compared.
  // Lower-casing here makes the result independent of the case the caller passes.
  std::string domain = lowerCase(email.substr(email.find('@') + 1));
  for (std::string_view known : domains)
    if (domain == known) return true;
  return false;
}

AuthApi::AuthApi(PgPool& pool, const Settings& settings, const Gatekeeper& gatekeeper, const Sessions& sessions,
                 LiveSessions& liveSessions, const OneTimeCodes& codes, Outbox& outbox)
    : pool(pool),
      settings(settings),
      gatekeeper(gatekeeper),
      sessions(sessions),
      liveSessions(liveSessions),
      codes(codes),
      outbox(outbox),
      refreshLimiter(settings.refreshRequestsPerMinute, std::chrono::minutes(1)) {}

asio::awaitable<std::optional<std::string>> AuthApi::findUser(Transaction& transaction, const std::string& email,
                                                              IfUnknown ifUnknown) {
  PgResult found = co_await transaction.query({"select id from auth.users where email = $1", email});
  if (found.rows() > 0) co_return std::string(found.text(0, 0));
  if (ifUnknown == IfUnknown::none) co_return std::nullopt;
  // Another request may insert the same address between the select and this insert. The update on
  // conflict makes the statement return the existing row's id in that case; "do nothing" would
  // return no row, and the read below needs one.
  PgResult created = co_await transaction.query(
      {"insert into auth.users (email) values ($1) on conflict (email) do update set updated_at = now() returning id",
       email});
  co_return std::string(created.text(0, 0));
}

void AuthApi::limit(RateLimiter& limiter, const HttpRequest& request) {
  if (!limiter.allow(request.remoteAddress, RateLimiter::Clock::now()))
    throw AuthError(429, "over_request_rate_limit", "Request rate limit reached");
}

asio::awaitable<void> AuthApi::limitSignIn(const HttpRequest& request) {
  auto transaction = co_await Transaction::beginAsService(pool);
  // The count is committed in a transaction of its own, before the handler opens the one for its
  // work. A request that is refused later therefore still counts against the caller.
  PgResult taken = co_await transaction.queryAndCommit({"select private.take_auth_request($1, $2::int)",
                                                        callerKey(request.remoteAddress),
                                                        std::to_string(settings.authRequestsPerMinute)});
  // PostgreSQL writes a true boolean as "t" in text form.
  if (taken.text(0, 0) != "t") throw AuthError(429, "over_request_rate_limit", "Request rate limit reached");
}

// The order decides the error code: an ended session is reported first, then a token that gave no
// identity, then an identity that is not signed in, which gets 401 instead of 403. Once this
// returns, admission.identity holds a value, and logout and currentUser dereference it without
// checking again.
void AuthApi::refuseUnlessSignedIn(const Admission& admission) {
  if (admission.refusal == Admission::Refusal::SessionEnded)
    throw AuthError(403, "session_not_found", admission.problem);
  if (!admission.identity) throw AuthError(403, "bad_jwt", "invalid JWT: " + admission.problem);
  if (!admission.identity->signedIn())
    throw AuthError(401, "no_authorization", "This endpoint requires a Bearer token");
}

asio::awaitable<HttpResponse> AuthApi::handle(const HttpRequest& request, const std::vector<std::string>& segments) {
  // This runs before routing, so an unknown path without a known key gets 401, not 404. The body
  // is built by hand with "message" and "hint" rather than through AuthError.
  if (!gatekeeper.knownApiKey(request.header("apikey").value_or("")))
    co_return HttpResponse::json(401, nlohmann::json{{"message", "No API key found in request"},
                                                     {"hint", "No `apikey` request header or url param was found."}});
  // Only a path of exactly one segment can name a route. Anything longer or shorter leaves this
  // empty, matches no case below and ends in the 404.
  std::string route = segments.size() == 1 ? segments[0] : std::string();
  try {
    // Each handler is awaited inside the try block, so an AuthError it throws is rethrown at the
    // co_await and caught below. Other exception types pass through to the caller of handle.
    if (request.method == "POST" && route == "otp") co_return co_await sendCode(request);
    if (request.method == "POST" && route == "verify") co_return co_await verify(request);
    if (request.method == "POST" && route == "token") co_return co_await token(request);
    if (request.method == "POST" && route == "logout") co_return co_await logout(request);
    if (request.method == "GET" && route == "user") co_return co_await currentUser(request);
    co_return AuthError(404, "not_found", "No such route: " + request.method + " " + request.path()).response();
  } catch (const AuthError& error) {
    co_return error.response();
  }
}

asio::awaitable<HttpResponse> AuthApi::sendCode(const HttpRequest& request) {
  co_await limitSignIn(request);
  nlohmann::json body = jsonBody(request);
  std::string email = lowerCase(textField(body, "email"));
  if (!validEmail(email)) throw AuthError(400, "validation_failed", "Unable to validate email address: invalid format");
  if (temporaryEmailDomain(email))
    throw AuthError(400, "email_address_invalid",
                    "Email address \"" + email +
                        "\" is invalid: temporary email addresses are not supported, "
                        "use your real email");
  const IfUnknown ifUnknown =
      !body.contains("create_user") || body["create_user"] != false ? IfUnknown::create : IfUnknown::none;
  // Without sign-up, whether the address has an account must not show: an
  // address that gets no code now (unknown, suspended, asked for again
  // too soon) is answered as one that does, and is sent nothing.
  const HttpResponse sent = HttpResponse::json(200, std::string("{}"));

  auto transaction = co_await Transaction::beginAsService(pool);
  auto userId = co_await findUser(transaction, email, ifUnknown);
  if (!userId) co_return sent;
  try {
    co_await Sessions::user(transaction, *userId);  // refuses banned users
    // With an interval of 60 seconds and a last code 15 seconds old, the caller is told to wait
    // 45. At exactly 60 the comparison fails and a new code is issued.
    if (auto since = co_await codes.secondsSinceLastCode(transaction, *userId);
        since && *since < settings.codeResendInterval.count())
      throw AuthError(429, "over_email_send_rate_limit",
                      "For security purposes, you can only request this after " +
                          std::to_string(settings.codeResendInterval.count() - *since) + " seconds.");
  } catch (const AuthError&) {
    // A suspension and a too early repeat both arrive here as AuthError. With sign-up off they
    // become the same reply an unknown address gets; with sign-up on the caller sees the real
    // error.
    if (ifUnknown == IfUnknown::none) co_return sent;
    throw;
  }
  std::string code = co_await codes.issueCode(transaction, *userId);
  // The commit comes before the mail is handed over, so a failed commit cannot leave someone
  // holding a code that the database does not know.
  co_await transaction.commit();
  outbox.deliver({.to = email,
                  .subject = "Your Quorvel sign-in code",
                  .text = "Your sign-in code is " + code + ". It works once and expires in " +
                          std::to_string(settings.codeLifetime.count() / 60) + " minutes.",
                  .summary = "sign-in code for " + email,
                  .code = code});
  co_return sent;
}

asio::awaitable<HttpResponse> AuthApi::verify(const HttpRequest& request) {
  co_await limitSignIn(request);
  nlohmann::json body = jsonBody(request);
  std::string type = textField(body, "type");
  std::string tokenHash = textField(body, "token_hash");
  // One refusal serves an unknown address, a wrong code and an unusable token hash, so the reply
  // does not tell which it was.
  const AuthError refused(403, "otp_expired", "Token has expired or is invalid");

  auto transaction = co_await Transaction::beginAsService(pool);
  std::string userId;
  if (!tokenHash.empty()) {
    if (type != "magiclink" && type != "email")
      throw AuthError(400, "validation_failed", "Verify by token hash needs type \"magiclink\" or \"email\"");
    auto redeemed = co_await codes.redeemTokenHash(transaction, tokenHash);
    if (!redeemed) {
      // Keeps whatever redeemTokenHash changed in the transaction, and so has to come before the
      // throw.
      co_await transaction.commit();
      throw refused;
    }
    userId = *redeemed;
  } else {
    if (type != "email" && type != "magiclink" && type != "signup")
      throw AuthError(400, "validation_failed", "Verify needs type \"email\", \"magiclink\" or \"signup\"");
    std::string email = lowerCase(textField(body, "email"));
    std::string code = textField(body, "token");
    if (email.empty() || code.empty()) throw AuthError(400, "validation_failed", "Verify needs an email and a token");
    auto found = co_await findUser(transaction, email, IfUnknown::none);
    if (!found) throw refused;
    CodeGuess guess = co_await codes.redeemCode(transaction, *found, code);
    if (guess.outcome == CodeGuess::Outcome::Locked) {
      co_await transaction.rollback();  // releases the account's count for the next guess
      throw AuthError(429, "over_request_rate_limit",
                      "For security purposes, you can only try another code after " +
                          std::to_string(guess.lockedSeconds) + " seconds.");
    }
    if (guess.outcome == CodeGuess::Outcome::Wrong) {
      co_await transaction.commit();  // the wrong guess counts
      throw refused;
    }
    userId = *found;
  }
  // The session is opened in the transaction that redeemed the code, so both take effect with the
  // one commit below.
  nlohmann::json session = co_await sessions.open(transaction, userId);
  co_await transaction.commit();
  co_return HttpResponse::json(200, session);
}

asio::awaitable<HttpResponse> AuthApi::token(const HttpRequest& request) {
  // The limit comes before the token is touched, so a caller turned away with 429 can still use
  // the same refresh token later.
  limit(refreshLimiter, request);
  if (request.queryValue("grant_type").value_or("") != "refresh_token")
    throw AuthError(400, "validation_failed", "Only grant_type=refresh_token is supported");
  std::string refreshToken = textField(jsonBody(request), "refresh_token");
  if (refreshToken.empty()) throw AuthError(400, "validation_failed", "A refresh_token is required");
  auto transaction = co_await Transaction::beginAsService(pool);
  nlohmann::json session = co_await sessions.refresh(transaction, refreshToken);
  co_await transaction.commit();
  co_return HttpResponse::json(200, session);
}

asio::awaitable<HttpResponse> AuthApi::logout(const HttpRequest& request) {
  Admission admission = co_await gatekeeper.admit(request);
  refuseUnlessSignedIn(admission);
  std::string scope = request.queryValue("scope").value_or("local");
  // The SQL text is put together from these fixed conditions only; the scope from the request
  // selects one and is never inserted itself.
  std::string condition;
  if (scope == "global") condition = "user_id = $1";
  else if (scope == "local") condition = "user_id = $1 and id = $2::uuid";
  else if (scope == "others") condition = "user_id = $1 and id <> $2::uuid";
  else throw AuthError(400, "validation_failed", "scope must be global, local or others");
  std::string sessionId = admission.identity->claims.value("session_id", "");
  auto transaction = co_await Transaction::beginAsService(pool);
  PgStatement statement{"delete from auth.sessions where " + condition + " returning id",
                        {admission.identity->userId()}};
  // The global condition has no $2, and PostgreSQL rejects a statement given more parameters than
  // it uses.
  if (scope != "global") statement.parameters.push_back(sessionId);
  PgResult ended = co_await transaction.queryAndCommit(std::move(statement));
  std::vector<std::string> endedIds;
  for (int row = 0; row < ended.rows(); ++row) endedIds.emplace_back(ended.text(row, 0));
  // Uses the ids the delete returned, after it was committed, so live sessions are told only of
  // sessions that are really gone.
  liveSessions.ended(endedIds);
  co_return HttpResponse::empty(204);
}

asio::awaitable<HttpResponse> AuthApi::currentUser(const HttpRequest& request) {
  // The current user is what a client asks to learn whether its session still holds.
  Admission admission = co_await gatekeeper.admit(request, Freshness::Now);
  refuseUnlessSignedIn(admission);
  auto transaction = co_await Transaction::beginAsService(pool);
  // Sessions::user also refuses banned users, so a suspended account gets an error here even with
  // a session that still exists.
  nlohmann::json user = co_await Sessions::user(transaction, admission.identity->userId());
  co_await transaction.commit();
  co_return HttpResponse::json(200, user);
}

}  // namespace quorvel::server
