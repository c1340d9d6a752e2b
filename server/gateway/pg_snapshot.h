#pragma once
// A PostgreSQL snapshot as `pg_current_snapshot()::text` writes it
// ("xmin:xmax:xip,xip,…"): which transactions had ended when it was taken, and
// so which changes a read under it shows.
//
//   auto snapshot = PgSnapshot::parse("100:104:101,103");
//   snapshot->shows(102);  // true: 102 had ended; 101, 103 and 104 on had not

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::server {

struct PgSnapshot {
  uint64_t xmin = 0;
  uint64_t xmax = 0;
  std::vector<uint64_t> inProgress;
  std::string text;

  // Nothing when the text is not a snapshot.
  static std::optional<PgSnapshot> parse(std::string_view text);
  // Whether the transaction had ended (committed or not) when the snapshot was taken.
  bool shows(uint64_t transaction) const;
};

}  // namespace quorvel::server
