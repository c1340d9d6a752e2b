/*
 * Keeps the entry as one string behind `code` and draws the boxes from its graphemes, so no box
 * holds text of its own. A change to the text is filtered by `numericPrefix`, written back if the
 * filter altered it, and, when complete, followed by a delayed task that calls `onComplete`. The
 * filter, the boxes and the completeness check all count graphemes and have to keep to the same
 * unit.
 */
#include "screens/21-onboarding/code_boxes.h"

#include "platform/runtime/clock.h"
#include "platform/runtime/pause.h"
#include "platform/runtime/task.h"
#include "platform/text/graphemes.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

constexpr double completionDelay = 0.25;

// The order of the tests is their priority: a rejected code shows in every box, filled or not,
// before the accent colour is considered.
DynamicColor borderColor(bool invalid, bool filled, bool next) {
  if (invalid) return Theme::destructiveColor();
  if (filled || next) return Theme::shared().accentColor();
  return Theme::borderColor();
}

// With three digits entered, boxes 0 to 2 are filled and box 3 is next while the field has focus.
// With six digits no box is next.
View box(const std::vector<std::string>& digits, std::size_t index, bool invalid, bool focused) {
  const bool filled = digits.size() > index;
  const bool next = focused && digits.size() == index;
  return Text(filled ? digits[index] : "")
      .font(Font::system(24, FontWeight::semibold))
      .monospacedDigit()
      .frame({.maxWidth = infinity, .minHeight = 56})
      .background(Theme::surfaceColor(), Shape::roundedRectangle(14))
      .border(borderColor(invalid, filled, next), 1, Shape::roundedRectangle(14))
      .scaleEffect(filled ? 1.04 : 1)
      .animation(Animation::spring(0.3, 0.6), filled ? digits[index] : "");
}

}  // namespace

// The limit counts kept characters and not those read: "12-34 567" with a limit of 6 gives
// "123456". A limit of 0 gives an empty string.
std::string numericPrefix(std::string_view text, std::size_t limit) {
  std::string kept;
  std::size_t count = 0;
  for (const std::string& character : text::graphemes(text)) {
    if (count == limit) break;
    if (!text::isNumber(character)) continue;
    kept += character;
    ++count;
  }
  return kept;
}

View CodeBoxes::body() const {
  // The component keeps a copy of the struct, because `body()` may be called on a temporary that
  // is gone when the builder runs.
  return Component([boxes = *this](ViewContext& context) {
    State<bool> focused = context.state("focused", false);
    const std::string shown = boxes.code.get();
    const std::vector<std::string> digits = text::graphemes(shown);
    Views row;
    for (std::size_t index = 0; index < boxCount; ++index)
      row.push_back(box(digits, index, boxes.invalid, focused.get()));

    TextFieldOptions options{.keyboard = TextFieldOptions::Keyboard::numberPad, .contentType = "one-time-code"};
    // The field is shrunk and made almost transparent instead of being left out, as it has to be
    // in the view tree to hold the focus.
    View field = TextField("", boxes.code, options)
                     .focused(focused.binding())
                     .accessibilityLabel("6 digit verification code")
                     .frame({.width = 1, .height = 1})
                     .opacity(0.01);
    field.onChange<std::string>(
        shown, [code = boxes.code, onComplete = boxes.onComplete](const std::string&, const std::string& now) {
          const std::string cleaned = numericPrefix(now, boxCount);
          // Text that is already clean is not written back, so it does not cause a needless
          // change.
          if (cleaned != now) code.set(cleaned);
          if (text::graphemeCount(cleaned) != boxCount) return;
          // Let run on its own: the code is whole, so it completes even when the boxes go first.
          (void)Task::start([onComplete]() -> Awaitable<void> {
            co_await pause(completionDelay);
            if (onComplete) onComplete();
          });
        });
    // The visible row passes a tap on as focus, since the field itself is just one point wide and
    // high.
    return ZStack(
               {
                   std::move(field),
                   HStack(8, VerticalAlignment::center, std::move(row)).onTapGesture([focused] { focused.set(true); }),
               })
        .onAppear([focused] { focused.set(true); });
  });
}

}  // namespace quorvel
