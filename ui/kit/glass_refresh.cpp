/*
 * Reads the colour scheme while the component builds and makes it the group's id, so a new scheme
 * gives new identity.
 */
#include "ui/kit/glass_refresh.h"

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View GlassRefresh(View content) {
  return views::Component([content = std::move(content)](ViewContext& context) {
    return views::Group({content}).id(context.environment().colorScheme == ColorScheme::dark ? "dark" : "light");
  });
}

}  // namespace quorvel
