/*
 * Limits events per key over a sliding window: each key keeps the times of its admitted events,
 * oldest first, and allow() drops the expired ones before counting the rest. callerKey() turns a
 * peer address into a text that can serve as such a key.
 */
#include "server/gateway/rate_limiter.h"

#include <boost/asio/ip/address.hpp>

namespace quorvel::server {

bool RateLimiter::allow(const std::string& key, Clock::time_point now) {
  forgetQuietKeys(now);
  return events.with(key, [&](Events& shard) {
    auto& times = shard[key];
    while (!times.empty() && times.front() <= now - window) times.pop_front();
    // A refused event is not recorded, so repeated attempts while over the limit do not prolong
    // the wait.
    if (times.size() >= limit) return false;
    times.push_back(now);
    return true;
  });
}

size_t RateLimiter::activeKeys() {
  size_t count = 0;
  events.forEach([&](const Events& shard) { count += shard.size(); });
  return count;
}

void RateLimiter::forgetQuietKeys(Clock::time_point now) {
  // Once per window, so the sweep costs little per event.
  if (!sweeps.due(now)) return;
  events.forEach([&](Events& shard) {
    // The last time is the latest one admitted; once it has left the window, the key has nothing
    // left to count.
    std::erase_if(shard,
                  [&](const auto& entry) { return entry.second.empty() || entry.second.back() <= now - window; });
  });
}

std::string callerKey(const std::string& peerAddress) {
  boost::system::error_code invalid;
  auto address = boost::asio::ip::make_address(peerAddress, invalid);
  // Text that is no IP address becomes its own key unchanged.
  if (invalid) return peerAddress;
  // An IPv4 caller seen through an IPv6 socket, ::ffff:a.b.c.d, gets the same key as a.b.c.d.
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6()).to_string();
  if (address.is_v4()) return address.to_string();
  auto bytes = address.to_v6().to_bytes();
  // Clears the last 8 of the 16 bytes, so all addresses of one /64 network share a key and
  // changing the lower half gains no new allowance.
  std::fill(bytes.begin() + 8, bytes.end(), 0);
  return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

}  // namespace quorvel::server
