/*
 * Keeps three pieces of state per label: whether the title shows, its measured width, and what the
 * label has added to the shared sum. `reveal` changes the first and the last in one animation,
 * whether the pointer or the owner calls it.
 */
#include "ui/kit/mac_header_label.h"

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "ui/kit/header_expansion.h"

namespace quorvel {

using namespace views;

View MacHeaderLabel::body() const {
  // The component holds a copy, so `body()` can be called on a temporary label.
  return Component([label = *this](ViewContext& context) {
    State<bool> hovering = context.state("hovering", false);
    State<double> textWidth = context.state("textWidth", 0.0);
    State<double> added = context.state("added", 0.0);
    const std::shared_ptr<HeaderExpansion> expansion = context.environment().value<HeaderExpansionKey>();
    // The header grows by what this label adds now and no longer by what it added before.
    auto reveal = [hovering, textWidth, added, expansion](bool shown) {
      withAnimation(Animation::spring(0.36, 0.84), [&] {
        hovering.set(shown);
        const double now = shown ? textWidth.get() + 8 : 0;
        // Taking off `added`, not the current width, keeps the sum balanced when the width is
        // measured after a reveal: a label that added 8 and then measured 52 takes back 8, not 60.
        if (expansion) expansion->extra.set(expansion->extra.get() + now - added.get());
        added.set(now);
      });
    };
    Views items{
        views::Image(label.systemImage).font(Font::system(16)).frame({.width = label.side, .height = label.side})};
    if (label.expands) {
      const bool shown = hovering.get();
      // The text is measured in a box of its own, at its natural width, whatever frame holds it.
      View text = Text(label.title)
                      .font(Font::system(14, FontWeight::medium))
                      .fixedSize()
                      .onGeometryChange([textWidth](Size size) { textWidth.set(size.width); });
      items.push_back(Group({std::move(text)})
                          .padding(Edges::trailing, 8)
                          .frame({.width = shown ? textWidth.get() + 8 : 0, .alignment = Alignment::leading()})
                          .clipped()
                          .opacity(shown ? 1 : 0)
                          .blur(shown ? 0 : 3));
    }
    View stack = HStack(0, VerticalAlignment::center, std::move(items)).foregroundStyle(label.tint);
    if (!label.expands) return stack;
    // This tests whether the owner supplied a value, not what it is; false also turns the pointer
    // off.
    if (!label.hover) stack.onHover(reveal);
    stack.onChange(label.hover, [reveal](const std::optional<bool>&, const std::optional<bool>& now) {
      if (now) reveal(*now);
    });
    return stack;
  });
}

}  // namespace quorvel
