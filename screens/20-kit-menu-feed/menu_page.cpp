/*
 * Shows the published menu days, from this week's Monday on, as a grid of cards, or an empty state
 * when there are none. Each build reads the school, the days and the clock from the app model; the
 * dishes of a day are grouped by kind in its card, and the number of days and the measured width
 * decide the columns. The width reaches view state only after layout, so the first build works
 * without it and a later one corrects the column count. A school whose slug matches the build
 * setting also gets a header button and a footer of its own.
 */
#include "screens/20-kit-menu-feed/menu_page.h"

#include <algorithm>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/app_clock.h"
#include "model/day_key.h"
#include "model/school_info.h"
#include "platform/runtime/task.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/views.h"
#include "screens/20-kit-menu-feed/dish_kind_look.h"
#include "stores/menu_store.h"
#include "stores/onboarding_store.h"
#include "stores/school_directory.h"
#include "ui/kit/empty_state_view.h"
#include "ui/kit/glass_icon_button.h"
#include "ui/kit/mac_page_header.h"
#include "ui/theme/day_key_string.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

#if !defined(QUORVEL_FAST_TRACK_SCHOOL_SLUG) || !defined(QUORVEL_FAST_TRACK_VENUE_FOOTER)
#error "the Fast Track school's slug and its cafeteria footer are settings of the build"
#endif

constexpr double gridSpacing = 14;
constexpr double gridInset = 20;
// Narrower day cards squeeze dish names to a word a line.
constexpr double minimumCardWidth = 220;
// Sets the order of the sections in a day card. Cards are built by walking this list, so a dish of
// a kind not listed here would not appear.
constexpr const MenuDish::Kind kindOrder[] = {MenuDish::Kind::soup, MenuDish::Kind::main, MenuDish::Kind::vegetarian,
                                              MenuDish::Kind::nomad};

// A key that does not parse is shown as it is, so the card still has a label. The fixed en_US
// locale keeps day and month names English whatever the device's language.
std::string labelOf(const std::string& dayKey, const char* pattern) {
  const std::optional<Date> date = dayFormatter().parse(dayKey);
  if (!date) return dayKey;
  return DateFormat::fixed(pattern, "en_US").format(*date);
}

// False when no school is known.
bool isFastTrackSchool(const std::optional<SchoolInfo>& school) {
  return school && school->slug == QUORVEL_FAST_TRACK_SCHOOL_SLUG;
}

void startFastTrack(AppModel& model) { model.startTask(model.openFastTrack()); }

View dishRow(const MenuDish& dish, const DishKindLook& look) {
  // Falls back to namePT when there is no nameEN. The second line appears only if both exist and
  // differ, so the same name is not printed twice.
  const std::string shown = dish.nameEN.value_or(dish.namePT);
  Views lines{
      Text(shown).font(Font::system(TextStyle::subheadline).weight(FontWeight::semibold)).fixedSize(Axis::vertical)};
  if (dish.nameEN && *dish.nameEN != dish.namePT)
    lines.push_back(Text(dish.namePT)
                        .font(Font::system(TextStyle::footnote))
                        .foregroundStyle(Theme::mutedColor())
                        .fixedSize(Axis::vertical));
  View row = VStack(1, HorizontalAlignment::leading, std::move(lines));
  // Only the name shown first is announced, after the label of its kind; the second line is left
  // out.
  row.accessibilityCombine().accessibilityLabel(look.label + ": " + shown);
  return row;
}

// Expects dishes of this one kind and at least one of them, as dayCard makes sure; an empty list
// would leave a heading alone in its box.
View kindSection(MenuDish::Kind kind, const std::vector<MenuDish>& dishes) {
  const DishKindLook look = dishKindLook(kind);
  View symbol = views::Image(look.symbol).font(Font::system(11, FontWeight::bold)).foregroundStyle(look.color);
  View label = Text(look.label);
  label.uppercased().font(Font::system(11, FontWeight::semibold)).tracking(0.8).foregroundStyle(Theme::mutedColor());
  Views items{HStack(6, VerticalAlignment::center, {std::move(symbol), std::move(label)})};
  for (const MenuDish& dish : dishes) items.push_back(dishRow(dish, look).id(dish.id()));
  View section = VStack(8, HorizontalAlignment::leading, std::move(items));
  section.padding(12)
      .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
      .background(look.color.opacity(0.1), Shape::roundedRectangle(12));
  return section;
}

