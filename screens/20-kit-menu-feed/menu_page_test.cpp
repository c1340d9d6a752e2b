// The cafeteria page and the Today screen's menu card against the real app model.
#include <gtest/gtest.h>

#include "app/model/app_model_key.h"
#include "app/model/testing/app_model_fixture.h"
#include "model/app_clock.h"
#include "platform/time/calendar.h"
#include "platform/ui/testing/view_tester.h"
#include "screens/20-kit-menu-feed/menu_page.h"
#include "screens/20-kit-menu-feed/menu_today_card.h"
#include "stores/menu_dish.h"
#include "stores/menu_store.h"
#include "stores/onboarding_store.h"
#include "stores/school_directory.h"

namespace quorvel {
namespace {

// Days of the pinned week (Monday 2025-03-10).
std::string dayOf(int fromMonday) {
  // Counts from the 10th, so dayOf(0) is "2025-03-10", dayOf(4) the Friday "2025-03-14" and
  // dayOf(7) the next Monday, "2025-03-17". No month rollover is done: offsets from -9 to 21 stay
  // within March.
  const int day = 10 + fromMonday;
  // Pads a one-digit day, so that dayOf(-3) would give "2025-03-07", in the shape of the store's
  // day keys.
  return "2025-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
}

// Leaving out nameEN makes a dish with a Portuguese name alone, which the tests use to check that
// this name stands in for the English one.
MenuDish dish(std::string date, MenuDish::Kind kind, int position, std::string namePT,
              std::optional<std::string> nameEN = {}) {
  return MenuDish{.date = std::move(date),
                  .kind = kind,
                  .position = position,
                  .namePT = std::move(namePT),
                  .nameEN = std::move(nameEN)};
}

class MenuPageTest : public AppModelTest {
protected:
  // The base SetUp runs first, before model is used. Of the two schools only "nova-sbe" lists
  // "locker", and the tests below expect the Fast Track button for that school and not for "tum".
  void SetUp() override {
    AppModelTest::SetUp();
    model->schools.setAll({SchoolInfo{.slug = "tum", .name = "TUM", .features = {"menu"}},
                           SchoolInfo{.slug = "nova-sbe", .name = "Nova SBE", .features = {"menu", "locker"}}});
  }

  // Changes a copy of the current state and stores it back, so the other onboarding fields keep
  // their values. The slug need not be in the directory: "nowhere" is used to make the school
  // lookup find nothing.
  void joinSchool(std::optional<std::string> slug) {
    OnboardingState state = model->onboarding.state();
    state.schoolSlug = std::move(slug);
    state.schoolVerified = true;
    model->onboarding.setState(state);
  }

  // The app clock on a day of the pinned week at noon.
  void setDay(int fromMonday) { model->clock->setDate(*Calendar::current().date(2025, 3, 10 + fromMonday, 12, 0)); }

