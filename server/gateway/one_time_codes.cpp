#include "server/gateway/one_time_codes.h"

#include "server/gateway/crypto.h"

namespace quorvel::server {

namespace asio = boost::asio;

std::string OneTimeCodes::codeHash(const std::string& userId, const std::string& code) const
{
    return hmacSha256Hex(secret, userId + ":" + code);
}

asio::awaitable<std::string> OneTimeCodes::issueCode(Transaction& transaction, const std::string& userId) const
{
    std::string code = randomDigits(6);
    co_await transaction.query({"delete from auth.one_time_tokens where user_id = $1 and kind = 'email'", userId});
    co_await transaction.query(
        {"insert into auth.one_time_tokens (user_id, kind, token_hash, expires_at) "
         "values ($1, 'email', $2, now() + make_interval(secs => $3::int))", userId, codeHash(userId, code), std::to_string(lifetime.count())});
    co_return code;
}

asio::awaitable<std::optional<long>> OneTimeCodes::secondsSinceLastCode(Transaction& transaction,
                                                                        const std::string& userId) const
{
    PgResult result = co_await transaction.query(
        {"select floor(extract(epoch from now() - max(created_at)))::bigint from auth.one_time_tokens "
         "where user_id = $1 and kind = 'email'", userId});
    if (result.isNull(0, 0))
        co_return std::nullopt;
    co_return std::stol(std::string(result.text(0, 0)));
}

asio::awaitable<bool> OneTimeCodes::redeemCode(Transaction& transaction, const std::string& userId,
                                               const std::string& code) const
{
    PgResult pending = co_await transaction.query(
        {"select id, token_hash, expires_at > now(), attempts from auth.one_time_tokens "
         "where user_id = $1 and kind = 'email' order by created_at desc limit 1 for update", userId});
    if (pending.rows() == 0)
        co_return false;
    std::string id(pending.text(0, 0));
    bool fresh = pending.text(0, 2) == "t";
    int attempts = std::stoi(std::string(pending.text(0, 3)));
    if (!fresh || attempts >= allowedAttempts) {
        co_await transaction.query({"delete from auth.one_time_tokens where id = $1", id});
        co_return false;
    }
    if (!constantTimeEquals(codeHash(userId, code), pending.text(0, 1))) {
        co_await transaction.query({"update auth.one_time_tokens set attempts = attempts + 1 where id = $1", id});
        co_return false;
    }
    co_await transaction.query({"delete from auth.one_time_tokens where id = $1", id});
    co_return true;
}

asio::awaitable<std::string> OneTimeCodes::issueTokenHash(Transaction& transaction, const std::string& userId) const
{
    std::string token = randomHex(32);
    co_await transaction.query(
        {"insert into auth.one_time_tokens (user_id, kind, token_hash, expires_at) "
         "values ($1, 'magiclink', $2, now() + make_interval(secs => $3::int))", userId, sha256Hex(token), std::to_string(lifetime.count())});
    co_return token;
}

asio::awaitable<std::optional<std::string>> OneTimeCodes::redeemTokenHash(Transaction& transaction,
                                                                          const std::string& tokenHash) const
{
    PgResult result = co_await transaction.query(
        {"delete from auth.one_time_tokens where kind = 'magiclink' and token_hash = $1 returning user_id, "
         "expires_at > now()", sha256Hex(tokenHash)});
    if (result.rows() == 0 || result.text(0, 1) != "t")
        co_return std::nullopt;
    co_return std::string(result.text(0, 0));
}

} // namespace quorvel::server
