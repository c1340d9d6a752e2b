#pragma once
// The Shortcuts widget: a grid of up to eight shortcut tiles chosen in its settings and,
// in the medium and large families, a panel over it: what is on now (a strip, or a card
// with a countdown ring and the next item), or the rest of the day.
//
//   ControlCenterWidget(entry)   // the widget's content, in its root
//   ControlCenterWidgetView{.family = WidgetFamily::systemLarge, .entry = quor, .config = config}.layout().tileSize //
//   46

#include <optional>
#include <string>
#include <vector>

#include "intents/shortcut_configurations.h"
#include "platform/ui/view/view.h"
#include "platform/widgetkit/widget_family.h"
#include "widgets/data/quor_entry.h"
#include "widgets/provider/quor_intent_provider.h"

namespace quorvel {

struct ControlCenterWidgetView {
  enum class Panel { none, strip, nowCard, dayPanel };
  // How a family and the top choice lay the widget out.
  struct Layout {
    Panel panel = Panel::none;
    std::vector<WAction> tiles;
    int columns = 4;
    double tileSize = 40;
    std::optional<double> rowSpacing;
    friend bool operator==(const Layout&, const Layout&) = default;
  };
  // What the day panel lists: its label, trailing text, rows and the minute they are drawn at.
  struct DayList {
    std::string label;
    std::string trailing;
    std::vector<WItem> items;
    std::optional<int> now;
    std::string emptyText;
    friend bool operator==(const DayList&, const DayList&) = default;
  };

  WidgetFamily family = WidgetFamily::systemSmall;
  QuorEntry entry;
  ShortcutsConfig config;

  // The eight chosen actions, in their order.
  std::vector<WAction> actions() const;
  Layout layout() const;
  DayList dayList(bool compact) const;

  View body() const;
  static View grid(const std::vector<WAction>& actions, int columns, std::optional<double> rowSpacing, double size,
                   double glyphShare);
  View strip() const;
  View nowCard() const;
  View dayPanel(bool compact) const;
};

// "Room 2.14" without "Room "; other rooms as they are.
std::string shortRoom(const std::string& room);
// The fraction of a class gone at minute `m`; a class that does not end after it starts lasts a minute.
double classProgress(const ClassItem& item, std::int64_t m);
// The fraction of the three hours before a class that has passed, `until` minutes before it.
double classApproach(std::int64_t until);

View ControlCenterWidget(const QuorConfigEntry& entry);

}  // namespace quorvel
