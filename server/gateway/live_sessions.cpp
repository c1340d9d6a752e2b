#include "server/gateway/live_sessions.h"

#include "server/gateway/transaction.h"

#include <algorithm>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

// The session ids this service mints; anything else names no session.
bool uuidText(const std::string& text) {
  if (text.size() != 36) return false;
  for (size_t at = 0; at < text.size(); ++at) {
    bool hyphen = at == 8 || at == 13 || at == 18 || at == 23;
    if (hyphen != (text[at] == '-') || (!hyphen && !std::isxdigit(static_cast<unsigned char>(text[at])))) return false;
  }
  return true;
}

}  // namespace

asio::awaitable<bool> LiveSessions::exists(std::string sessionId, Freshness freshness) {
  if (!uuidText(sessionId)) co_return false;
  auto now = Clock::now();
  forgetOldAnswers(now);
  if (auto known = answers.find(sessionId);
      freshness == Freshness::Cached && known != answers.end() && now - known->second.checkedAt < cacheLifetime)
    co_return known->second.exists;
  auto transaction = co_await Transaction::beginAsService(pool);
  PgResult found =
      co_await transaction.queryAndCommit({"select exists (select from auth.sessions where id = $1::uuid)", sessionId});
  bool live = found.text(0, 0) == "t";
  answers[sessionId] = Answer{live, Clock::now()};
  co_return live;
}

void LiveSessions::ended(const std::vector<std::string>& sessionIds) {
  for (const std::string& sessionId : sessionIds) answers[sessionId] = Answer{false, Clock::now()};
}

void LiveSessions::forgetOldAnswers(Clock::time_point now) {
  // Once per lifetime, so the sweep costs little per request.
  if (now - lastSweep < cacheLifetime) return;
  lastSweep = now;
  std::erase_if(answers, [&](const auto& entry) { return now - entry.second.checkedAt >= cacheLifetime; });
}

}  // namespace quorvel::server
