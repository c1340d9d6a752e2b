/*
 * Turns the API key and bearer token of a request into an Admission, which holds either an
 * identity or a refusal with its problem text. The two check methods decide without waiting. The
 * two admit methods run them first and suspend on the session lookup just for a signed-in
 * identity, since that is the one step that asks LiveSessions.
 */
#include "server/gateway/gatekeeper.h"

#include "server/gateway/crypto.h"

namespace quorvel::server {

bool Gatekeeper::knownApiKey(const std::string& key) const { return constantTimeEquals(key, publishableKey); }

bool Gatekeeper::knownApiKey(const HttpRequest& upgrade) const {
  auto key = upgrade.queryValue("apikey");
  // The query parameter wins: if it is present but wrong, the header is not tried.
  if (!key) key = upgrade.header("apikey");
  return key && knownApiKey(*key);
}

Admission Gatekeeper::checkToken(const std::string& token) const {
  Admission admission;
  // Compared before the codec sees it, so the key need not be a token the codec accepts.
  if (knownApiKey(token)) {
    admission.identity = Identity::anonymous();
    return admission;
  }
  TokenCheck check = codec.check(token, std::chrono::system_clock::now());
  // Expiry is reported ahead of the role and subject tests, so callers can tell it from a bad
  // token.
  if (check.outcome == TokenCheck::Outcome::Expired) {
    admission.refusal = Admission::Refusal::ExpiredToken;
    admission.problem = check.problem;
    return admission;
  }
  std::string role = check.claims.is_object() ? check.claims.value("role", "") : "";
  // Claims that are no object left the role empty and fail here. "anon" needs no subject, while
  // "authenticated" needs a string "sub".
  if (check.outcome != TokenCheck::Outcome::Valid || (role != "authenticated" && role != "anon") ||
      (role == "authenticated" && !check.claims.value("sub", nlohmann::json()).is_string())) {
    admission.refusal = Admission::Refusal::BadToken;
    admission.problem =
        check.outcome == TokenCheck::Outcome::Valid ? "invalid JWT: unknown role or subject" : check.problem;
    return admission;
  }
  admission.identity = Identity{role, check.claims};
  return admission;
}

boost::asio::awaitable<Admission> Gatekeeper::admitToken(std::string token, Freshness freshness) const {
  Admission admission = checkToken(token);
  if (!admission.identity || !admission.identity->signedIn()) co_return admission;
  co_return co_await sessionChecked(std::move(admission), freshness);
}

// The identity must be set, as both callers ensure, because it is dereferenced unchecked.
boost::asio::awaitable<Admission> Gatekeeper::sessionChecked(Admission admission, Freshness freshness) const {
  // A local, not a temporary: g++ 12 destroys the temporaries of a co_await expression twice.
  std::string sessionId = admission.identity->claims.value("session_id", nlohmann::json()).is_string()
                              ? admission.identity->claims["session_id"].get<std::string>()
                              : std::string();
  bool live = co_await sessions.exists(sessionId, freshness);
  if (live) co_return admission;
  // Callers test the identity, so it has to go along with setting the refusal.
  admission.identity.reset();
  admission.refusal = Admission::Refusal::SessionEnded;
  admission.problem = "Session from session_id claim in JWT does not exist";
  co_return admission;
}

Admission Gatekeeper::checkHeaders(const HttpRequest& request) const {
  Admission admission;
  auto key = request.header("apikey");
  if (!key || !knownApiKey(*key)) {
    admission.refusal = Admission::Refusal::NoApiKey;
    admission.problem = key ? "Invalid API key" : "No API key found in request";
    return admission;
  }
  auto authorization = request.header("authorization");
  if (!authorization) {
    admission.identity = Identity::anonymous();
    return admission;
  }
  const std::string prefix = "Bearer ";
  // The length test comes first: it keeps std::equal inside the header and refuses a bare "Bearer
  // ". The scheme's case is ignored, so "bearer abc" yields "abc".
  if (authorization->size() <= prefix.size() ||
      !std::equal(prefix.begin(), prefix.end(), authorization->begin(),
                  [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
    admission.refusal = Admission::Refusal::BadToken;
    admission.problem = "The Authorization header is not a bearer token";
    return admission;
  }
  return checkToken(authorization->substr(prefix.size()));
}

boost::asio::awaitable<Admission> Gatekeeper::admit(const HttpRequest& request, Freshness freshness) const {
  Admission admission = checkHeaders(request);
  if (!admission.identity || !admission.identity->signedIn()) co_return admission;
  co_return co_await sessionChecked(std::move(admission), freshness);
}

}  // namespace quorvel::server
