#include "intents/widget_action.h"

#include "intents/widget_action_handler.h"
#include "model/shared_storage.h"
#include "platform/bundle/system_version.h"
#include "platform/runtime/best_effort.h"
#include "platform/runtime/main_queue.h"
#include "platform/widgetkit/control_center.h"
#include "platform/widgetkit/widget_center.h"

namespace quorvel {

WidgetActionHandler widgetActionHandler;

namespace {

constexpr int handlerLooks = 30;
constexpr double handlerWaitSeconds = 0.1;

// Once the changes made so far are in the file, which the widget program reads as it reloads.
void reloadWidgetsAndControls() {
  sharedDefaults().afterWrites([controls = systemMajorVersion() >= 26] {
    WidgetCenter::shared().reloadAllTimelines();
    if (controls) ControlCenter::shared().reloadAllControls();
  });
}

}  // namespace

Awaitable<void> WidgetAction::submit(WidgetAction action) {
  assertOnMainQueue();
  enqueue(action);
  applyToCaches(action);
  sharedDefaults().afterWrites([] { WidgetCenter::shared().reloadAllTimelines(); });
  for (int waits = 0;;) {
    // A handler filled while this waits (the app model was just made) is used at the next step.
    if (widgetActionHandler) {
      const WidgetActionHandler handler = widgetActionHandler;
      if (co_await handler(action)) remove(action.id);
      reloadWidgetsAndControls();
      co_return;
    }
    co_await sleepThroughCancellation(handlerWaitSeconds);
    if (++waits == handlerLooks) {
      reloadWidgetsAndControls();
      co_return;
    }
  }
}

}  // namespace quorvel
