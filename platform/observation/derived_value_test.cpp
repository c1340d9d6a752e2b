#include "platform/observation/derived_value.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

TEST(DerivedValueTest, ComputesAgainOnlyAfterWhatItReadChanges) {
  Observed<int> classes{3};
  Observed<std::string> name{std::string("Ada")};
  Observed<int> unrelated{0};
  int computations = 0;
  DerivedValue<std::string> key([&] {
    ++computations;
    return name.get() + ":" + std::to_string(classes.get());
  });

  EXPECT_EQ(key.get(), "Ada:3");
  EXPECT_EQ(key.get(), "Ada:3");
  unrelated.set(1);
  EXPECT_EQ(key.get(), "Ada:3");
  EXPECT_EQ(computations, 1);

  classes.set(4);
  EXPECT_EQ(key.get(), "Ada:4");
  name.set("Grace");
  EXPECT_EQ(key.get(), "Grace:4");
  EXPECT_EQ(computations, 3);
}

TEST(DerivedValueTest, AReaderFollowsWhatTheComputationReadEvenWhenItWasKept) {
  Observed<int> classes{3};
  DerivedValue<int> doubled([&] { return classes.get() * 2; });
  doubled.get();

  // A later render reads the kept value: it must still be told when the classes change.
  TrackingScope render;
  EXPECT_EQ(doubled.get(), 6);
  render.end();
  int redraws = 0;
  const std::vector<Subscription> watching = render.watch([&] { ++redraws; });
  classes.set(5);
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(doubled.get(), 10);
}

TEST(DerivedValueTest, AnObserverToldBeforeItReadsTheNewValue) {
  Observed<int> classes{3};
  DerivedValue<int> doubled([&] { return classes.get() * 2; });
  int seen = 0;
  // Subscribed before the value was ever computed, so told of the change first.
  const Subscription early = classes.observe([&] { seen = doubled.get(); });
  doubled.get();
  classes.set(4);
  EXPECT_EQ(seen, 8);
}

}  // namespace
}  // namespace quorvel
