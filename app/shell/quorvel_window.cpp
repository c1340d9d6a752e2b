#include "app/shell/quorvel_window.h"

#include "app/model/app_model_key.h"
#include "app/shell/app_command_menus.h"
#include "app/shell/app_delegate.h"
#include "app/shell/root_view.h"
#include "platform/appkit/desktop_chrome.h"
#include "platform/runtime/task.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "services/notifications/push_token_registration.h"
#include "services/notifications/reminder_scheduling.h"

namespace quorvel {

namespace {

// A second window installs equivalent handlers, bound to the same model.
void installHandlers(const std::weak_ptr<AppModel>& weakModel) {
  AppDelegate::isChatOpen = [weakModel](const std::string& meetupID) {
    const std::shared_ptr<AppModel> model = weakModel.lock();
    return model && model->chat.openMeetup() == meetupID;
  };
  AppDelegate::onOpenSettings = [weakModel] {
    if (const std::shared_ptr<AppModel> model = weakModel.lock()) model->selectTab(AppTab::profile);
  };
  AppDelegate::setOnDeviceToken([weakModel](const std::string& token) { handleDeviceToken(weakModel, token); });
  AppDelegate::setOnRoute([weakModel](const NotificationRoute& route) {
    if (const std::shared_ptr<AppModel> model = weakModel.lock()) model->openNotificationRoute(route);
  });
}

}  // namespace

void handleDeviceToken(const std::weak_ptr<AppModel>& weakModel, const std::string& tokenHex) {
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) return;
  model->pushToken.set(tokenHex);
  // Without a session the model registers the stored token when one starts.
  if (!model->isSignedIn()) return;
  Task::start([weakModel, tokenHex]() -> Awaitable<void> {
    if (const std::shared_ptr<AppModel> model = weakModel.lock()) co_await registerDeviceToken(model->auth, tokenHex);
  });
}

View QuorvelWindow() {
  return views::Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const std::weak_ptr<AppModel> weakModel = model.weak_from_this();
    View window = RootView();
    // FIXME: activation drains the widget actions too, once the model's `processWidgetActions` is built.
    window.onAppear([weakModel] { installHandlers(weakModel); })
        .onChange<ScenePhase>(context.environment().scenePhase, [weakModel](const ScenePhase&, const ScenePhase& now) {
          if (now != ScenePhase::active) return;
          if (const std::shared_ptr<AppModel> model = weakModel.lock()) model->consumePendingRoute();
          Task::start(refreshComebackNudge());
        });
    // The menu bar is the desktop window's; the root view keeps its place either way, so a
    // resize never restarts its tasks.
    // The menu bar lies over the root view's top edge, which makes room for it; an inset of
    // its own would take the root view out of the window's fill.
    // In full screen the menu bar hides, as the desktop's own does; the shell then reaches the top edge.
    const bool wide = context.environment().isWide;
    const bool menuBarShown = wide && !context.environment().windowFullScreen;
    window = DesktopWindowChrome(std::move(window));
    window.padding(Edges::top, wide ? menuBarHeight : 0)
        .overlay(menuBarShown ? AppCommandMenuBar(model) : views::EmptyView(), Alignment::top());
    return withAppCommandKeys(std::move(window), model);
  });
}

}  // namespace quorvel
