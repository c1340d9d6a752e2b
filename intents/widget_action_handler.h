#pragma once
// The process-wide slot through which an intent that runs in the app's process has its
// widget action carried out at once: the app model fills it once, with a function that
// holds the model weakly and answers whether the action was performed. Empty until then,
// and always in the widget process. Main queue only.
//
//   widgetActionHandler = [weak](WidgetAction action) -> Awaitable<bool> { ... };

#include <functional>

#include "intents/widget_action.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

using WidgetActionHandler = std::function<Awaitable<bool>(WidgetAction)>;

extern WidgetActionHandler widgetActionHandler;

}  // namespace quorvel
