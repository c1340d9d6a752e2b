/*
 * Builds the panel inside a component, so the choice between glass and material can read the
 * system version from the view context. Each material sets its own background and edge, and both
 * then share one shadow.
 */
#include "app/shell/panel_surface.h"

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

constexpr double cornerRadius = 26;

// The edge lies over the whole panel; it only draws, so the controls under it keep their touches.
View edge(Fill fill) {
  return RoundedRectangle(cornerRadius).strokeBorder(std::move(fill), {.width = 1}).allowsHitTesting(false);
}

}  // namespace

View PanelSurface(View content, PanelMaterial material) {
  return Component([content = std::move(content), material](ViewContext& context) {
    View surface = content;
    if (material == PanelMaterial::glass) {
      if (context.environment().systemVersion >= 26)
        surface.glassEffect(Glass{}, Shape::roundedRectangle(cornerRadius));
      else surface.background(Fill(Material::regular), Shape::roundedRectangle(cornerRadius));
      surface.overlay(edge(LinearGradient{{{Color::white().opacity(0.22), 0}, {Color::white().opacity(0.04), 1}},
                                          UnitPoint::top(),
                                          UnitPoint::bottom()}));
    } else {
      // The clip comes before the edge and the shadow, as a later one would cut off the shadow
      // outside the rectangle.
      surface.background(Theme::surfaceColor()).clipShape(Shape::roundedRectangle(cornerRadius));
      surface.overlay(edge(Theme::borderColor()));
    }
    // The offset of -6 is horizontal and 0 vertical, which moves the shadow to the left.
    surface.shadow(Color::black().opacity(0.35), 24, -6, 0);
    return surface;
  });
}

}  // namespace quorvel
