/*
 * Checks the registry's order, lookup and rejection of duplicates, and then the facts recorded for
 * the widget families. The expected family values are written out again here, so a change to the
 * table in the code must be repeated in the test to pass.
 */
#include "platform/widgetkit/widget_registry.h"

#include <gtest/gtest.h>

#include "platform/widgetkit/widget_family.h"

namespace quorvel {
namespace {

TEST(WidgetRegistryTest, KindsKeepTheirOrderAndAKindIsRegisteredOnce) {
  WidgetRegistry registry;
  registry.registerWidget(
      {.kind = "Quorvel.Now", .displayName = "Now", .supportedFamilies = {WidgetFamily::systemSmall}});
  registry.registerWidget(
      {.kind = "Quorvel.Today", .displayName = "Day", .supportedFamilies = {WidgetFamily::systemLarge}});
  registry.registerControl(
      {.kind = "Quorvel.Control.MyCode", .displayName = "My QR code", .description = "Show your code."});
  ASSERT_EQ(registry.widgets().size(), 2u);
  EXPECT_EQ(registry.widgets()[1].displayName, "Day");
  // Compares addresses: the lookup returns the stored element itself, not a copy.
  EXPECT_EQ(registry.widget("Quorvel.Today"), &registry.widgets()[1]);
  // The kind is registered, but as a control, so the widget lookup does not find it.
  EXPECT_EQ(registry.widget("Quorvel.Control.MyCode"), nullptr);
  EXPECT_EQ(registry.control("Quorvel.Control.MyCode")->displayName, "My QR code");
  // The kind alone decides; a different display name does not make it a new widget.
  EXPECT_THROW(registry.registerWidget({.kind = "Quorvel.Now", .displayName = "Again"}), DuplicateWidgetKind);
  // A control clashes with a widget of the same kind, although the two are kept in separate lists.
  EXPECT_THROW(registry.registerControl({.kind = "Quorvel.Today", .displayName = "Day"}), DuplicateWidgetKind);
}

TEST(WidgetFamilyTest, NamesAndSizesOfEveryFamily) {
  struct Case {
    WidgetFamily family;
    const char* name;
    Size size;
    bool accessory;
  };
  const Case cases[] = {
      {WidgetFamily::systemSmall, "systemSmall", {170, 170}, false},
      {WidgetFamily::systemMedium, "systemMedium", {364, 170}, false},
      {WidgetFamily::systemLarge, "systemLarge", {364, 382}, false},
      {WidgetFamily::accessoryCircular, "accessoryCircular", {76, 76}, true},
      {WidgetFamily::accessoryRectangular, "accessoryRectangular", {172, 76}, true},
      {WidgetFamily::accessoryInline, "accessoryInline", {257, 26}, true},
  };
  // Equal counts make sure that a family added to the code cannot go without a case here.
  ASSERT_EQ(allWidgetFamilies().size(), std::size(cases));
  for (const Case& entry : cases) {
    EXPECT_EQ(familyName(entry.family), entry.name);
    // Name and family must lead back to each other, since stored records are written with one
    // lookup and read with the other.
    EXPECT_EQ(familyNamed(entry.name), entry.family);
    EXPECT_EQ(familySize(entry.family), entry.size) << entry.name;
    EXPECT_EQ(isAccessoryFamily(entry.family), entry.accessory) << entry.name;
  }
  EXPECT_EQ(familyNamed("systemExtraLarge"), std::nullopt);
}

}  // namespace
}  // namespace quorvel