  // Puts the model into the environment under AppModelKey, where the views look for it. The
  // environment holds a plain pointer, so the tester must go before the model does; as a local of
  // the test body, it does.
  std::unique_ptr<ViewTester> show(std::function<View()> make, Environment environment = {}) {
    environment.set<AppModelKey>(model.get());
    return std::make_unique<ViewTester>([make = std::move(make)](ViewContext&) { return make(); }, environment);
  }
};

// With width 0 only the day count decides: 5 days give 3 columns, half rounded up, and 10 days
// stop at 4. For 7 days the width then cuts the 4 down to 1 at 390, 2 at 600 and 3 at 768, while
// 1200 leaves it alone.
TEST_F(MenuPageTest, ColumnsFollowTheNumberOfDaysAndNeverMoreThanTheWidthHolds) {
  struct Case {
    int days;
    double width;
    int columns;
  };
  for (const Case& row : std::vector<Case>{{1, 0, 1},
                                           {2, 0, 1},
                                           {3, 0, 2},
                                           {4, 0, 2},
                                           {5, 0, 3},
                                           {6, 0, 3},
                                           {7, 0, 4},
                                           {10, 0, 4},
                                           {5, 1200, 3},
                                           {7, 1200, 4},
                                           {7, 390, 1},
                                           {7, 768, 3},
                                           {7, 600, 2}})
    EXPECT_EQ(menuColumnCount(row.days, row.width), row.columns) << row.days << " days, " << row.width << " pt";
}

TEST_F(MenuPageTest, DayLabelsAreEnglishWhateverTheKeyAndAnUnreadableKeyStaysAsItIs) {
  EXPECT_EQ(menuWeekdayLabel("2026-12-14"), "Monday");
  EXPECT_EQ(menuDateLabel("2026-12-14"), "14 Dec");
  EXPECT_EQ(menuWeekdayLabel("soon"), "soon");
}

TEST_F(MenuPageTest, TheWeekStartsOnMondayAndKeepsLaterWeeks) {
  // Covers three weeks: 7 March is the Friday before the pinned Monday and must drop out, while
  // dayOf(7) lies in the following week and must stay.
  model->menu.setDishes(
      {dish("2025-03-07", MenuDish::Kind::soup, 0, "Sopa velha"), dish(dayOf(0), MenuDish::Kind::main, 0, "Bacalhau"),
       dish(dayOf(4), MenuDish::Kind::main, 0, "Frango"), dish(dayOf(7), MenuDish::Kind::main, 0, "Polvo")});
  // Sunday, day 6, is the edge case: it still belongs to the week begun on the 10th. Days already
  // past within the week stay listed too, such as Monday's when today is Saturday.
  for (const int day : {0, 3, 5, 6}) {
    setDay(day);
    EXPECT_EQ(menuWeekDays(*model), (std::vector<std::string>{dayOf(0), dayOf(4), dayOf(7)})) << day;
  }
  // One day later a new week starts, and both days of the old one fall away.
  setDay(7);
  EXPECT_EQ(menuWeekDays(*model), (std::vector<std::string>{dayOf(7)}));
}

TEST_F(MenuPageTest, AnEmptyWeekSaysItIsLoadingUntilAFetchSucceeded) {
  joinSchool("tum");
  // The store is not empty here, but its one dish is from the week before, so the page has no day
  // to show.
  model->menu.setDishes({dish("2025-03-07", MenuDish::Kind::soup, 0, "Sopa velha")});
  std::unique_ptr<ViewTester> page = show([] { return MenuPage(); });
  EXPECT_TRUE(page->shows("Cafeteria menu"));
  EXPECT_TRUE(page->shows("Loading the menu"));
  EXPECT_TRUE(page->shows("The cafeteria posts the week's menu on Mondays. It shows up here as soon as it is out."));
  EXPECT_FALSE(page->shows("TUM cafeteria. Updated every weekday morning."));
  // Nothing but the loaded flag changes, so the new text must come from it and not from the
  // dishes. settle() lets the shown page take up the change before the next checks.
  model->menu.setLoaded(true);
  page->settle();
  EXPECT_TRUE(page->shows("No menu published yet"));
  EXPECT_FALSE(page->shows("Sopa velha"));
}

TEST_F(MenuPageTest, DayCardsGroupDishesByKindAndMarkToday) {
  joinSchool("tum");
  setDay(1);
  model->menu.setLoaded(true);
  // The dishes go in out of order on purpose: nomad before main, main 1 before main 0, Tuesday
  // before Monday. The order checked below therefore can't come from the input.
  model->menu.setDishes({dish(dayOf(1), MenuDish::Kind::nomad, 0, "Wrap de frango", "Chicken wrap"),
                         dish(dayOf(1), MenuDish::Kind::main, 1, "Bacalhau à Brás", "Shredded cod"),
                         dish(dayOf(1), MenuDish::Kind::main, 0, "Arroz de pato"),
                         dish(dayOf(1), MenuDish::Kind::soup, 0, "Caldo verde", "Caldo verde"),
                         dish(dayOf(0), MenuDish::Kind::soup, 0, "Sopa de legumes", "Vegetable soup")});
  std::unique_ptr<ViewTester> page = show([] { return MenuPage(); });
  const std::vector<std::string> texts = page->shownTexts();
  // Gives the index of the first match. A missing text is recorded as a failure and yields
  // texts.size(), so the test goes on and later comparisons with it may fail as well.
  const auto at = [&](const std::string& text) {
    const auto found = std::find(texts.begin(), texts.end(), text);
    EXPECT_NE(found, texts.end()) << text;
    return found - texts.begin();
  };
  EXPECT_LT(at("Monday"), at("10 Mar"));
  EXPECT_LT(at("10 Mar"), at("Tuesday"));
  EXPECT_LT(at("Tuesday"), at("Today"));
  // Today's card carries "Today" in place of its date, which is why "11 Mar" must not turn up
  // while Monday's card still reads "10 Mar".
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Today"), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "11 Mar"), 0);
  // Tuesday: soup, meat or fish (by position), then nomad.
  EXPECT_LT(at("Caldo verde"), at("Arroz de pato"));
  EXPECT_LT(at("Arroz de pato"), at("Shredded cod"));
  // With two names the English one leads and the Portuguese one follows.
  EXPECT_LT(at("Shredded cod"), at("Bacalhau à Brás"));
  EXPECT_LT(at("Bacalhau à Brás"), at("Chicken wrap"));
  // Both names of this dish are the same, so it must be written once and not repeated as its own
  // translation.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Caldo verde"), 1);
  // No vegetarian dish was set, and a kind without dishes gets no heading.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Vegetarian"), 0);
  // The spoken label joins the kind and the dish, here with the Portuguese name because there is
  // no English one.
  EXPECT_TRUE(page->exists(ViewTester::label("Meat or fish: Arroz de pato")));
  EXPECT_TRUE(page->shows("TUM cafeteria. Updated every weekday morning."));
  EXPECT_FALSE(page->exists(ViewTester::label("Go Fast Track")));
}

TEST_F(MenuPageTest, TheFastTrackSchoolGetsItsButtonAndFooterAndAnUnknownSchoolReadsSchool) {
  model->menu.setDishes({dish(dayOf(0), MenuDish::Kind::soup, 0, "Sopa")});
  joinSchool("nova-sbe");
  std::unique_ptr<ViewTester> page = show([] { return MenuPage(); });
  EXPECT_TRUE(page->exists(ViewTester::label("Go Fast Track")));
  EXPECT_FALSE(page->shows("Nova SBE cafeteria. Updated every weekday morning."));
  const std::vector<std::string> texts = page->shownTexts();
  // Looks at the ending alone: the footer must be there, but its opening words are left open apart
  // from not being the plain "Nova SBE cafeteria."
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [](const std::string& text) { return text.ends_with("Updated every weekday morning."); }));
  // Switches school under the page already on screen, so the footer and the button must follow the
  // model without the page being made anew.
  joinSchool("nowhere");
  page->settle();
  EXPECT_TRUE(page->shows("School cafeteria. Updated every weekday morning."));
  EXPECT_FALSE(page->exists(ViewTester::label("Go Fast Track")));
}

