#pragma once
// The surface of a floating panel: a rounded rectangle (radius 26) with a hairline edge
// and a soft shadow to the left. Of glass it is the system's glass from version 26
// on and the regular material before, unclipped, under a white gradient edge; else it is
// the theme's surface colour, clipped to the corners, under a border-coloured edge.
//
//   View panel = PanelSurface(content, PanelMaterial::glass);

#include "platform/ui/view/view.h"

namespace quorvel {

enum class PanelMaterial { glass, themeSurface };

View PanelSurface(View content, PanelMaterial material);

}  // namespace quorvel
