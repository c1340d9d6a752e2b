/*
 * Checks which day, dishes and texts the cafeteria widget shows, mostly from a fixed Monday.
 * Dishes are dated by their distance from that Monday, put into a cache and joined by menuView()
 * with a time, the settings and a family. Some tests ask the view's methods directly; others draw
 * body() and look for texts, links or row identities. The offsets in the results count from the
 * entry's own day, which isn't the Monday in the weekend cases. The expected venue title and link
 * rely on the school slug that the build sets.
 */
#include "widgets/campus/menu_widget_view.h"

#include "model/day_key.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "widgets/kit/kit_test_fixture.h"

namespace quorvel {
namespace {

// Monday 10 March 2025 at the given time of day.
Date menuMonday(int hour, int minute = 0, int second = 0) {
  return *Calendar::current().date(2025, 3, 10, hour, minute, second);
}

// The day key `offset` days after that Monday.
std::string menuDay(int offset) {
  // Days are added from noon, so a clock change of an hour on the way can't push the result onto a
  // neighbouring date.
  return dayFormatter().format(Calendar::current().addingDays(offset, menuMonday(12)));
}

// Without a Portuguese name the dish gets its title twice, which is what makes the layouts leave
// out the second line. The title is copied rather than moved because the name may still read it.
WDish dish(std::string kind, int position, int offset, std::string title, std::string namePT = {}) {
  return {.kind = std::move(kind),
          .position = position,
          .title = title,
          .namePT = namePT.empty() ? title : std::move(namePT),
          .date = menuDay(offset)};
}

// The defaults are automatic day, all dishes and the medium family, so a test names only what it
// is about. The settings not listed here keep their own defaults.
MenuWidgetView menuView(WMenuCache menu, Date at, WMenuDay day = WMenuDay::automatic, WDishes dishes = WDishes::all,
                        WidgetFamily family = WidgetFamily::systemMedium) {
  MenuConfig config;
  config.day.value = day;
  config.dishes.value = dishes;
  return {.family = family,
          .entry = QuorEntry::at(at, std::make_shared<const QuorData>(QuorData{.menu = std::move(menu)})),
          .config = config};
}

// The default slug isn't the Fast Track one. Tests that want the venue title or the link pass
// another slug and name.
WMenuCache available(std::vector<WDish> dishes, std::string slug = "iscte", std::string name = "ISCTE") {
  return {.access = WMenuCache::Access::available,
          .schoolName = std::move(name),
          .schoolSlug = std::move(slug),
          .dishes = std::move(dishes)};
}

std::vector<std::string> titles(const std::vector<WDish>& dishes) {
  std::vector<std::string> shown;
  for (const WDish& each : dishes) shown.push_back(each.title);
  return shown;
}

class MenuWidgetViewTest : public WidgetKitTest {};

// The cases sit on both sides of each limit: a second before three and three itself, seven days on
// and eight. At 16:00 the reach is still seven days, since only the first searched day moves.
TEST_F(MenuWidgetViewTest, TheShownDayIsTodayBeforeThreeAndTheNextDayWithDishesAfter) {
  // Dishes today (Monday), tomorrow, and the next Monday; Saturday 15 March has only a soup.
  const std::vector<WDish> week{dish("main", 1, 0, "Bacalhau"), dish("main", 1, 1, "Frango"),
                                dish("soup", 1, 5, "Caldo verde"), dish("main", 1, 7, "Bitoque")};
  // An empty offset means that no day is found. Otherwise it counts from the case's own time:
  // "Bitoque" is stored seven days after the Monday, so from Saturday, five days after it, the
  // expected offset is 2. The last case holds a date without padding zeros, which doesn't equal
  // the key written for that day, so its dish isn't found.
  const struct Case {
    const char* what;
    Date at;
    WMenuDay day;
    WDishes dishes;
    std::vector<WDish> cache;
    std::optional<int> offset;
    std::vector<std::string> shown;
  } cases[] = {
      {"a second before three", menuMonday(14, 59, 59), WMenuDay::automatic, WDishes::all, week, 0, {"Bacalhau"}},
      {"three o'clock", menuMonday(15), WMenuDay::automatic, WDishes::all, week, 1, {"Frango"}},
      {"today mode after three", menuMonday(18), WMenuDay::today, WDishes::all, week, 0, {"Bacalhau"}},
      {"today mode on a day without dishes",
       menuMonday(9),
       WMenuDay::today,
       WDishes::all,
       {dish("main", 1, 1, "Frango")},
       std::nullopt,
       {}},
      // Saturday afternoon: Sunday has none, Monday is two days on.
      {"a weekend",
       *Calendar::current().date(2025, 3, 15, 16, 0),
       WMenuDay::automatic,
       WDishes::all,
       {dish("main", 1, 7, "Bitoque")},
       2,
       {"Bitoque"}},
      {"a soup-only day without the soup",
       *Calendar::current().date(2025, 3, 15, 10, 0),
       WMenuDay::automatic,
       WDishes::noSoup,
       week,
       2,
       {"Bitoque"}},
      {"a soup-only day without the soup, today only",
       *Calendar::current().date(2025, 3, 15, 10, 0),
       WMenuDay::today,
       WDishes::noSoup,
       week,
       std::nullopt,
       {}},
      {"seven days on is the last searched",
       menuMonday(9),
       WMenuDay::automatic,
       WDishes::all,
       {dish("main", 1, 7, "Bitoque")},
       7,
       {"Bitoque"}},
      {"eight days on is too far",
       menuMonday(9),
       WMenuDay::automatic,
       WDishes::all,
       {dish("main", 1, 8, "Far")},
       std::nullopt,
       {}},
      {"after three, eight days on is too far",
       menuMonday(16),
       WMenuDay::automatic,
       WDishes::all,
       {dish("main", 1, 8, "Far")},
       std::nullopt,
       {}},
      {"a date that is not a day key",
       menuMonday(9),
       WMenuDay::automatic,
       WDishes::all,
       {{.kind = "main", .position = 1, .title = "Odd", .namePT = "Odd", .date = "2025-3-10"}},
       std::nullopt,
       {}},
  };
  for (const Case& each : cases) {
    const std::optional<MenuWidgetView::Day> day =
        menuView(available(each.cache), each.at, each.day, each.dishes).shownDay();
    // Stops the test on a mismatch, so past the next line both optionals hold a value and can be
    // read.
    ASSERT_EQ(day.has_value(), each.offset.has_value()) << each.what;
    if (!day) continue;
    EXPECT_EQ(day->offset, *each.offset) << each.what;
    EXPECT_EQ(titles(day->dishes), each.shown) << each.what;
  }
}

// Sorting comes first and the setting second. The dishes are expected by kind, in the order soup,
// main, vegetarian, nomad and then others, and by position within a kind: "Grão" at position 1
// comes before "Tofu" at 2 although it is stored later.
TEST_F(MenuWidgetViewTest, TheDishesSettingFiltersOrReordersTheDayKeepingKindOrder) {
  // Stored out of order, with two mains at the same position that keep their stored order.
  const std::vector<WDish> day{dish("nomad", 1, 0, "Wrap"),      dish("vegetarian", 2, 0, "Tofu"),
                               dish("main", 1, 0, "Porco"),      dish("soup", 1, 0, "Sopa"),
                               dish("vegetarian", 1, 0, "Grão"), dish("main", 1, 0, "Peixe"),
                               dish("dessert", 1, 0, "Pudim")};
  // The vegetarian choice puts its two dishes in front and leaves the rest in order; the choice
  // without soup drops one dish. "Porco" stays ahead of "Peixe" in all three, as both are mains at
  // position 1 and were stored that way.
  const struct Case {
    WDishes option;
    std::vector<std::string> shown;
  } cases[] = {
      {WDishes::all, {"Sopa", "Porco", "Peixe", "Grão", "Tofu", "Wrap", "Pudim"}},
      {WDishes::vegetarian, {"Grão", "Tofu", "Sopa", "Porco", "Peixe", "Wrap", "Pudim"}},
      {WDishes::noSoup, {"Porco", "Peixe", "Grão", "Tofu", "Wrap", "Pudim"}},
  };
  // The result of shownDay() is read without a check, which holds because each of the three
  // settings leaves some dishes for this day.
  for (const Case& each : cases)
    EXPECT_EQ(titles(menuView(available(day), menuMonday(12), WMenuDay::today, each.option).shownDay()->dishes),
              each.shown)
        << static_cast<int>(each.option);
}

// The second dish is the next one that is no soup, not simply the next in the list. Two soups and
// a main therefore give no second, and two soups alone give the first one as the main dish.
TEST_F(MenuWidgetViewTest, TheSmallFamilyShowsTheFirstDishThatIsNoSoupAndTheNextOne) {
  const struct Case {
    std::vector<WDish> dishes;
    std::string main;
    std::optional<std::string> second;
  } cases[] = {
      {{dish("soup", 1, 0, "Sopa"), dish("main", 1, 0, "Porco"), dish("vegetarian", 1, 0, "Tofu")}, "Porco", "Tofu"},
      {{dish("soup", 1, 0, "Sopa"), dish("soup", 2, 0, "Creme"), dish("main", 1, 0, "Porco")}, "Porco", std::nullopt},
      {{dish("soup", 1, 0, "Sopa"), dish("soup", 2, 0, "Creme")}, "Sopa", std::nullopt},
  };
  for (const Case& each : cases) {
    const MenuWidgetView::Pair pair = MenuWidgetView::mainAndSecond(each.dishes);
    EXPECT_EQ(pair.main.title, each.main);
    EXPECT_EQ(pair.second ? std::optional(pair.second->title) : std::nullopt, each.second) << each.main;
  }
  // Draws the first case to check that both dishes reach the view with the labels of their kinds.
  // The soup is first in the list and must still be missing.
  ViewTester tester = drawn([&] {
    return menuView(available(cases[0].dishes), menuMonday(12), WMenuDay::automatic, WDishes::all,
                    WidgetFamily::systemSmall)
        .body();
  });
  for (const char* text : {"Menu", "Today", "Porco", "Tofu", "Vegetarian", "Meat or fish"})
    EXPECT_TRUE(tester.exists(ViewTester::text(text))) << text;
  EXPECT_FALSE(tester.exists(ViewTester::text("Sopa")));
}

// The last case shows that kinds are compared exactly: "Soup" with a capital gets the right label
// by way of the capitalising fallback, yet the colour is blue and not the soup's orange.
TEST_F(MenuWidgetViewTest, KindsHaveTheirLabelAndColourAndAnyOtherKindIsCapitalisedInBlue) {
  const struct Case {
    std::string kind;
    std::string label;
    std::uint32_t color;
  } cases[] = {
      {"soup", "Soup", 0xFFB020},   {"main", "Meat or fish", 0xFF6B4A}, {"vegetarian", "Vegetarian", 0x34C77B},
      {"nomad", "Nomad", 0x3D9BFF}, {"dessert", "Dessert", 0x3D9BFF},   {"chef's SPECIAL", "Chef's Special", 0x3D9BFF},
      {"Soup", "Soup", 0x3D9BFF},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(dishKindLabel(each.kind), each.label) << each.kind;
    EXPECT_EQ(dishKindColor(each.kind), Color::hex(each.color)) << each.kind;
  }
}

// The small family shortens the texts for a menu that is unavailable or unverified, so some cases
// also check that the long sentence or the button is absent. The prompt for a missing menu reads
// the same in both families tested.
TEST_F(MenuWidgetViewTest, ThePromptsFollowTheAccessAndTheFamily) {
  const WMenuCache unverified{
      .access = WMenuCache::Access::unverified, .schoolName = "Nova SBE", .schoolSlug = "nova-sbe"};
  // No school name is set, so the sentence has to fall back to "your school email".
  const WMenuCache unverifiedUnnamed{.access = WMenuCache::Access::unverified};
  // A cache with nothing filled in counts as unavailable.
  const WMenuCache unavailable{};
  // The menu is available here, but its one dish is nine days after the Monday. The search ends at
  // seven, so the view falls through to the prompt for a missing menu and "Far" must not show.
  const WMenuCache empty = available({dish("main", 1, 9, "Far")});
  const struct Case {
    WMenuCache menu;
    WidgetFamily family;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
  } cases[] = {
      {unavailable,
       WidgetFamily::systemSmall,
       {"Cafeteria menu", "Only some universities."},
       {"Only works with some universities, not all."}},
      {unavailable,
       WidgetFamily::systemMedium,
       {"Cafeteria menu", "Only works with some universities, not all."},
       {"Verify my email"}},
      {unverified, WidgetFamily::systemSmall, {"Today's menu, right here", "Verify your school email."}, {}},
      {unverified,
       WidgetFamily::systemMedium,
       {"Today's menu, right here", "Confirm your Nova SBE email in Quorvel to see the cafeteria menu.",
        "Verify my email"},
       {}},
      {unverifiedUnnamed,
       WidgetFamily::systemLarge,
       {"Confirm your school email in Quorvel to see the cafeteria menu.", "Verify my email"},
       {}},
      {unverifiedUnnamed, WidgetFamily::systemSmall, {"Verify your school email."}, {}},
      {empty, WidgetFamily::systemSmall, {"No menu yet", "The cafeteria posts the week's menu on Mondays."}, {"Far"}},
      {empty, WidgetFamily::systemLarge, {"No menu yet", "The cafeteria posts the week's menu on Mondays."}, {"Far"}},
  };
  for (const Case& each : cases) {
    ViewTester tester = drawn(
        [&] { return menuView(each.menu, menuMonday(10), WMenuDay::automatic, WDishes::all, each.family).body(); });
    for (const std::string& text : each.shown) EXPECT_TRUE(tester.exists(ViewTester::text(text))) << text;
    for (const std::string& text : each.absent) EXPECT_FALSE(tester.exists(ViewTester::text(text))) << text;
  }
  // The unverified prompt's capsule opens the cafeteria in the app.
  ViewTester tester = drawn([&] { return menuView(unverified, menuMonday(10)).body(); });
  const auto links = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::link; });
  // Stops the test unless there is exactly one link, since the next line reads the first one.
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links.front()->node->payloadAs<LinkPayload>()->url, "quorvel://menu");
}

