// Reading PostgreSQL's snapshots, and which transactions one shows.

#include "server/gateway/pg_snapshot.h"

#include <gtest/gtest.h>

namespace quorvel::server {
namespace {

TEST(PgSnapshot, ShowsTheTransactionsThatHadEndedWhenItWasTaken) {
  struct Case {
    const char* snapshot;
    uint64_t transaction;
    bool shown;
  };
  for (const Case& check : std::vector<Case>{
           {"100:104:101,103", 99, true},     // before every one still running
           {"100:104:101,103", 100, true},    // the oldest running one had ended since
           {"100:104:101,103", 101, false},   // still running
           {"100:104:101,103", 102, true},    // ended between running ones
           {"100:104:101,103", 103, false},   // still running
           {"100:104:101,103", 104, false},   // not begun yet
           {"100:104:101,103", 5000, false},  // long after
           {"731:731:", 730, true},           // nothing running
           {"731:731:", 731, false},
       }) {
    auto snapshot = PgSnapshot::parse(check.snapshot);
    ASSERT_TRUE(snapshot) << check.snapshot;
    EXPECT_EQ(snapshot->shows(check.transaction), check.shown) << check.snapshot << " " << check.transaction;
  }
}

TEST(PgSnapshot, RefusesWhatIsNoSnapshot) {
  for (const char* text : {"", "100", "100:104", "104:100:", "100:104:99", "100:104:104", "100:104:101,",
                           "100:104:101;102", "a:b:", "100:104:101,x", "-1:104:"})
    EXPECT_FALSE(PgSnapshot::parse(text)) << text;
  EXPECT_TRUE(PgSnapshot::parse("18446744073709551614:18446744073709551615:"));
}

}  // namespace
}  // namespace quorvel::server
