/*
 * Checks which menu entries run their action when chosen by index, and that an action may swap out
 * the menu it was chosen from. Each test takes an item from the shared StatusBar and removes it at
 * the end, so it does not stay behind for the next test.
 */
#include "platform/appkit/status_bar.h"

#include <gtest/gtest.h>

namespace quorvel::appkit {
namespace {

TEST(StatusBarTest, ChoosingRunsTheItemsActionOnlyForAnEnabledItemWithOne) {
  std::shared_ptr<StatusItem> item = StatusBar::system().statusItem();
  std::vector<std::string> chosen;
  const auto record = [&chosen](const MenuItem& entry) { chosen.push_back(entry.title); };
  item->setMenu({.items = {MenuItem::separator(),
                           {.title = "Header", .isEnabled = false, .action = record},
                           {.title = "No action"},
                           {.title = "Today", .action = record}}});
  EXPECT_FALSE(item->choose(0));
  EXPECT_FALSE(item->choose(1));
  EXPECT_FALSE(item->choose(2));
  EXPECT_TRUE(item->choose(3));
  // Four entries make 0 to 3 the valid indexes, so 4 is one past the end.
  EXPECT_FALSE(item->choose(4));
  EXPECT_EQ(chosen, (std::vector<std::string>{"Today"}));
  StatusBar::system().removeStatusItem(item);
}

TEST(StatusBarTest, AnActionThatReplacesTheMenuFinishesOnTheItemItChose) {
  std::shared_ptr<StatusItem> item = StatusBar::system().statusItem();
  std::string chosenTitle;
  item->setMenu({.items = {{.title = "Rebuild", .action = [&](const MenuItem& entry) {
                              // The entry must stay readable after its own menu is replaced, so
                              // the title is read after setMenu.
                              item->setMenu({});
                              chosenTitle = entry.title;
                            }}}});
  EXPECT_TRUE(item->choose(0));
  EXPECT_EQ(chosenTitle, "Rebuild");
  EXPECT_TRUE(item->menu()->items.empty());
  StatusBar::system().removeStatusItem(item);
}

}  // namespace
}  // namespace quorvel::appkit
