/*
 * Reads a snapshot strictly from left to right: take() and skip() each cut what they matched off
 * the front of one shared view, and parse() succeeds only once that view is used up. shows()
 * relies on what parse() ensures: xmin is at most xmax, and inProgress is sorted and lies from
 * xmin up to, not including, xmax.
 */
#include "server/gateway/pg_snapshot.h"

#include <algorithm>
#include <charconv>

namespace quorvel::server {

namespace {

// The number at the front of `text`, which then starts after it.
std::optional<uint64_t> take(std::string_view& text) {
  uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // For an unsigned type from_chars accepts no sign or leading space, and reports a number beyond
  // 64 bits as an error.
  if (error != std::errc() || end == text.data()) return std::nullopt;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  return value;
}

bool skip(std::string_view& text, char separator) {
  if (text.empty() || text.front() != separator) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::optional<PgSnapshot> PgSnapshot::parse(std::string_view text) {
  PgSnapshot snapshot;
  snapshot.text = std::string(text);
  auto xmin = take(text);
  if (!xmin || !skip(text, ':')) return std::nullopt;
  auto xmax = take(text);
  if (!xmax || !skip(text, ':') || *xmin > *xmax) return std::nullopt;
  snapshot.xmin = *xmin;
  snapshot.xmax = *xmax;
  while (!text.empty()) {
    auto transaction = take(text);
    if (!transaction || *transaction < *xmin || *transaction >= *xmax) return std::nullopt;
    snapshot.inProgress.push_back(*transaction);
    // A comma promises another number: "101," leaves nothing after the skip and is refused.
    if (!text.empty() && (!skip(text, ',') || text.empty())) return std::nullopt;
  }
  // shows() looks transactions up by binary search, which needs this order.
  std::sort(snapshot.inProgress.begin(), snapshot.inProgress.end());
  return snapshot;
}

bool PgSnapshot::shows(uint64_t transaction) const {
  if (transaction < xmin) return true;
  if (transaction >= xmax) return false;
  return !std::binary_search(inProgress.begin(), inProgress.end(), transaction);
}

}  // namespace quorvel::server
