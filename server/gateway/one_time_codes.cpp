/*
 * Issues and redeems two kinds of one-time secret, six-digit email codes and random link tokens,
 * storing only their hashes in auth.one_time_tokens. Every method works in the caller's
 * transaction and leaves the commit to it. Redeeming a code first passes secondsLocked, which
 * holds a row lock for that user and purpose, and ends in countWrongGuess or forgetWrongGuesses.
 * The caller must therefore commit after a wrong guess too, or the count is lost.
 */
#include "server/gateway/one_time_codes.h"

#include "server/gateway/crypto.h"

namespace quorvel::server {

namespace asio = boost::asio;

// Six digits allow only a million codes, so a plain hash could be undone by trying them all; the
// keyed one cannot without the secret. Including the user id gives equal codes of two users
// different hashes.
std::string OneTimeCodes::codeHash(const std::string& userId, const std::string& code) const {
  return hmacSha256Hex(secret, userId + ":" + code);
}

asio::awaitable<std::string> OneTimeCodes::issueCode(Transaction& transaction, const std::string& userId) const {
  std::string code = randomDigits(6);
  // A new code replaces the user's earlier ones, so only the latest can be redeemed.
  co_await transaction.query({"delete from auth.one_time_tokens where user_id = $1 and kind = 'email'", userId});
  co_await transaction.query(
      {"insert into auth.one_time_tokens (user_id, kind, token_hash, expires_at) "
       "values ($1, 'email', $2, now() + make_interval(secs => $3::int))",
       userId, codeHash(userId, code), std::to_string(lifetime.count())});
  co_return code;
}

asio::awaitable<std::optional<long>> OneTimeCodes::secondsSinceLastCode(Transaction& transaction,
                                                                        const std::string& userId) const {
  PgResult result = co_await transaction.query(
      {"select floor(extract(epoch from now() - max(created_at)))::bigint from auth.one_time_tokens "
       "where user_id = $1 and kind = 'email'",
       userId});
  // max over no rows still returns one row, holding null. That happens before the first code and
  // also after a redeemed one, whose row is deleted.
  if (result.isNull(0, 0)) co_return std::nullopt;
  co_return std::stol(std::string(result.text(0, 0)));
}

namespace {

const char* purposeName(CodePurpose purpose) { return purpose == CodePurpose::SignIn ? "sign_in" : "school"; }

// The lock after the latest wrong guess: none within the free guesses, then a
// minute doubling with each guess up to an hour. A day without wrong guesses forgets them.
constexpr const char* lockQuery = R"sql(
select coalesce((select greatest(0, ceil(extract(epoch from
         g.last_failure_at + make_interval(secs => least(3600, 60 * power(2, least(g.failures - $3::int, 6))))
         - now())))::bigint
    from private.failed_code_guesses g
   where g.user_id = $1::uuid and g.purpose = $2 and g.failures >= $3::int
     and g.last_failure_at > now() - interval '1 day'), 0)
)sql";

}  // namespace

asio::awaitable<long> OneTimeCodes::secondsLocked(Transaction& transaction, const std::string& userId,
                                                  CodePurpose purpose) const {
  // Makes sure there is a row for the next statement to lock; without one, parallel first guesses
  // would not wait for each other.
  co_await transaction.query(
      {"insert into private.failed_code_guesses (user_id, purpose) values ($1::uuid, $2) "
       "on conflict do nothing",
       userId, purposeName(purpose)});
  co_await transaction.query(
      {"select 1 from private.failed_code_guesses where user_id = $1::uuid and purpose = $2 "
       "for update",
       userId, purposeName(purpose)});
  // Runs after the lock is held, so it sees the count left by the guess before. Reaching
  // freeGuesses failures locks for 60 seconds, three more for 480, and six more would give 3840,
  // which is cut to 3600.
  PgResult locked = co_await transaction.query({lockQuery, userId, purposeName(purpose), std::to_string(freeGuesses)});
  co_return std::stol(std::string(locked.text(0, 0)));
}

asio::awaitable<void> OneTimeCodes::countWrongGuess(Transaction& transaction, const std::string& userId,
                                                    CodePurpose purpose) const {
  // Only updates, so it relies on the row secondsLocked created. A last_failure_at of null or
  // older than a day restarts the count at 1.
  co_await transaction.query(
      {"update private.failed_code_guesses set last_failure_at = now(), "
       "failures = case when last_failure_at > now() - interval '1 day' then failures + 1 else 1 end "
       "where user_id = $1::uuid and purpose = $2",
       userId, purposeName(purpose)});
}

asio::awaitable<void> OneTimeCodes::forgetWrongGuesses(Transaction& transaction, const std::string& userId,
                                                       CodePurpose purpose) const {
  co_await transaction.query({"delete from private.failed_code_guesses where user_id = $1::uuid and purpose = $2",
                              userId, purposeName(purpose)});
}

asio::awaitable<CodeGuess> OneTimeCodes::redeemCode(Transaction& transaction, const std::string& userId,
                                                    const std::string& code) const {
  // During a lock even the right code is refused, and the attempt is not counted.
  if (long wait = co_await secondsLocked(transaction, userId, CodePurpose::SignIn))
    co_return CodeGuess{CodeGuess::Outcome::Locked, wait};
  PgResult pending =
      co_await transaction.query({"select id, token_hash, expires_at > now() from auth.one_time_tokens "
                                  "where user_id = $1 and kind = 'email' order by created_at desc limit 1 for update",
                                  userId});
  // The row count is tested first because the other two read row 0. A missing or expired code
  // counts as a wrong guess.
  bool right =
      pending.rows() > 0 && pending.text(0, 2) == "t" && constantTimeEquals(codeHash(userId, code), pending.text(0, 1));
  if (!right) {
    co_await countWrongGuess(transaction, userId, CodePurpose::SignIn);
    co_return CodeGuess{};
  }
  // Deleting the row makes the code work once; a wrong guess leaves it in place.
  co_await transaction.query({"delete from auth.one_time_tokens where id = $1", std::string(pending.text(0, 0))});
  co_await forgetWrongGuesses(transaction, userId, CodePurpose::SignIn);
  co_return CodeGuess{CodeGuess::Outcome::Right};
}

asio::awaitable<std::string> OneTimeCodes::issueTokenHash(Transaction& transaction, const std::string& userId) const {
  // The token is long and random, so an unkeyed hash is enough, and it can be looked up without
  // knowing the user. Earlier link tokens stay valid.
  std::string token = randomHex(32);
  co_await transaction.query(
      {"insert into auth.one_time_tokens (user_id, kind, token_hash, expires_at) "
       "values ($1, 'magiclink', $2, now() + make_interval(secs => $3::int))",
       userId, sha256Hex(token), std::to_string(lifetime.count())});
  co_return token;
}

asio::awaitable<std::optional<std::string>> OneTimeCodes::redeemTokenHash(Transaction& transaction,
                                                                          const std::string& tokenHash) const {
  // Despite its name, tokenHash is the token issueTokenHash returned and is hashed here. Finding
  // and deleting in one statement means two parallel requests cannot both redeem it; an expired
  // token is deleted as well but yields nothing.
  PgResult result = co_await transaction.query(
      {"delete from auth.one_time_tokens where kind = 'magiclink' and token_hash = $1 returning user_id, "
       "expires_at > now()",
       sha256Hex(tokenHash)});
  if (result.rows() == 0 || result.text(0, 1) != "t") co_return std::nullopt;
  co_return std::string(result.text(0, 0));
}

}  // namespace quorvel::server
