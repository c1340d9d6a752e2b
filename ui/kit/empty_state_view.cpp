/*
 * Draws an empty page: a glowing badge, a title and a message, then buttons and a hint when the
 * state has them. `body` copies the state into a component, which rebuilds the rows at each render
 * from the environment's appearance and page height; `badge` and `buttonRow` make the two
 * composite rows. Given a page height, the block gets a minimum height and is centred in it.
 */
#include "ui/kit/empty_state_view.h"

#include <algorithm>

#include "platform/ui/view/view_context.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/glass_refresh.h"
#include "ui/kit/mac_page_height.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

View badge(const std::string& symbol, ColorScheme scheme) {
  // The accent is resolved for one appearance, so the glow is right only while `scheme` is
  // current; `body` passes the environment's at each render.
  const Color accent = Theme::shared().accentColor().resolved({scheme});
  // The fade ends at radius 80, the edge of the 160 circle, so the glow has no visible rim.
  View glow =
      Circle()
          .fill(RadialGradient{{{accent.opacity(0.18), 0}, {accent.opacity(0), 1}}, UnitPoint::center(), 10, 80})
          .frame({.width = 160, .height = 160});
  View tile = RoundedRectangle(24)
                  .fill(Theme::surfaceColor())
                  .overlay(RoundedRectangle(24).strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1}))
                  .frame({.width = 84, .height = 84})
                  .shadow(Color::black().opacity(0.18), 14, 0, 8);
  View icon = views::Image(symbol).font(Font::system(36)).foregroundStyle(Theme::shared().accentColor());
  // The row takes 130 in height though the glow is 160, so the glow reaches 15 past it above and
  // below.
  return ZStack({std::move(glow), std::move(tile), std::move(icon)}).frame({.height = 130});
}

// The secondary and further buttons: glass on the newer systems, bordered before, and
// built afresh when the appearance switches, as every glass button is.
View quietButton(View label, std::function<void()> action) {
  return GlassRefresh(adaptiveButtonStyle(Button(std::move(label), std::move(action)).controlSize(ControlSize::large),
                                          ButtonProminence::standard));
}

View buttonRow(const EmptyStateView& state) {
  Views buttons;
  // A title without an action, or an action without a title, gives no button.
  if (state.actionTitle && state.action) {
    Views label;
    if (state.actionSymbol) label.push_back(views::Image(*state.actionSymbol));
    label.push_back(Text(*state.actionTitle));
    // `fixedSize` keeps the title whole on its one line. The 8 here adds to the 20 the style pads
    // a hugging label with, 28 on each side.
    View primary = buttonStyle(Button(HStack(8, VerticalAlignment::center, std::move(label))
                                          .lineLimit(1)
                                          .fixedSize()
                                          .padding(Edges::horizontal, 8),
                                      state.action),
                               PrimaryButtonStyle{.minHeight = 44, .fullWidth = false});
    // The screen's default action: Return presses it.
    primary.keyboardShortcut("return", state.action);
    buttons.push_back(std::move(primary));
  }
  if (state.secondaryTitle && state.secondaryAction)
    buttons.push_back(quietButton(Text(*state.secondaryTitle).lineLimit(1).fixedSize(), state.secondaryAction));
  for (std::size_t index = 0; index < state.more.size(); ++index) {
    const EmptyStateView::MoreButton& more = state.more[index];
    // The position serves as the id, so two buttons with the same title stay distinct.
    buttons.push_back(
        quietButton(Label(more.title, more.symbol).lineLimit(1).fixedSize(), more.action).id(std::to_string(index)));
  }
  // Buttons at their ideal sizes can be wider together than a phone: the row wraps then, rather
  // than running past both edges of the window.
  return WrapStack(10, 10, std::move(buttons)).padding(Edges::top, 28);
}

}  // namespace

View EmptyStateView::body() const {
  return Component([state = *this](ViewContext& context) {
    const Environment& environment = context.environment();
    Views rows;
    rows.push_back(badge(state.symbol, environment.colorScheme));
    rows.push_back(Text(state.title)
                       .font(Font::system(26, FontWeight::bold))
                       .tracking(-0.5)
                       .multilineTextAlignment(HorizontalAlignment::center)
                       .padding(Edges::top, 14));
    // The message wraps at 440 and takes the full height of its lines instead of being cut short.
    rows.push_back(Text(state.message)
                       .font(Font::system(15))
                       .foregroundStyle(Theme::mutedColor())
                       .multilineTextAlignment(HorizontalAlignment::center)
                       .frame({.maxWidth = 440})
                       .fixedSize(Axis::vertical)
                       .padding(Edges::top, 10));
    if (state.actionTitle || state.secondaryTitle) rows.push_back(buttonRow(state));
    if (state.hint)
      rows.push_back(Label(*state.hint, "square.and.arrow.down")
                         .font(Font::system(12, FontWeight::medium))
                         .foregroundStyle(Theme::mutedColor())
                         .padding(Edges::top, 16));
    const double pageHeight = environment.value<MacPageHeightKey>();
    // With no page height the minimum stays unset and the block is as tall as its rows. Otherwise
    // a page of 700 gives 500, and one of 150 gives 0 instead of -50.
    std::optional<double> minHeight;
    if (pageHeight > 0) minHeight = std::max(0.0, pageHeight - 200);
    return VStack(0, HorizontalAlignment::center, std::move(rows))
        .padding(Edges::horizontal, 40)
        .frame({.maxWidth = infinity, .minHeight = minHeight, .alignment = Alignment::center()});
  });
}

}  // namespace quorvel
