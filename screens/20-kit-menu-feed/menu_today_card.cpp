/*
 * Builds the tappable cafeteria row and picks the line of text under its title. The component
 * takes the app model from its context and asks menuTodaySubtitle for that line, which depends on
 * the menu store, the clock and the joined school. The tap and the refresh go back to the same
 * model. Both callbacks hold it by reference, so it must outlive the view.
 */
#include "screens/20-kit-menu-feed/menu_today_card.h"

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/app_clock.h"
#include "model/school_info.h"
#include "platform/ui/view/views.h"
#include "stores/menu_dish.h"
#include "stores/menu_store.h"
#include "stores/onboarding_store.h"
#include "stores/school_directory.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/theme/day_key_string.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// Falls back to the Portuguese name only when no English one is set; an English name that is set
// but empty would be used as it is.
std::string titleOf(const MenuDish& dish) { return dish.nameEN.value_or(dish.namePT); }

}  // namespace

std::string menuTodaySubtitle(const AppModel& model) {
  if (!model.menu.loaded()) {
    // The lookup finds nothing for a missing or unknown slug, and the line then reads "School
    // cafeteria".
    const std::optional<SchoolInfo> school = model.schools.school(model.onboarding.state().schoolSlug);
    return (school ? school->name : std::string("School")) + " cafeteria";
  }
  const std::vector<MenuDish> dishes = model.menu.dishesOn(dayKeyString(model.clock->dayStart(0)));
  if (dishes.empty()) return "No menu today";
  std::string joined;
  // Keeps the order in which the store returns the dishes; no sorting happens here.
  for (const MenuDish& dish : dishes) {
    if (dish.kind == MenuDish::Kind::soup) continue;
    if (!joined.empty()) joined += " · ";
    joined += titleOf(dish);
  }
  // Nothing was joined only if each dish is a soup. front() has an element to give, because an
  // empty day has already returned above.
  return joined.empty() ? titleOf(dishes.front()) : joined;
}

View MenuTodayCard() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const DynamicColor accent = Theme::shared().accentColor();
    View icon = views::Image("fork.knife").font(Font::system(19)).foregroundStyle(accent);
    icon.frame({.width = 40, .height = 40}).background(Circle().fill(accent.opacity(0.14)));
    View subtitle = Text(menuTodaySubtitle(model));
    subtitle.font(Font::system(TextStyle::footnote).weight(FontWeight::medium))
        .foregroundStyle(Theme::mutedColor())
        .lineLimit(2)
        .multilineTextAlignment(HorizontalAlignment::leading);
    View texts = VStack(2, HorizontalAlignment::leading, {
        Text("Today's menu").font(Font::system(TextStyle::body).weight(FontWeight::semibold)),
        std::move(subtitle),
    });
    View chevron =
        views::Image("chevron.right").font(Font::system(14, FontWeight::semibold)).foregroundStyle(Theme::mutedColor());
    View row =
        HStack(12, VerticalAlignment::center, {std::move(icon), std::move(texts), Spacer(0), std::move(chevron)});
    row.foregroundStyle(Theme::foregroundColor())
        .padding(EdgeInsets{12, 16, 12, 16})
        .frame({.minHeight = 64})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading()});
    View button = buttonStyle(
        Button(cardSurface(std::move(row), Theme::surfaceColor(), 20), [&model] { model.setMenuOpen(true); }),
        PressStyle{});
    // Merges icon, title, subtitle and chevron into one element for screen readers.
    button.accessibilityCombine().accessibilityHint("Opens the cafeteria menu");
    button.task([&model] { return model.refreshMenu(); });
    return button;
  });
}

}  // namespace quorvel