TEST_F(MenuPageTest, TheTodayCardSubtitleNamesTodaysDishesWithoutSoups) {
  joinSchool("tum");
  setDay(0);
  // The menu has not loaded yet, so the line names the cafeteria instead of claiming that there is
  // no menu.
  EXPECT_EQ(menuTodaySubtitle(*model), "TUM cafeteria");
  joinSchool("nowhere");
  EXPECT_EQ(menuTodaySubtitle(*model), "School cafeteria");
  model->menu.setLoaded(true);
  EXPECT_EQ(menuTodaySubtitle(*model), "No menu today");
  // Expected order is main by position (1, then 2), vegetarian, nomad. "Bacalhau" appears in
  // Portuguese for want of an English name, and the soup is left out because other dishes exist.
  model->menu.setDishes({dish(dayOf(0), MenuDish::Kind::nomad, 0, "Wrap", "Chicken wrap"),
                         dish(dayOf(0), MenuDish::Kind::main, 2, "Polvo", "Octopus"),
                         dish(dayOf(0), MenuDish::Kind::main, 1, "Bacalhau"),
                         dish(dayOf(0), MenuDish::Kind::vegetarian, 0, "Caril", "Curry"),
                         dish(dayOf(0), MenuDish::Kind::soup, 0, "Sopa", "Soup")});
  EXPECT_EQ(menuTodaySubtitle(*model), "Bacalhau · Octopus · Curry · Chicken wrap");
  // With soups alone the line shows just the first by position: "Caldo verde" at 0, though it was
  // added after "Cream soup" at 1.
  model->menu.setDishes({dish(dayOf(0), MenuDish::Kind::soup, 1, "Creme", "Cream soup"),
                         dish(dayOf(0), MenuDish::Kind::soup, 0, "Caldo verde")});
  EXPECT_EQ(menuTodaySubtitle(*model), "Caldo verde");
  // The dishes are Monday's, so on Tuesday a loaded menu still has nothing for today.
  setDay(1);
  EXPECT_EQ(menuTodaySubtitle(*model), "No menu today");
}

TEST_F(MenuPageTest, TappingTheTodayCardOpensTheCafeteriaTabOnlyWhereTheSchoolOffersIt) {
  std::unique_ptr<ViewTester> card = show([] { return MenuTodayCard(); });
  EXPECT_TRUE(card->shows("Today's menu"));
  card->tap(ViewTester::text("Today's menu"));
  // No school has been joined yet, so the tap must leave the tab as it was. After joinSchool the
  // same card works, since the model decides at the time of the tap.
  EXPECT_EQ(model->tab.get(), AppTab::today);
  joinSchool("tum");
  card->tap(ViewTester::text("Today's menu"));
  EXPECT_EQ(model->tab.get(), AppTab::menu);
  // The card calls setMenuOpen(true), yet the model answers by switching tabs and menuOpen() stays
  // false.
  EXPECT_FALSE(model->menuOpen());
}

}  // namespace
}  // namespace quorvel
