#pragma once
// What lets a widget act: a pair of decline and accept buttons that perform intents in
// the widget's own process, without opening the app, and the shape style of the
// widget's accent.
//
//   WAnswerButtons(AnswerMeetupIntent(meetup.id, true), AnswerMeetupIntent(meetup.id, false), 30, /*labels=*/false)

#include <functional>

#include "platform/runtime/awaitable.h"
#include "platform/ui/view/views.h"

namespace quorvel {

// The widget's accent as a fill, for the shapes drawn in it.
struct WAccentFill {
  static Fill resolve(const Environment& environment);
};

// The decline button on the left performs `no`, the confirm button on the right `yes`;
// each is `size` tall, and round when `labels` is false.
View answerButtons(std::function<Awaitable<void>()> yes, std::function<Awaitable<void>()> no, double size, bool labels);

// Performs a copy of `intent`, which the coroutine's frame owns while it runs.
template <class Intent>
Awaitable<void> performOwned(Intent intent) {
  co_await intent.perform();
}

template <class Yes, class No>
View WAnswerButtons(Yes yes, No no, double size, bool labels) {
  return answerButtons([yes = std::move(yes)] { return performOwned(yes); }, [no = std::move(no)] { return performOwned(no); }, size, labels);
}

}  // namespace quorvel
