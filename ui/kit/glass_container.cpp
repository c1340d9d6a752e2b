#include "ui/kit/glass_container.h"

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View QuorGlassContainer(std::optional<double> spacing, View content) {
  return views::Component([spacing, content = std::move(content)](ViewContext& context) {
    if (context.environment().systemVersion >= 26) return views::GlassEffectContainer(spacing, content);
    return content;
  });
}

}  // namespace quorvel
