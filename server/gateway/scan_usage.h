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
boost::asio::awaitable<std::optional<int>> reserveScan(PgPool& pool, const std::string& userId,
                                                       const std::string& kind, int dailyLimit);
// Gives back a reading that did not come to a result.
boost::asio::awaitable<void> refundScan(PgPool& pool, const std::string& userId, const std::string& kind);

} // namespace quorvel::server
