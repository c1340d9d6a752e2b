/*
 * Checks the compiled-in kit tables against each other: listing order, lookups by id and by title,
 * and the match between each card and its panel. The tests only read the constant tables, so they
 * do not depend on the order they run in. Adding, removing or renaming a card means updating the
 * id lists and counts spelled out here.
 */
#include "screens/20-kit-menu-feed/kit_catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace quorvel {
namespace {

// Reduces cards to their ids, so that a failed comparison prints a short list that also shows the
// order.
std::vector<std::string> idsOf(const std::vector<KitCard>& cards) {
  std::vector<std::string> ids;
  for (const KitCard& card : cards) ids.push_back(card.id);
  return ids;
}

TEST(KitCatalogueTest, TheMoneyFromAbroadCardIsListedOnlyForStudentsFromOutsideTheEurozone) {
  EXPECT_EQ(idsOf(KitCard::visible(false)), (std::vector<std::string>{"airalo", "local-mobile", "navegante", "revolut",
                                                                      "pt-bank", "nif", "housing", "omio"}));
  const std::vector<std::string> all = idsOf(KitCard::visible(true));
  ASSERT_EQ(all.size(), 9u);
  // Sits between pt-bank at 4 and nif at 6; the eight ids above are the same list with this entry
  // taken out.
  EXPECT_EQ(all[5], "wise");
  EXPECT_EQ(KitCard::visible(true), KitCard::all());
}

TEST(KitCatalogueTest, PanelsAreFoundByTheirExactIdAcrossSections) {
  struct Case {
    std::string id;
    std::optional<std::string> name;
  };
  // The last three rows must find nothing: another letter case, an empty id, and the id of a
  // section instead of a panel.
  for (const Case& row : std::vector<Case>{{"wise", "Wise"},
                                           {"omio", "Omio"},
                                           {"housing", "Housing red flags"},
                                           {"Wise", std::nullopt},
                                           {"", std::nullopt},
                                           {"transport", std::nullopt}}) {
    const std::optional<KitPanel> panel = KitSection::panel(row.id);
    EXPECT_EQ(panel ? std::optional(panel->name) : std::nullopt, row.name) << row.id;
  }
  std::vector<std::string> order;
  for (const KitSection& section : KitSection::all())
    for (const KitPanel& panel : section.panels) order.push_back(panel.id);
  // Section order, not card order: omio follows navegante here but comes last among the cards.
  EXPECT_EQ(order, (std::vector<std::string>{"airalo", "local-mobile", "navegante", "omio", "revolut", "pt-bank",
                                             "wise", "nif", "housing"}));
}

TEST(KitCatalogueTest, CategoriesAreBuiltFromTheirExactTitlesOnly) {
  EXPECT_EQ(kitCategory("Money from abroad"), KitCategory::abroad);
  EXPECT_EQ(kitCategory("Getting around"), KitCategory::gettingAround);
  EXPECT_EQ(kitCategory("abroad"), std::nullopt);
  EXPECT_EQ(kitCategory("money from abroad"), std::nullopt);
  ASSERT_EQ(allKitCategories().size(), 5u);
  // Each title has to lead back to its own category, which would also fail if two categories
  // shared a title.
  for (KitCategory category : allKitCategories()) EXPECT_EQ(kitCategory(rawValue(category)), category);
}

TEST(KitCatalogueTest, EveryCardHasItsOwnPanelOfTheMatchingKindAndSection) {
  // Written out by hand because section ids are not derived from the category names, as
  // "transport" shows.
  const std::map<KitCategory, std::string> sectionOf{{KitCategory::connectivity, "connectivity"},
                                                     {KitCategory::gettingAround, "transport"},
                                                     {KitCategory::banking, "banking"},
                                                     {KitCategory::abroad, "abroad"},
                                                     {KitCategory::settled, "settled"}};
  std::set<std::string> ids;
  for (const KitCard& card : KitCard::all()) {
    // insert() reports false for an id already in the set, so a duplicate card id fails here.
    EXPECT_TRUE(ids.insert(card.id).second) << card.id;
    std::string image = "kit_" + card.id;
    // For example, "kit_local-mobile" becomes "kit_local_mobile".
    std::replace(image.begin(), image.end(), '-', '_');
    EXPECT_EQ(card.image, image);
    const std::optional<KitPanel> panel = KitSection::panel(card.id);
    // An ASSERT, because the lines below dereference the panel.
    ASSERT_TRUE(panel) << card.id;
    EXPECT_EQ(panel->kind == KitPanel::Kind::partner, card.partner.has_value()) << card.id;
    if (card.partner) {
      EXPECT_EQ(*card.partner, panel->name);
      EXPECT_EQ(panel->why.size(), 3u);
      EXPECT_TRUE(panel->steps.empty() && panel->link && !panel->official) << card.id;
    } else {
      EXPECT_TRUE(panel->why.empty() && !panel->link) << card.id;
      EXPECT_GE(panel->steps.size(), 3u);
      EXPECT_LE(panel->steps.size(), 4u);
    }
    // A panel does not record its section, so the section is found by searching for the one that
    // holds the id.
    const auto section = std::find_if(KitSection::all().begin(), KitSection::all().end(), [&](const KitSection& entry) {
      return std::any_of(entry.panels.begin(), entry.panels.end(),
                         [&](const KitPanel& held) { return held.id == card.id; });
    });
    ASSERT_NE(section, KitSection::all().end());
    EXPECT_EQ(section->id, sectionOf.at(card.category)) << card.id;
  }
  EXPECT_EQ(ids.size(), 9u);
}

TEST(KitCatalogueTest, CardsThatDifferOnlyInTheirCaptionDiffer) {
  KitCard changed = KitCard::all().front();
  changed.caption += "!";
  EXPECT_NE(changed, KitCard::all().front());
}

}  // namespace
}  // namespace quorvel
