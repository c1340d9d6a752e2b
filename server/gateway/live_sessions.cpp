/*
 * Answers whether sessions still exist, from a sharded cache first and from auth.sessions when the
 * cache has no fresh answer. Both lookups drop ids that are not UUID text, sweep stale answers
 * when a sweep is due, and store what the database said through remember. Sessions ended by this
 * gateway enter the same cache as negative answers, and remember keeps a slower query from
 * overwriting them with a positive one.
 */
#include "server/gateway/live_sessions.h"

#include "server/gateway/transaction.h"

#include <algorithm>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

// The session ids this service mints; anything else names no session.
bool uuidText(const std::string& text) {
  // 32 hex digits and 4 hyphens. Text that passes can be cast to uuid in the queries below without
  // failing them.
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
  // Freshness::Now skips only the reading of the cache; the answer it fetches is still remembered
  // for later cached calls.
  if (freshness == Freshness::Cached)
    if (std::optional<bool> known = cached(sessionId, now)) co_return *known;
  auto transaction = co_await Transaction::beginAsService(pool);
  PgResult found =
      co_await transaction.queryAndCommit({"select exists (select from auth.sessions where id = $1::uuid)", sessionId});
  bool live = found.text(0, 0) == "t";
  // The clock is read again because the query may have taken a while since `now`.
  remember(sessionId, Answer{.exists = live, .checkedAt = Clock::now()});
  co_return live;
}

asio::awaitable<std::unordered_set<std::string>> LiveSessions::live(std::vector<std::string> sessionIds) {
  auto now = Clock::now();
  forgetOldAnswers(now);
  // Without duplicates each id is looked up once and asked for at most once.
  std::sort(sessionIds.begin(), sessionIds.end());
  sessionIds.erase(std::unique(sessionIds.begin(), sessionIds.end()), sessionIds.end());
  std::unordered_set<std::string> found;
  nlohmann::json unknown = nlohmann::json::array();
  for (std::string& sessionId : sessionIds) {
    if (!uuidText(sessionId)) continue;
    std::optional<bool> known = cached(sessionId, now);
    if (!known) unknown.push_back(sessionId);
    else if (*known) found.insert(std::move(sessionId));
  }
  if (unknown.empty()) co_return found;
  auto transaction = co_await Transaction::beginAsService(pool);
  PgResult rows =
      co_await transaction.queryAndCommit({"select coalesce(json_agg(id), '[]')::text from auth.sessions "
                                           "where id in (select value::uuid from json_array_elements_text($1::json))",
                                           unknown.dump()});
  std::unordered_set<std::string> existing =
      nlohmann::json::parse(rows.text(0, 0)).get<std::unordered_set<std::string>>();
  auto checkedAt = Clock::now();
  for (const auto& sessionId : unknown) {
    std::string id = sessionId.get<std::string>(), lower = id;
    // PostgreSQL prints a uuid in lower case, but the caller may have written it otherwise. The
    // comparison uses the lower-case form, while the cache and the result keep the caller's
    // spelling.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool exists = existing.contains(lower);
    remember(id, Answer{.exists = exists, .checkedAt = checkedAt});
    if (exists) found.insert(std::move(id));
  }
  co_return found;
}

std::optional<bool> LiveSessions::cached(const std::string& sessionId, Clock::time_point now) {
  return answers.with(sessionId, [&](Answers& shard) -> std::optional<bool> {
    auto known = shard.find(sessionId);
    if (known == shard.end() || now - known->second.checkedAt >= cacheLifetime) return std::nullopt;
    return known->second.exists;
  });
}

// An ended session never comes back, and a check that began before it ended may answer after:
// that answer must not bring it back.
void LiveSessions::remember(const std::string& sessionId, Answer answer) {
  answers.with(sessionId, [&](Answers& shard) {
    auto [known, added] = shard.try_emplace(sessionId, answer);
    // Only a kept "false" met by a new "true" is left alone. False over false is stored again and
    // so renews its time.
    if (!added && (known->second.exists || !answer.exists)) known->second = answer;
  });
}

void LiveSessions::ended(const std::vector<std::string>& sessionIds) {
  for (const std::string& sessionId : sessionIds)
    remember(sessionId, Answer{.exists = false, .checkedAt = Clock::now()});
  // Runs after this cache holds the ended sessions, and outside the shard locks.
  if (follower) follower(sessionIds);
}

void LiveSessions::whenEnded(std::function<void(const std::vector<std::string>&)> newFollower) {
  follower = std::move(newFollower);
}

void LiveSessions::forgetOldAnswers(Clock::time_point now) {
  // Once per lifetime, so the sweep costs little per request.
  if (!sweeps.due(now)) return;
  answers.forEach([&](Answers& shard) {
    // Uses the same bound as cached, so the sweep drops only answers that would no longer be
    // given.
    std::erase_if(shard, [&](const auto& entry) { return now - entry.second.checkedAt >= cacheLifetime; });
  });
}

}  // namespace quorvel::server
