/*
 * Shows the cafeteria dishes of one day in a grid that is a single button to the full menu. The
 * day is chosen first, from the clock and the dates that have a menu, and the caption and the
 * cells both follow from it. Without such a day the card is absent, caption included. Showing the
 * card also starts a refresh of the menu.
 */
#include "screens/10-today/mac_menu_card.h"

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/app_clock.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/views.h"
#include "screens/10-today/mac_home.h"
#include "screens/20-kit-menu-feed/dish_kind_look.h"
#include "stores/menu_store.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/theme/day_key_string.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// From 15:00 the card looks at the next menu day.
constexpr int afternoonMinute = 900;

View dishCell(const MenuDish& dish) {
  const DishKindLook look = dishKindLook(dish.kind);
  View icon = views::Image(look.symbol).font(Font::system(12, FontWeight::semibold)).foregroundStyle(look.color);
  icon.frame({.width = 28, .height = 28}).background(Circle().fill(look.color.opacity(0.14)));
  // The English name wins when there is one; otherwise the Portuguese name is shown.
  View name =
      Text(dish.nameEN.value_or(dish.namePT)).font(Font::system(TextStyle::subheadline).weight(FontWeight::medium));
  name.lineLimit(2).multilineTextAlignment(HorizontalAlignment::leading);
  return HStack(10, VerticalAlignment::top, {
      std::move(icon),
      VStack(2, HorizontalAlignment::leading, {
          Text(look.label).font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor()),
          std::move(name),
      }),
      Spacer(0),
  });
}

}  // namespace

std::optional<std::string> MacMenuCard::menuDay(const AppModel& model) {
  const std::string today = dayKeyString(model.clock->dayStart(0));
  const bool afternoon = model.clock->minutesNow() >= afternoonMinute;
  // Returns the first match, so it relies on the dates coming in ascending order. Keys such as
  // "2025-03-10" sort as text just as they do as dates, so no parsing is needed. From 15:00 the
  // comparison is strict: today's key no longer matches, and the next one, say "2025-03-11", is
  // taken.
  for (const std::string& key : model.menu.availableDates())
    if (afternoon ? key > today : key >= today) return key;
  return std::nullopt;
}

std::string MacMenuCard::dayLabel(const AppModel& model, const std::string& dayKey) {
  // Today and tomorrow are matched as text before any parsing, so only other days reach the
  // formats below.
  if (dayKey == dayKeyString(model.clock->dayStart(0))) return "Today";
  if (dayKey == dayKeyString(model.clock->dayStart(1))) return "Tomorrow";
  // The fixed pattern and POSIX locale keep the parsing of keys independent of the user's
  // settings, while the weekday name below comes from a skeleton format.
  static const DateFormat keyFormat = DateFormat::fixed("yyyy-MM-dd", "en_US_POSIX");
  static const DateFormat weekday = DateFormat::skeleton("EEEE");
  const std::optional<Date> date = keyFormat.parse(dayKey);
  return date ? weekday.format(*date) : dayKey;
}

View MacMenuCard::body() const {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const std::optional<std::string> day = menuDay(model);
    // Leaving here also skips the refresh task attached at the end, so an absent card doesn't ask
    // for the menu.
    if (!day) return EmptyView();
    Views cells;
    for (const MenuDish& dish : model.menu.dishesOn(*day)) cells.push_back(dishCell(dish).id(dish.id()));
    View grid =
        LazyVGrid({GridColumn{.minimum = 10}, GridColumn{.minimum = 10}}, std::move(cells), 14, VerticalAlignment::top);
    grid.foregroundStyle(Theme::foregroundColor())
        .padding(16)
        .frame({.maxWidth = infinity, .alignment = Alignment::leading()});
    // The button wraps the whole surface, so a tap on any dish opens the menu; the cells have no
    // action of their own.
    View button = buttonStyle(
        Button(cardSurface(std::move(grid), Theme::surfaceColor(), 20), [&model] { model.setMenuOpen(true); }),
        PressStyle{});
    button.frame({.maxWidth = infinity}).accessibilityHint("Opens the cafeteria menu");
    View content = VStack(8, HorizontalAlignment::leading, {
        MacSectionTitle{.text = "Cafeteria", .detail = dayLabel(model, *day)}.body(),
        std::move(button),
    });
    // Each time the card comes on screen the menu is read again.
    content.task([&model] { return model.refreshMenu(); });
    return content;
  });
}

}  // namespace quorvel
