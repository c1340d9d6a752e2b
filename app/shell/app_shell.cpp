#include "app/shell/app_shell.h"

#include "app/model/app_model_key.h"
#include "app/shell/app_command_menus.h"
#include "app/shell/mac_get_app_button.h"
#include "app/shell/mac_get_app_panel.h"
#include "app/shell/mac_panel_dock.h"
#include "app/shell/mac_side_panel.h"
#include "app/shell/screen_registry.h"
#include "app/shell/sheet_container.h"
#include "app/shell/sheet_router.h"
#include "app/shell/sidebar_layout.h"
#include "app/shell/tab_screens.h"
#include "platform/notifycenter/notification_center.h"
#include "platform/runtime/async_stream.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/task.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "stores/notification_feed_store.h"
#include "stores/onboarding_store.h"
#include "ui/kit/mac_page_height.h"
#include "ui/kit/toast_overlay.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

const Animation kitMotion = Animation::timingCurve(0.32, 0.72, 0, 1, 0.42);

std::string tabBadge(const AppModel& model, AppTab tab, int dotStep) {
  switch (tab) {
    case AppTab::schedule:
    case AppTab::calendar:
    case AppTab::exams: return scanBadgeText(model.scanBadges.get(), tab, dotStep);
    case AppTab::notifications: {
      const int unread = model.feed.unreadCount();
      return unread > 0 ? std::to_string(unread) : std::string();
    }
    default: return {};
  }
}

// Only the selected tab's screen is built: the tab view shows no other.
View adaptiveTabView(AppModel& model, int dotStep, double pageHeight) {
  std::vector<Tab> tabs;
  for (AppTab tab : shownTabs(model)) {
    View screen = model.tab.get() == tab ? tabScreen(tab, model) : EmptyView();
    screen.tint(Theme::shared().accentColor()).environment<MacPageHeightKey>(pageHeight);
    tabs.push_back(Tab{.value = std::string(rawValue(tab)),
                       .title = std::string(title(tab)),
                       .symbol = std::string(tabSymbol(tab)),
                       .badge = tabBadge(model, tab, dotStep),
                       .content = std::move(screen)});
  }
  Binding<std::string> selection([&model] { return std::string(rawValue(model.tab.get())); },
                                 [&model](std::string raw) {
                                   if (std::optional<AppTab> tab = appTabFromRawValue(raw)) model.selectTab(*tab);
                                 });
  const DynamicColor tint = Theme::shared().sidebarTintColor();
  // Named, so that the page keeps it as it is while the tabs switch around it.
  View foot = model.getAppButtonDismissed() ? EmptyView() : MacGetAppButton(13).id("get-app-button");
  View view = TabView(std::move(selection), std::move(tabs), std::move(foot));
  view.tint(tint).id(tint.description());
  return view;
}

// The phone-app panel over everything, while it is open.
View getAppLayer(const AppModel& model) {
  const bool open = model.getAppOpen.get();
  View layer = ZStack({open ? MacGetAppPanel().zIndex(20) : EmptyView()});
  layer.animation(Animation::easeOut(0.2), open ? "open" : "closed");
  return layer;
}

// A compact window shows no parked panel, but the parked sheets' screens live on out of
// sight and out of the layout, so a reading goes on and its results wait for a wider window.
View hiddenParkedSheets(const AppModel& model) {
  const std::optional<AppSheet>& onScreen = model.sheet.get();
  Views layer;
  for (const AppSheet& sheet : model.parkedSheets.get())
    if (!onScreen || onScreen->id() != sheet.id())
      layer.push_back(MacSidePanel(sheet, PanelPresence::parked).id(sheet.id()));
  if (layer.empty()) return EmptyView();
  View stack = ZStack(std::move(layer));
  stack.frame({.width = 0, .height = 0}).clipped().allowsHitTesting(false).accessibilityHidden();
  return stack;
}

View sidePanelLayer(AppModel& model, bool wide) {
  if (!wide) return hiddenParkedSheets(model);
  const std::optional<AppSheet>& onScreen = model.sheet.get();
  Views layer;
  if (onScreen && isPlainSheet(*onScreen, AppSheet::Plain::notificationsPrompt)) {
    layer.push_back(MacNotificationsCard().zIndex(10));
  } else {
    for (const AppSheet& sheet : panelSheets(model)) {
      const bool shown = onScreen && onScreen->id() == sheet.id();
      View panel = MacSidePanel(sheet, shown ? PanelPresence::shown : PanelPresence::parked);
      panel.zIndex(shown ? 10 : 0).id(sheet.id());
      layer.push_back(std::move(panel));
    }
  }
  View stack = ZStack(std::move(layer));
  // Parked panels alone still span the window: without one on screen, clicks go to the page.
  stack.allowsHitTesting(onScreen.has_value())
      .animation(sidePanelAnimation(), onScreen ? onScreen->id() : std::string());
  return stack;
}

// The reading badges advance one frame every 0.28 s while a parked scan reads.
Awaitable<void> advanceReadingDots(State<int> dotStep) {
  while (true) {
    co_await Clock::shared().sleep(0.28);
    dotStep.set(dotStep.get() + 1);
  }
}

// The permission question comes 2 s after the schedule tab opens; leaving it first cancels it.
Awaitable<void> promptForNotifications(std::weak_ptr<AppModel> weakModel) {
  co_await Clock::shared().sleep(2);
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  OnboardingState state = model->onboarding.state();
  state.notifPending = false;
  model->onboarding.setState(state);
  model->presentSheet(AppSheet{AppSheet::Plain::notificationsPrompt});
}

}  // namespace

