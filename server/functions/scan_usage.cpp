/*
 * Counts readings in one row per user, kind and UTC day: reserveScan takes a slot, and
 * recordFailedScan may hand it back from the current day's row.
 */
#include "server/functions/scan_usage.h"

#include "server/gateway/transaction.h"

namespace quorvel::server {

boost::asio::awaitable<std::optional<int>> reserveScan(PgPool& pool, const std::string& userId, const std::string& kind,
                                                       int dailyLimit) {
  // The insert below has no limit check of its own, so a limit of 0 would still let the day's
  // first reading through.
  if (dailyLimit <= 0) co_return std::nullopt;
  auto transaction = co_await Transaction::beginAsService(pool);
  PgResult counted = co_await transaction.queryAndCommit(
      {"insert into public.scan_usage as u (user_id, kind, day, used) "
       "values ($1::uuid, $2, (now() at time zone 'utc')::date, 1) "
       "on conflict (user_id, kind, day) do update set used = u.used + 1 where u.used < $3::integer "
       "returning u.used",
       userId, kind, std::to_string(dailyLimit)});
  if (counted.rows() == 0) co_return std::nullopt;
  co_return dailyLimit - std::stoi(std::string(counted.text(0, 0)));
}

boost::asio::awaitable<void> recordFailedScan(PgPool& pool, const std::string& userId, const std::string& kind,
                                              int dailyLimit) {
  auto transaction = co_await Transaction::beginAsService(pool);
  // Both tests read the values from before the update: with a limit of 3, failures one to three
  // are given back and the fourth stays counted.
  co_await transaction.queryAndCommit(
      {"update public.scan_usage set failed = failed + 1, "
       "  used = case when failed < $3::integer and used > 0 then used - 1 else used end "
       "where user_id = $1::uuid and kind = $2 and day = (now() at time zone 'utc')::date",
       userId, kind, std::to_string(dailyLimit)});
}

}  // namespace quorvel::server