// The two menus fall on either side of the limit of four rows. Two dishes leave room for the
// Portuguese name; of six, the first four are drawn and the fifth is not.
TEST_F(MenuWidgetViewTest, TheMediumRowsAndTheLargeListAndFooterFollowTheDay) {
  // The soup has a name of its own in Portuguese and should get a second line. The main dish has
  // one text for both.
  const std::vector<WDish> two{dish("soup", 1, 0, "Vegetable soup", "Sopa de legumes"), dish("main", 1, 0, "Bacalhau")};
  // Despite its name the list ends with seven dishes: six mains for today and a soup two days
  // later, which stands for a next day without a preview.
  std::vector<WDish> six;
  for (int position = 1; position <= 6; ++position)
    six.push_back(dish("main", position, 0, "Main " + std::to_string(position)));
  six.push_back(dish("soup", 1, 2, "Only soup"));
  // In the large cases the next day is told by its dishes: "Only soup" must not appear, while
  // three days on "Frango" is shown and the soup before it is skipped. The venue title takes the
  // place of the school's name, so a case for that slug also checks that the name is gone.
  const struct Case {
    WMenuCache menu;
    WidgetFamily family;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
  } cases[] = {
      {available(two),
       WidgetFamily::systemMedium,
       {"Today's menu", "ISCTE", "Vegetable soup", "Sopa de legumes", "Bacalhau"},
       {}},
      {available(six), WidgetFamily::systemMedium, {"Main 1", "Main 4"}, {"Main 5"}},
      {available(two, "nova-sbe", "Nova SBE"), WidgetFamily::systemMedium, {"Duv Evazuvo"}, {"Nova SBE"}},
      // A next day with only soups gives no preview; only the Fast Track school has the link.
      {available(six),
       WidgetFamily::systemLarge,
       {"Today's menu", "Main 1", "Main 4"},
       {"Main 5", "Only soup", "Fast Track"}},
      {available({dish("main", 1, 0, "Bacalhau"), dish("soup", 1, 3, "Sopa"), dish("main", 1, 3, "Frango")}, "nova-sbe",
                 "Nova SBE"),
       WidgetFamily::systemLarge,
       {"Duv Evazuvo", "Bacalhau", "Frango", "Fast Track"},
       {"Sopa"}},
  };
  for (const Case& each : cases) {
    ViewTester tester = drawn(
        [&] { return menuView(each.menu, menuMonday(10), WMenuDay::automatic, WDishes::all, each.family).body(); });
    for (const std::string& text : each.shown) EXPECT_TRUE(tester.exists(ViewTester::text(text))) << text;
    for (const std::string& text : each.absent) EXPECT_FALSE(tester.exists(ViewTester::text(text))) << text;
  }
  // The large widget's rows are the first four dishes, each under its own identity.
  ViewTester large = drawn([&] {
    return menuView(available(six), menuMonday(10), WMenuDay::automatic, WDishes::all, WidgetFamily::systemLarge)
        .body();
  });
  // Positions start at 1 and the list at 0, hence the subtraction. Dishes 1 to 4 must each be
  // found exactly once and 5 and 6 not at all, so a row drawn twice would fail as well as a
  // missing one.
  for (int position = 1; position <= 6; ++position) {
    const std::string id = six[static_cast<std::size_t>(position - 1)].id();
    EXPECT_EQ(resolvedNodes(large, [&](const Node& node) { return node.identity == id; }).size(),
              position <= 4 ? 1u : 0u)
        << id;
  }
  const MenuWidgetView view = menuView(available(six), menuMonday(10));
  // A day with only a soup still counts as the next menu day. Leaving out its preview is up to the
  // large layout, not to this search.
  EXPECT_EQ(view.nextMenuDay(0)->offset, 2);
  // Two days on, the label is the full name of the weekday. The expected text starts from midnight
  // and the view from 10:00, which makes no difference to the day's name.
  EXPECT_EQ(view.dayText(2), DateFormat::skeleton("EEEE").format(Calendar::current().addingDays(2, menuMonday(0))));
}

}  // namespace
}  // namespace quorvel
