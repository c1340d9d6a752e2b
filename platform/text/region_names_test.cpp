/*
 * Checks that a region's name follows the display locale, so DE is Germany in English but Alemanha
 * in Portuguese, and that an unnamed code gives none.
 */
#include "platform/text/region_names.h"

#include <gtest/gtest.h>

namespace quorvel::text {
namespace {

TEST(RegionNamesTest, NamesRegionsInTheGivenLocaleAndNothingForUnknownCodes) {
  EXPECT_EQ(regionDisplayName("DE", "en"), "Germany");
  EXPECT_EQ(regionDisplayName("PT", "en"), "Portugal");
  EXPECT_EQ(regionDisplayName("XK", "en"), "Kosovo");
  EXPECT_EQ(regionDisplayName("DE", "pt"), "Alemanha");
  EXPECT_EQ(regionDisplayName("QQ", "en"), std::nullopt);
}

}  // namespace
}  // namespace quorvel::text
