/*
 * Builds two header controls around the same label face, differing in who tracks the pointer. In
 * the popover button the label watches it by itself; in the menu the control watches it and passes
 * the state down to the label. Each keeps its state in a component outside `GlassRefresh`, so a
 * switch of appearance rebuilds the glass without closing the popover state or losing the hover
 * state.
 */
#include "ui/kit/mac_header_controls.h"

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/glass_refresh.h"
#include "ui/kit/mac_header_label.h"

namespace quorvel {

using namespace views;

namespace {

// An absent `hover` leaves the label to the pointer; a present one, even false, puts the caller in
// charge.
MacHeaderLabel faceOf(std::string symbol, std::string title, DynamicColor tint, std::optional<bool> hover) {
  return MacHeaderLabel{.systemImage = std::move(symbol),
                        .title = std::move(title),
                        .expands = true,
                        .side = 30,
                        .tint = std::move(tint),
                        .hover = hover};
}

}  // namespace

View MacHeaderPopover(std::string symbol, std::string title, DynamicColor tint, std::function<View()> content,
                      HeaderControlSpeech speech) {
  return Component([symbol = std::move(symbol), title = std::move(title), tint = std::move(tint),
                    content = std::move(content), speech = std::move(speech)](ViewContext& context) {
    State<bool> showing = context.state("showing", false);
    // The button flips the state that the popover is bound to, so a second click sets it back to
    // closed.
    View button = Button(faceOf(symbol, title, tint, std::nullopt).body(), [showing] { showing.set(!showing.get()); });
    // The tooltip stays the title even when `speech` supplies a different label.
    button.help(title).accessibilityLabel(speech.label.value_or(title));
    if (!speech.value.empty()) button.accessibilityValue(speech.value);
    button.popover(showing.binding(), content);
    return GlassRefresh(adaptiveButtonStyle(std::move(button), ButtonProminence::standard));
  });
}

View MacHeaderMenu(std::string symbol, std::string title, DynamicColor tint, views::MenuOnChoice onChoice, Views items,
                   HeaderControlSpeech speech) {
  return Component([symbol = std::move(symbol), title = std::move(title), tint = std::move(tint), onChoice,
                    items = std::move(items), speech = std::move(speech)](ViewContext& context) {
    State<bool> hovering = context.state("hovering", false);
    // The capsule is the menu's own face, so a click anywhere on it opens the menu; the
    // label follows the control's hover because the menu takes the pointer.
    View face = faceOf(symbol, title, tint, hovering.get()).body();
    // Padding of 7 on both sides of the 30 pt symbol box makes the capsule 44 high.
    face.padding(7).glassEffect();
    View menu = Menu(std::move(face), items, onChoice);
    menu.help(title).accessibilityLabel(speech.label.value_or(title));
    if (!speech.value.empty()) menu.accessibilityValue(speech.value);
    // Setting the state rebuilds the face with the new `hover` value, and the label reveals or
    // hides its title in response.
    menu.onHover([hovering](bool inside) { hovering.set(inside); });
    return GlassRefresh(std::move(menu));
  });
}

}  // namespace quorvel
