/*
 * Checks the menu store's day query, date list and change notifications, and the lookup of kinds
 * by text. Dishes come from one helper, whose name argument tells apart dishes that otherwise
 * agree.
 */
#include "stores/menu_store.h"

#include <gtest/gtest.h>

#include "platform/container/testing/temporary_container.h"
#include "platform/observation/testing/notification_counter.h"

namespace quorvel {
namespace {

using Kind = MenuDish::Kind;

MenuDish dish(std::string date, Kind kind, int position, std::string name = "x") {
  return MenuDish{std::move(date), kind, position, std::move(name), std::nullopt};
}

TEST(MenuStoreTest, ADaysDishesComeInKindOrderThenByPosition) {
  MenuStore menu;
  // Handed over out of order, with two main dishes at position 1: the tie must come out as stored,
  // "first" before "second".
  menu.setDishes({dish("2025-03-11", Kind::main, 2), dish("2025-03-11", Kind::soup, 1),
                  dish("2025-03-10", Kind::soup, 1), dish("2025-03-11", Kind::main, 1, "first"),
                  dish("2025-03-11", Kind::nomad, 1), dish("2025-03-11", Kind::vegetarian, 1),
                  dish("2025-03-11", Kind::main, 1, "second")});
  std::vector<std::string> order;
  for (const MenuDish& each : menu.dishesOn("2025-03-11")) order.push_back(each.id() + "/" + each.namePT);
  EXPECT_EQ(order,
            (std::vector<std::string>{"2025-03-11-soup-1/x", "2025-03-11-main-1/first", "2025-03-11-main-1/second",
                                      "2025-03-11-main-2/x", "2025-03-11-vegetarian-1/x", "2025-03-11-nomad-1/x"}));
  // Day keys are compared as text, so a month without its leading zero matches nothing.
  EXPECT_TRUE(menu.dishesOn("2025-3-11").empty());
  EXPECT_EQ(menu.availableDates(), (std::vector<std::string>{"2025-03-10", "2025-03-11"}));
  EXPECT_TRUE(MenuStore().availableDates().empty());
}

TEST(MenuStoreTest, EqualAssignmentsNotifyNobody) {
  MenuStore menu;
  menu.setDishes({dish("2025-03-11", Kind::soup, 1)});
  // Both values are read inside the block, so that a change to either one is counted.
  NotificationCounter counter([&] {
    menu.dishes();
    menu.loaded();
  });
  menu.setDishes({dish("2025-03-11", Kind::soup, 1)});
  // loaded starts as false, so this is an equal assignment as well.
  menu.setLoaded(false);
  EXPECT_EQ(counter.count, 0);
  menu.setLoaded(true);
  EXPECT_EQ(counter.count, 1);
}

TEST(MenuDishKindTest, KindsByExactRawText) {
  EXPECT_EQ(menuDishKind("vegetarian"), Kind::vegetarian);
  EXPECT_EQ(menuDishKind("Soup"), std::nullopt);
  EXPECT_EQ(menuDishKind("dessert"), std::nullopt);
}

}  // namespace
}  // namespace quorvel
