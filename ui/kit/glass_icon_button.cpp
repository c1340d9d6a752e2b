#include "ui/kit/glass_icon_button.h"

#include "platform/ui/view/views.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/glass_refresh.h"
#include "ui/kit/mac_header_label.h"
#include "ui/theme/theme.h"

namespace quorvel {

View GlassIconButton(std::string systemImage, std::string label, double size, HoverTitle title,
                     std::function<void()> action) {
  const MacHeaderLabel face{.systemImage = std::move(systemImage),
                            .title = label,
                            .expands = title == HoverTitle::slidesOut,
                            .side = size - 14,
                            .tint = Theme::foregroundColor()};
  // The layer's glass and bordered buttons are capsules already.
  View button = views::Button(face.body(), std::move(action));
  button.accessibilityLabel(label).help(label);
  return GlassRefresh(adaptiveButtonStyle(std::move(button), ButtonProminence::standard));
}

}  // namespace quorvel