std::vector<AppSheet> panelSheets(const AppModel& model) {
  std::vector<AppSheet> sheets = model.parkedSheets.get();
  const std::optional<AppSheet>& onScreen = model.sheet.get();
  if (!onScreen) return sheets;
  for (const AppSheet& parked : sheets)
    if (parked.id() == onScreen->id()) return sheets;
  sheets.push_back(*onScreen);
  return sheets;
}

// "full" of a "QuorWindowFullScreen"; anything but a flag counts as leaving full screen.
bool announcedFullScreen(const Notification& note) {
  const auto full = note.userInfo.find("full");
  return full != note.userInfo.end() && full->is_boolean() && full->get<bool>();
}

// Follows the desktop window's full screen for as long as the shell shows.
Awaitable<void> followWindowFullScreen(State<bool> windowFullScreen) {
  AsyncStream<bool> announcements;
  NotificationCenter& center = NotificationCenter::defaultCenter();
  struct Observation {
    ObserverToken token;
    ~Observation() { NotificationCenter::defaultCenter().removeObserver(token); }
  } observation{
      center.addObserver("QuorWindowFullScreen", NotificationCenter::Delivery::mainQueue,
                         [announcements](const Notification& note) { announcements.push(announcedFullScreen(note)); })};
  while (const std::optional<bool> full = co_await announcements.next()) windowFullScreen.set(*full);
}

View AppShell() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const bool wide = context.environment().isWide;
    const int systemVersion = context.environment().systemVersion;
    State<double> pageHeight = context.state("pageHeight", 0.0);
    State<int> dotStep = context.state("dotStep", 0);
    State<bool> windowFullScreen = context.state("windowFullScreen", false);
    State<double> sheetContentHeight = context.state("sheetContentHeight", initialSheetContentHeight);

    Views pages{systemVersion >= 18 ? adaptiveTabView(model, dotStep.get(), pageHeight.get())
                                    : sidebarLayout(model, pageHeight.get())};
    if (model.kitOpen.get()) pages.push_back(StudentKitPage().transition(Transition::move(Edge::trailing)));
    if (model.feedOpen())
      pages.push_back(NotificationsPage().id("notifications-page").transition(Transition::move(Edge::trailing)));
    View stack = ZStack(std::move(pages));
    // In full screen the desktop's menu strip hides, and the tabs reach the window's top edge.
    if (wide && windowFullScreen.get()) stack.padding(Edges::top, -menuBarHeight);
    stack = ZStack({std::move(stack)});
    stack.task("windowFullScreen",
               [windowFullScreen]() -> Awaitable<void> { co_await followWindowFullScreen(windowFullScreen); });
    stack = ZStack({std::move(stack)});
    bool anyReading = false;
    for (const auto& [tab, reading] : model.scanBadges.get()) anyReading = anyReading || reading;
    stack.animation(kitMotion, std::string(model.kitOpen.get() ? "kit" : "") + (model.feedOpen() ? "feed" : ""))
        .onGeometryChange([pageHeight](Size size) { pageHeight.set(size.height); })
        .task(anyReading ? "reading" : "still", [anyReading, dotStep]() -> Awaitable<void> {
          if (anyReading) co_await advanceReadingDots(dotStep);
        });

    // Compact layouts only: on wide ones the binding reads no sheet, and a dismissal
    // that lands after the window turned wide changes nothing.
    const std::optional<AppSheet>& sheet = model.sheet.get();
    const std::weak_ptr<AppModel> weakModel = model.weak_from_this();
    Binding<bool> sheetShown([shown = !wide && sheet.has_value()] { return shown; },
                             [weakModel](bool shown) {
                               if (shown) return;
                               MainQueue::shared().post([weakModel] {
                                 if (const std::shared_ptr<AppModel> model = weakModel.lock();
                                     model && !model->isWide.get())
                                   model->sheet.set(std::nullopt);
                               });
                             });
    if (sheet) {
      const AppSheet presented = *sheet;
      stack.sheet(
          sheetShown,
          [presented, sheetContentHeight, &model] {
            return SheetContainer(presented, sheetContentHeight).environment<AppModelKey>(&model);
          },
          sheetContainerOptions(presented, model, sheetContentHeight.get()));
    }

    View shell = ZStack({std::move(stack), sidePanelLayer(model, wide)});
    shell.overlay(MacPanelDock(), Alignment::bottomTrailing());
    shell = ZStack({std::move(shell), getAppLayer(model)});
    // A toast often tells of what was just done in a panel: it lies over every panel and its dimming.
    View toast = ToastOverlay();
    toast.padding(Edges::bottom, wide ? 70 : 100);
    shell = ZStack(Alignment::bottom(), {std::move(shell), std::move(toast)});

    const std::string promptKey = std::string(model.onboarding.state().notifPending ? "true" : "false") + "-" +
                                  std::string(rawValue(model.tab.get()));
    const bool promptDue = model.onboarding.state().notifPending && model.tab.get() == AppTab::schedule;
    shell
        .onChange<std::string>(sheet ? sheet->id() : std::string(),
                               [sheetContentHeight](const std::string&, const std::string&) {
                                 sheetContentHeight.set(initialSheetContentHeight);
                               })
        .task(promptKey, [promptDue, weakModel]() -> Awaitable<void> {
          if (promptDue) co_await promptForNotifications(weakModel);
        });
    return shell;
  });
}

}  // namespace quorvel
