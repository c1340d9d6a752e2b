#include "ui/kit/glass_chip.h"

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "ui/kit/glass_refresh.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

View GlassChip(std::string title, bool selected, std::function<void()> action) {
  View chip = Component([title = std::move(title), selected, action = std::move(action)](ViewContext& context) {
    const Environment& environment = context.environment();
    const DynamicColor accent = Theme::shared().accentColor();
    View label = Text(title)
                     .font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
                     .foregroundStyle(selected ? Theme::accentForegroundColor() : Theme::foregroundColor())
                     .padding(Edges::horizontal, 16)
                     .frame({.minHeight = 36});
    View button = Button(std::move(label), action);
    if (environment.systemVersion >= 26) {
      const Color tint = selected ? accent.resolved(environment.colorTraits()) : Color::clear();
      button.glassEffect({.tint = tint, .interactive = true}, Shape::capsule());
    } else if (selected) {
      button.background(Capsule().fill(accent.opacity(0.9)));
    } else {
      button.background(Capsule().fill(Material::regular));
    }
    if (selected) button.accessibilitySelected();
    return button;
  });
  return GlassRefresh(std::move(chip));
}

}  // namespace quorvel
