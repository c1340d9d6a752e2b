#include "app/shell/quorvel_window.h"

#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "app/shell/app_command_menus.h"
#include "app/shell/app_delegate.h"
#include "app/shell/root_view.h"
#include "model/shared_storage.h"
#include "platform/appkit/desktop_chrome.h"
#include "platform/notifycenter/notification_center.h"
#include "platform/runtime/task.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "services/notifications/reminder_scheduling.h"
#include "services/widgetbridge/pending_route.h"
#include "stores/meetup_chat_store.h"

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
  // An intent run in this process leaves a route and says so; one observer for the app.
  static std::optional<ObserverToken> pendingRouteObserver;
  if (pendingRouteObserver) NotificationCenter::defaultCenter().removeObserver(*pendingRouteObserver);
  pendingRouteObserver = NotificationCenter::defaultCenter().addObserver(
      std::string(pendingRouteDidSet), NotificationCenter::Delivery::mainQueue, [weakModel](const Notification&) {
        if (const std::shared_ptr<AppModel> model = weakModel.lock()) model->consumePendingRoute();
      });
}

// What widgets and intents left for the app while it was away (a route, actions), read from
// the suite as the widget program wrote it, then taken and performed one by one.
void takeWhatWidgetsLeft(const std::weak_ptr<AppModel>& weakModel) {
  WeakAppModel(weakModel).start([weakModel]() -> Awaitable<void> {
    co_await sharedDefaults().reread();
    std::shared_ptr<AppModel> model = weakModel.lock();
    if (!model) co_return;
    model->consumePendingRoute();
    Awaitable<void> drain = model->processWidgetActions();
    // The drain holds the model only while it performs an action.
    model.reset();
    co_await std::move(drain);
  });
}

}  // namespace

void sceneBecameActive(const std::weak_ptr<AppModel>& weakModel) {
  takeWhatWidgetsLeft(weakModel);
  // Let run on its own: the nudge is taken away before it is planned again, so a refresh
  // cut short as the app quits would leave the student without one.
  (void)Task::start(refreshComebackNudge());
}

void handleDeviceToken(const std::weak_ptr<AppModel>& weakModel, const std::string& tokenHex) {
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) return;
  model->pushToken.set(tokenHex);
  // Without a session the model registers the stored token when one starts.
  if (!model->isSignedIn()) return;
  WeakAppModel(weakModel).start([weakModel, tokenHex]() -> Awaitable<void> {
    if (const std::shared_ptr<AppModel> model = weakModel.lock()) co_await model->registerPushToken(tokenHex);
  });
}

View QuorvelWindow() {
  return views::Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const std::weak_ptr<AppModel> weakModel = model.weak_from_this();
    View window = RootView();
    window
        .onAppear([weakModel] {
          installHandlers(weakModel);
          // A window shown for the first time is an activation too: the page starts active.
          takeWhatWidgetsLeft(weakModel);
        })
        .onChange<ScenePhase>(context.environment().scenePhase, [weakModel](const ScenePhase&, const ScenePhase& now) {
          if (now == ScenePhase::active) sceneBecameActive(weakModel);
        });
    // The menu bar is the desktop window's; the root view keeps its place either way, so a
    // resize never restarts its tasks.
    // The menu bar lies over the root view's top edge, which makes room for it; an inset of
    // its own would take the root view out of the window's fill.
    // In full screen the menu bar hides, as the desktop's own does; the shell then reaches the top edge.
    const bool wide = context.environment().isWide;
    const bool menuBarShown = wide && !context.environment().windowFullScreen;
    // The window's toolbar, while the desktop window shows it, lies below the menu bar in the same way.
    const bool toolbarShown = wide && desktopToolbarShown(context.environment());
    window = DesktopWindowTracking(std::move(window));
    View top = menuBarShown ? AppCommandMenuBar(model) : views::EmptyView();
    if (toolbarShown) {
      // As tall as the two strips: a layer over the window takes the clicks wherever it reaches.
      top = views::VStack(0, HorizontalAlignment::leading, {std::move(top), DesktopToolbar()});
      top.frame({.height = menuBarHeight + desktopToolbarHeight, .maxWidth = infinity, .alignment = Alignment::top()});
    }
    window.padding(Edges::top, (wide ? menuBarHeight : 0) + (toolbarShown ? desktopToolbarHeight : 0))
        .overlay(std::move(top), Alignment::top());
    return withAppCommandKeys(std::move(window), model);
  });
}

}  // namespace quorvel
