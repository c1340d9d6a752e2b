#pragma once
// The scan functions' daily limits: readings per user and kind ("schedule",
// "event", "exams") and UTC day, counted in public.scan_usage.

#include "server/gateway/pg_pool.h"

#include <boost/asio/awaitable.hpp>

#include <optional>
#include <string>

namespace quorvel::server {

// Counts one reading; the readings left today after it, or none when the
// limit was already reached (nothing is counted then).
boost::asio::awaitable<std::optional<int>> reserveScan(PgPool& pool, const std::string& userId, const std::string& kind,
                                                       int dailyLimit);
// A reading that came to no result. It is given back while the day's failures
// of that kind are within the daily limit, so an honest retry costs nothing;
// beyond that it stays counted, so failures cannot be repeated without end.
boost::asio::awaitable<void> recordFailedScan(PgPool& pool, const std::string& userId, const std::string& kind,
                                              int dailyLimit);

}  // namespace quorvel::server
