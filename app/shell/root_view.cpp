#include "app/shell/root_view.h"

#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "app/shell/app_shell.h"
#include "app/shell/menu_bar_item.h"
#include "app/shell/root_tasks.h"
#include "app/shell/screen_registry.h"
#include "platform/defaults/defaults.h"
#include "platform/notifications/user_notification_center.h"
#include "platform/notifycenter/notification_center.h"
#include "platform/observation/derived_value.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/task.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "services/calendar/apple_calendar_service.h"
#include "stores/onboarding_store.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// One chain per return to the active phase; a second return while one runs starts another
// beside it. Each step keeps its own guards (the backend's do nothing without a user).
Awaitable<void> refreshOnActivation(std::weak_ptr<AppModel> weakModel) {
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  co_await model->refreshNotificationStatus();
  co_await model->replanReminders();
  co_await model->appleCal->refreshAccess();
  co_await model->syncAppleCalendarExport();
  co_await model->refreshFriends();
  co_await model->refreshNotifications();
  co_await model->pullSchedule();
}

std::function<Awaitable<void>()> startUpTask(std::weak_ptr<AppModel> weakModel,
                                             Awaitable<void> (AppModel::*operation)()) {
  return [weakModel, operation]() -> Awaitable<void> {
    if (const std::shared_ptr<AppModel> model = weakModel.lock()) co_await ((*model).*operation)();
  };
}

// Posts the menu-bar summary at once and then every 5 s, for as long as the root view shows.
Awaitable<void> publishMenuBar(std::weak_ptr<AppModel> weakModel) {
  if (const std::shared_ptr<AppModel> model = weakModel.lock()) MenuBarItem::shared().menuBarObserveActions(*model);
  while (true) {
    MenuBarItem::shared().menuBarUpdate();
    co_await Clock::shared().sleep(menuBarUpdateInterval);
  }
}

// A view carries one task, so each further task takes a layer of its own.
View withTask(View content, std::string id, std::function<Awaitable<void>()> work) {
  View layer = ZStack({std::move(content)});
  layer.task(std::move(id), std::move(work));
  return layer;
}

}  // namespace

std::optional<ColorScheme> preferredColorScheme(ThemePref pref) {
  switch (pref) {
    case ThemePref::light: return ColorScheme::light;
    case ThemePref::dark: return ColorScheme::dark;
    case ThemePref::system:
    case ThemePref::neutral: return std::nullopt;
  }
  return std::nullopt;
}

void setWindowToolbarVisible(bool visible) {
  Defaults::standard().setBoolean("QuorWindowToolbarVisible", visible);
  NotificationCenter::defaultCenter().post("QuorWindowToolbar", {{"visible", visible}});
}

View RootView() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const Theme& theme = Theme::shared();
    const bool session = model.onboarding.session();
    const bool wide = context.environment().isWide;
    const std::weak_ptr<AppModel> weakModel = model.weak_from_this();

    View gate = session ? AppShell() : OnboardingFlow();
    gate.transition(Transition::opacity()).id(session ? "shell" : "onboarding");
    // A view animates with one curve, so the cross-fade and the accent change take a layer each.
    View crossFade = ZStack({std::move(gate)});
    crossFade.animation(Animation::easeInOut(0.3), session ? "shell" : "onboarding");
    View root = ZStack({std::move(crossFade)});
    root.frame({.maxWidth = infinity, .maxHeight = infinity})
        .background(Theme::backgroundColor())
        .tint(theme.accentColor())
        .animation(Animation::easeInOut(0.25), theme.accentColor().description());
    if (const std::optional<ColorScheme> scheme = preferredColorScheme(theme.pref()))
      root.preferredColorScheme(*scheme);

    root.onAppear([weakModel, session, wide] {
          setWindowToolbarVisible(session);
          if (const std::shared_ptr<AppModel> model = weakModel.lock()) model->isWide.set(wide);
        })
        .onChange<bool>(session, [](const bool&, const bool& now) { setWindowToolbarVisible(now); })
        .onChange<bool>(wide,
                        [weakModel](const bool&, const bool& now) {
                          if (const std::shared_ptr<AppModel> model = weakModel.lock()) model->isWide.set(now);
                        })
        .onChange<ScenePhase>(context.environment().scenePhase,
                              [weakModel](const ScenePhase&, const ScenePhase& now) {
                                if (now == ScenePhase::active)
                                  WeakAppModel(weakModel).start(refreshOnActivation(weakModel));
                              })
        .task(BadgeKey::of(model).id(), badgeTask(weakModel));
    // The reminder key is made from a year of classes and plans, so it is kept until one of them changes.
    const State<std::shared_ptr<DerivedValue<std::string>>> reminderKey =
        context.state("reminder-key", std::make_shared<DerivedValue<std::string>>([weakModel] {
                        const std::shared_ptr<AppModel> shown = weakModel.lock();
                        return shown ? ReminderKey::of(*shown).id() : std::string();
                      }));
    View tasks = withTask(std::move(root), reminderKey.get()->get(), reminderTask(weakModel));
    tasks = withTask(std::move(tasks), ExportKey::of(model).id(), exportTask(weakModel));
    // Read again whenever the permission changes, as on the return from the settings page.
    const auto permission = static_cast<int>(UserNotificationCenter::current().authorizationStatus());
    tasks = withTask(std::move(tasks), "notification-status-" + std::to_string(permission),
                     startUpTask(weakModel, &AppModel::refreshNotificationStatus));
    // The device calendar's access likewise, as it is answered on the calendar's settings page.
    const auto calendarAccess = static_cast<int>(model.appleCal->store().authorizationStatus());
    tasks = withTask(std::move(tasks), "calendar-access-" + std::to_string(calendarAccess),
                     [weakModel]() -> Awaitable<void> {
                       if (const std::shared_ptr<AppModel> shown = weakModel.lock())
                         co_await shown->appleCal->refreshAccess();
                     });
    tasks = withTask(std::move(tasks), "startup-session", startUpTask(weakModel, &AppModel::bootstrapSession));
    return withTask(std::move(tasks), "menu-bar", [weakModel] { return publishMenuBar(weakModel); });
  });
}

}  // namespace quorvel