View dayCard(const std::string& dayKey, bool isToday, const std::vector<MenuDish>& dishes) {
  View weekday = Text(menuWeekdayLabel(dayKey));
  weekday.font(Font::system(TextStyle::title3).weight(FontWeight::semibold)).tracking(-0.2);
  View trailing;
  if (isToday) {
    trailing = Text("Today");
    trailing.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
        .foregroundStyle(Theme::accentForegroundColor())
        .padding(EdgeInsets{3, 9, 3, 9})
        .background(Capsule().fill(Theme::shared().accentColor()));
  } else {
    trailing = Text(menuDateLabel(dayKey));
    trailing.font(Font::system(TextStyle::footnote).weight(FontWeight::medium)).foregroundStyle(Theme::mutedColor());
  }
  Views items{HStack(8, VerticalAlignment::firstTextBaseline, {std::move(weekday), Spacer(), std::move(trailing)})};
  // Each kind filters the full list again, which keeps the dishes in their given order within a
  // section. Kinds without dishes get no section.
  for (MenuDish::Kind kind : kindOrder) {
    std::vector<MenuDish> ofKind;
    std::copy_if(dishes.begin(), dishes.end(), std::back_inserter(ofKind),
                 [kind](const MenuDish& dish) { return dish.kind == kind; });
    if (!ofKind.empty()) items.push_back(kindSection(kind, ofKind).id(std::string(rawValue(kind))));
  }
  // Tests the whole day's list, not the sections built above.
  if (dishes.empty())
    items.push_back(Text("No menu").font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor()));
  View card = VStack(12, HorizontalAlignment::leading, std::move(items));
  // Every card has the border, but it is clear except on today's, so the highlight does not change
  // a card's size.
  card.padding(16)
      .frame({.maxWidth = infinity, .alignment = Alignment::topLeading()})
      .background(Theme::surfaceColor(), Shape::roundedRectangle(20))
      .overlay(RoundedRectangle(20).strokeBorder(
          isToday ? Fill(Theme::shared().accentColor().opacity(0.7)) : Fill(Color::clear()),
          StrokeStyle{.width = 1.5}));
  return card;
}

// With no school known the text reads "School cafeteria. Updated every weekday morning."
std::string footerText(const std::optional<SchoolInfo>& school) {
  if (isFastTrackSchool(school)) return QUORVEL_FAST_TRACK_VENUE_FOOTER;
  return (school ? school->name : std::string("School")) + " cafeteria. Updated every weekday morning.";
}

}  // namespace

std::vector<std::string> menuWeekDays(const AppModel& model) {
  const int weekday = Calendar::current().weekday(model.clock->date());
  // Calendar weekdays run from 1 for Sunday, so adding 5 modulo 7 gives the days since Monday:
  // Monday 2 gives 0, Wednesday 4 gives 2, and Sunday 1 gives 6, which keeps Sunday in the week
  // that began six days earlier.
  const int sinceMonday = (weekday + 5) % 7;
  const std::string monday = dayKeyString(model.clock->dayStart(-sinceMonday));
  std::vector<std::string> days = model.menu.availableDates();
  // Compares keys as text, which relies on them sorting in date order. Only days before Monday go;
  // days of later weeks stay.
  std::erase_if(days, [&monday](const std::string& day) { return day < monday; });
  return days;
}

