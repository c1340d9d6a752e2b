#pragma once
// What lets a widget act: square shortcut tiles and accent capsules that open the app at
// an action's route, a pair of decline and accept buttons that perform intents in the
// widget's own process without opening the app, invitation cards for empty states and
// prompts, and the shape style of the widget's accent.
//
//   WActionTile(WAction::scanEvent, 46, Caption::shown, 0.5)
//   WAnswerButtons(AnswerMeetupIntent(meetup.id, Answer::accept), AnswerMeetupIntent(meetup.id, Answer::decline),
//                  30, Caption::hidden)
//   WInvite(QuorGlyphKind::moon, "Nothing planned", "Enjoy the evening", WAction::newEvent, std::nullopt,
//           InviteSize::regular)

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "intents/w_action.h"
#include "platform/runtime/awaitable.h"
#include "platform/ui/view/views.h"
#include "widgets/glyphs/quor_glyph.h"

namespace quorvel {

// The widget's accent as a fill, for the shapes drawn in it.
struct WAccentFill {
  static Fill resolve(const Environment& environment);
};

// Whether a tile shows its action's short title under it, and answer buttons their words.
enum class Caption { shown, hidden };

// A square tile of the action's glyph, with its short title under it when `title` is
// shown, that opens the app at the action's route.
View WActionTile(WAction action, double size, Caption title, double glyphShare);
// A capsule in the accent with the action's glyph and `text` (absent: the short title),
// opening the app like the tile.
View WActionCapsule(WAction action, std::optional<std::string> text, double height);
// A compact prompt is smaller and leaves its action out.
enum class InviteSize : std::uint8_t { regular, compact };

// A prompt at the bottom leading corner of its space: the glyph in a tinted circle, a
// title, a subtitle and, unless `compact`, a capsule for `action`.
View WInvite(QuorGlyphKind glyph, std::string title, std::string subtitle, std::optional<WAction> action,
             std::optional<std::string> actionText, InviteSize compact);

// The decline button on the left performs `no`, the confirm button on the right `yes`;
// each is `size` tall, and round when their words are hidden.
View answerButtons(std::function<Awaitable<void>()> yes, std::function<Awaitable<void>()> no, double size,
                   Caption words);

// Performs a copy of `intent`, which the coroutine's frame owns while it runs.
template <class Intent>
Awaitable<void> performOwned(Intent intent) {
  co_await intent.perform();
}

template <class Yes, class No>
View WAnswerButtons(Yes yes, No no, double size, Caption words) {
  return answerButtons([yes = std::move(yes)] { return performOwned(yes); },
                       [no = std::move(no)] { return performOwned(no); }, size, words);
}

}  // namespace quorvel
