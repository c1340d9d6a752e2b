/*
 * Draws both buttons and checks two things on the resolved nodes: the deep link and the number of
 * accentable parts. The shortcut is tried three ways: with a bare entry, with each listed action
 * set directly, and with an action read from a config text.
 */
#include "widgets/lock/lock_launchers.h"

#include <gtest/gtest.h>

#include "intents/w_action.h"
#include "platform/ui/testing/view_tester.h"
#include "widgets/kit/kit_test_fixture.h"

namespace quorvel {
namespace {

class LockLaunchersTest : public WidgetKitTest {
protected:
  // The one deep link of a drawn widget, and how many of its parts are accentable.
  static std::pair<std::string, std::size_t> drawnLinkAndAccents(const std::function<View()>& view) {
    ViewTester tester = drawn(view);
    const auto linked = resolvedNodes(tester, [](const Node& node) { return !node.style.rare().widgetURL.empty(); });
    // Not an ASSERT, which cannot be used in a function that returns a value; the return below
    // therefore has to cope with an empty list.
    EXPECT_EQ(linked.size(), 1u);
    const auto accented =
        resolvedNodes(tester, [](const Node& node) { return node.style.rare().widgetAccentable == true; });
    return {linked.empty() ? "" : linked[0]->node->style.rare().widgetURL, accented.size()};
  }
};

TEST_F(LockLaunchersTest, TheCardLauncherOpensTheCardAndTheShortcutItsAction) {
  EXPECT_EQ(drawnLinkAndAccents([] { return CardLockWidgetView{}.body(); }),
            (std::pair<std::string, std::size_t>{"quorvel://card", 1}));
  EXPECT_EQ(drawnLinkAndAccents([] { return LockShortcutWidget({}, WidgetFamily::accessoryCircular); }).first,
            "quorvel://do/scan-event");
  // Walks the enum's own case list, so an action added there is checked without a change here.
  for (const EnumCase<WAction>& action : AppEnum<WAction>::cases) {
    const auto [link, accented] =
        drawnLinkAndAccents([value = action.value] { return LockShortcutView{.action = value}.body(); });
    EXPECT_EQ(link, "quorvel://" + std::string(route(action.value))) << action.rawValue;
    EXPECT_EQ(accented, 1u) << action.rawValue;
  }
  QuorConfigEntry chosen{.config = R"({"action":"myCode"})"};
  EXPECT_EQ(drawnLinkAndAccents([chosen] { return LockShortcutWidget(chosen, WidgetFamily::accessoryCircular); }).first,
            "quorvel://do/my-code");
}

}  // namespace
}  // namespace quorvel
