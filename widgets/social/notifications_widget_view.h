#pragma once
// The Notifications widget: the top of the app's feed as the app stored it for the
// widgets, in stored order, with the number of unread entries in the header and an
// "All caught up" card when nothing is left to show. It has no buttons: any tap opens
// the feed.
//
//   AtAGlanceWidget(entry, family)   // the widget's content, in its root
//   AtAGlanceWidgetView{.family = family, .entry = quor, .unreadOnly = true}.rows()

#include <cstdint>
#include <vector>

#include "platform/ui/view/view.h"
#include "platform/widgetkit/widget_family.h"
#include "widgets/data/quor_entry.h"
#include "widgets/provider/quor_intent_provider.h"

namespace quorvel {

struct AtAGlanceWidgetView {
  WidgetFamily family = WidgetFamily::systemMedium;
  QuorEntry entry;
  bool unreadOnly = true;

  // Every unread entry of the stored feed, whatever is shown.
  std::int64_t unreadCount() const;
  // The first two (medium) or four (any other family) of the shown list.
  std::vector<WNotif> rows() const;

  View body() const;
};

View AtAGlanceWidget(const QuorConfigEntry& entry, WidgetFamily family);

}  // namespace quorvel
