/*
 * Loads the menu into the store and mirrors it into a cache in shared storage for the widget. A
 * refresh fetches rows, turns them into dishes, fills the store and then syncs the widget; the
 * sync reads the store, so the store must be filled first. When access changes, the store is
 * either emptied or refreshed. The coroutines take a shared pointer to the model, which keeps it
 * alive across each wait.
 */
#include "app/model/app_model.h"

#include <algorithm>

#include "app/model/session_read.h"
#include "backend/auth_service.h"
#include "backend/menu_row.h"
#include "model/app_clock.h"
#include "model/school_info.h"
#include "model/shared_storage.h"
#include "services/widgetbridge/w_menu_cache.h"
#include "stores/menu_dish.h"
#include "stores/menu_store.h"
#include "stores/onboarding_store.h"
#include "stores/school_directory.h"
#include "ui/theme/day_key_string.h"

namespace quorvel {

namespace {

// Passed negated as the day offset: on 12 March the fetch starts from the key of 5 March.
constexpr int menuDaysBack = 7;

std::vector<MenuDish> dishesOf(const std::vector<MenuRow>& rows) {
  std::vector<MenuDish> dishes;
  for (const MenuRow& row : rows) {
    const std::optional<MenuDish::Kind> kind = menuDishKind(row.kind);
    // A row whose kind is not recognised is left out; the other rows still go in, in their order.
    if (!kind) continue;
    dishes.push_back(
        {.date = row.date, .kind = *kind, .position = row.position, .namePT = row.namePT, .nameEN = row.nameEN});
  }
  return dishes;
}

}  // namespace

Awaitable<void> AppModel::refreshMenu() { return refreshMenuOf(shared_from_this()); }

Awaitable<void> AppModel::refreshMenuOf(std::shared_ptr<AppModel> model) {
  if (!model->isSignedIn() || !model->menuAvailable()) co_return;
  const std::string from = dayKeyString(model->clock->dayStart(-menuDaysBack));
  const std::optional<std::vector<MenuRow>> rows = co_await model->readOfSession(model->auth.fetchMenu(from));
  // Without a result the earlier dishes and the loaded flag stay. An empty list is a result: it
  // clears the dishes and counts as loaded.
  if (!rows) co_return;
  model->menu.setDishes(dishesOf(*rows));
  model->menu.setLoaded(true);
  model->syncMenuWidget();
}

Awaitable<void> AppModel::applyMenuAccess() { return applyMenuAccessOf(shared_from_this()); }

Awaitable<void> AppModel::applyMenuAccessOf(std::shared_ptr<AppModel> model) {
  if (!model->menuAvailable()) {
    model->menu.setDishes({});
    model->menu.setLoaded(false);
  } else {
    co_await model->refreshMenu();
  }
  // Needed after emptying the store and after a refresh that returned early. After a successful
  // refresh the cache already matches, so nothing is written twice.
  model->syncMenuWidget();
}

void AppModel::syncMenuWidget() {
  const std::optional<SchoolInfo> school = schools.school(onboarding.state().schoolSlug);
  WMenuCache cache{.schoolName = school ? school->name : "", .schoolSlug = school ? school->slug : ""};
  if (menuAvailable()) {
    cache.access = WMenuCache::Access::available;
    for (const MenuDish& dish : menu.dishes())
      cache.dishes.push_back({.kind = std::string(rawValue(dish.kind)),
                              .position = dish.position,
                              .title = dish.nameEN.value_or(dish.namePT),
                              .namePT = dish.namePT,
                              .date = dish.date});
  } else {
    // Without access, a known school that lists "menu" among its features gives unverified; an
    // unknown school or one without that feature gives unavailable.
    const bool offersMenu =
        school && std::find(school->features.begin(), school->features.end(), "menu") != school->features.end();
    cache.access = offersMenu ? WMenuCache::Access::unverified : WMenuCache::Access::unavailable;
  }
  // An unchanged cache is neither written nor reloaded into the widgets.
  if (loadStored<WMenuCache>(WMenuCache::storageKey) == cache) return;
  saveStored(cache, WMenuCache::storageKey);
}

}  // namespace quorvel
