// The engine shelf lends an idle engine of the asked languages before starting one, and
// keeps no more than it may once they are given back, dropping the least recently used.
#include "server/reader/engine_shelf.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel::server::reader {
namespace {

// Counts what the shelf starts and drops.
struct Counts {
  int started = 0;
  int dropped = 0;
};

struct CountedEngine {
  CountedEngine(std::string languages, int serial, Counts& counts)
      : languages(std::move(languages)), serial(serial), counts(counts) {}
  ~CountedEngine() { ++counts.dropped; }
  std::string languages;
  int serial;
  Counts& counts;
};

EngineShelf<CountedEngine> shelfOf(Counts& counts, std::size_t kept) {
  return EngineShelf<CountedEngine>(
      [&counts](const std::string& languages) {
        if (languages == "none") throw std::runtime_error("no recognition data for none");
        ++counts.started;
        return std::make_unique<CountedEngine>(languages, counts.started, counts);
      },
      kept);
}

TEST(EngineShelf, AnEngineGivenBackIsLentAgainForItsOwnLanguagesOnly) {
  Counts counts;
  EngineShelf<CountedEngine> shelf = shelfOf(counts, 4);
  int first = 0;
  {
    auto engine = shelf.lend("fra+eng");
    first = engine->serial;
  }
  EXPECT_EQ(shelf.idleCount(), 1u);
  {
    auto engine = shelf.lend("fra+eng");
    EXPECT_EQ(engine->serial, first) << "the idle engine of the same languages is lent, none started";
    EXPECT_EQ(shelf.idleCount(), 0u);
    auto other = shelf.lend("deu+eng");
    EXPECT_EQ(other->languages, "deu+eng");
  }
  EXPECT_EQ(counts.started, 2);
  EXPECT_EQ(shelf.idleCount(), 2u);
}

TEST(EngineShelf, EnginesLentAtOnceAreApartAndAllKeptWithinTheLimit) {
  Counts counts;
  EngineShelf<CountedEngine> shelf = shelfOf(counts, 4);
  {
    std::vector<EngineShelf<CountedEngine>::Lent> lent;
    for (int at = 0; at < 3; ++at) lent.push_back(shelf.lend("eng"));
    EXPECT_NE(lent[0]->serial, lent[1]->serial);
    EXPECT_NE(lent[1]->serial, lent[2]->serial);
  }
  EXPECT_EQ(shelf.idleCount(), 3u);
  std::vector<EngineShelf<CountedEngine>::Lent> again;
  for (int at = 0; at < 3; ++at) again.push_back(shelf.lend("eng"));
  EXPECT_EQ(counts.started, 3) << "the three kept engines are lent again";
  EXPECT_EQ(counts.dropped, 0);
}

TEST(EngineShelf, BeyondTheLimitTheLeastRecentlyUsedIsDropped) {
  Counts counts;
  EngineShelf<CountedEngine> shelf = shelfOf(counts, 2);
  for (const char* languages : {"cat+eng", "ita+eng", "eng"}) shelf.lend(languages);
  EXPECT_EQ(shelf.idleCount(), 2u);
  EXPECT_EQ(counts.dropped, 1);
  // "eng" and "ita+eng" stayed; "cat+eng", used longest ago, went.
  shelf.lend("ita+eng");
  shelf.lend("eng");
  EXPECT_EQ(counts.started, 3);
  shelf.lend("cat+eng");
  EXPECT_EQ(counts.started, 4);
  // "cat+eng" is now the most recently used, and "ita+eng" the one that went.
  EXPECT_EQ(counts.dropped, 2);
  shelf.lend("eng");
  shelf.lend("cat+eng");
  EXPECT_EQ(counts.started, 4);
}

TEST(EngineShelf, AFailedStartLeavesTheShelfAsItWas) {
  Counts counts;
  EngineShelf<CountedEngine> shelf = shelfOf(counts, 2);
  shelf.lend("eng");
  EXPECT_THROW(shelf.lend("none"), std::runtime_error);
  EXPECT_EQ(shelf.idleCount(), 1u);
  auto engine = shelf.lend("eng");
  EXPECT_EQ(engine->serial, 1);
}

}  // namespace
}  // namespace quorvel::server::reader