int menuColumnCount(int days, double width) {
  // Up to two days share one column, then two days go to a column up to a limit of four: 3 or 4
  // days give 2, 5 or 6 give 3, 7 or more give 4.
  const int byDays = days < 3 ? 1 : std::min((days + 1) / 2, 4);
  // A width of 0 means not measured yet, so the number of days decides alone.
  if (width <= 0) return byDays;
  // A row of n cards has n - 1 gaps, so adding one gap to the free width lets it be divided by
  // card plus gap. At 800 wide, (800 - 40 + 14) / 234 gives 3 columns; at 375 it gives 1. The
  // lower bound of 1 covers widths too small for a single card.
  const int fitting =
      std::max(1, static_cast<int>((width - 2 * gridInset + gridSpacing) / (minimumCardWidth + gridSpacing)));
  return std::min(byDays, fitting);
}

std::string menuWeekdayLabel(const std::string& dayKey) { return labelOf(dayKey, "EEEE"); }
std::string menuDateLabel(const std::string& dayKey) { return labelOf(dayKey, "d MMM"); }

View MenuPage() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    State<double> width = context.state("width", 0.0);
    const std::optional<SchoolInfo> school = model.schools.school(model.onboarding.state().schoolSlug);
    const bool fastTrack = isFastTrackSchool(school);
    const std::vector<std::string> days = menuWeekDays(model);
    const std::string today = dayKeyString(model.clock->dayStart(0));

    View content;
    if (days.empty()) {
      // The title tells a menu that has loaded without any days from one that is still loading.
      content =
          EmptyStateView{
              .symbol = "fork.knife",
              .title = model.menu.loaded() ? "No menu published yet" : "Loading the menu",
              .message = "The cafeteria posts the week's menu on Mondays. It shows up here as soon as it is out."}
              .body();
      content.frame({.maxWidth = infinity, .maxHeight = infinity});
    } else {
      Views cells;
      for (const std::string& day : days) cells.push_back(dayCard(day, day == today, model.menu.dishesOn(day)).id(day));
      // The page can be measured wider than the window while wide cards still push it out,
      // so the window bounds the width the columns are counted for.
      const double available = width.get() > 0 ? std::min(width.get(), context.environment().windowSize.width) : 0;
      const int columns = menuColumnCount(static_cast<int>(days.size()), available);
      // The column count is already settled, so the small minimum only lets the columns shrink to
      // share the width.
      View grid = LazyVGrid(std::vector<GridColumn>(static_cast<std::size_t>(columns), GridColumn{.minimum = 10}),
                            std::move(cells), gridSpacing, VerticalAlignment::top);
      grid.padding(EdgeInsets{6, gridInset, 8, gridInset});
      View footer = Text(footerText(school));
      footer.font(Font::system(TextStyle::footnote))
          .foregroundStyle(Theme::mutedColor())
          .multilineTextAlignment(HorizontalAlignment::center)
          .frame({.maxWidth = infinity})
          .padding(Edges::bottom, 28);
      content =
          ScrollView(Axis::vertical, {VStack(0, HorizontalAlignment::center, {std::move(grid), std::move(footer)})});
      content.scrollIndicators(false);
    }

    View trailing = fastTrack ? GlassIconButton("bolt.fill", "Go Fast Track", 44, HoverTitle::slidesOut,
                                                [&model] { startFastTrack(model); })
                              : EmptyView();
    // Added only with the button, since the empty view has nothing to describe.
    if (fastTrack) trailing.accessibilityHint("Opens the cafeteria's Fast Track page in your browser");
    content.background(Theme::backgroundColor())
        .safeAreaInset(Edge::top, MacPageHeader("Cafeteria menu", std::move(trailing)), 0)
        .navigationTitle("Cafeteria menu")
        .navigationBarHidden(true);
    View page = NavigationStack(std::move(content));
    // Measures the outer page, so the width is known for the empty state too, before any grid
    // exists. Writing it only when it differs keeps a rebuild from setting the state again and
    // causing another.
    page.background(Theme::backgroundColor())
        .onGeometryChange([width](Size size) {
          if (size.width != width.get()) width.set(size.width);
        })
        .task([&model] { return model.refreshMenu(); });
    return page;
  });
}

}  // namespace quorvel
