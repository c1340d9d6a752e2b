/*
 * Attaches the clear background first, then sets the link on that root only if the text parses and
 * has a scheme.
 */
#include "widgets/lock/lock_accessory.h"

#include "platform/ui/view/widget_views.h"
#include "platform/url/url.h"

namespace quorvel {

using namespace views;

View LockAccessory(View content, const std::string& url) {
  View root = containerBackground(std::move(content), Rectangle().fill(Color::clear()));
  if (const std::optional<Url> link = Url::parse(url); link && link->scheme()) root.widgetURL(link->absoluteString());
  return root;
}

}  // namespace quorvel
