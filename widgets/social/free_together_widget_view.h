#pragma once
// The Free together widget: the student's day beside the days of the friends it was set
// up with (all friends when none were chosen), the times all of them are free for at least
// the chosen length, and next to each a button that proposes meeting then. The medium
// family shows the next such time under the chart, the large one up to three of the shown
// day; with nobody to compare with, a card says why.
//
//   FreeTogetherWidget(entry, WidgetFamily::systemMedium)   // the widget's content, in its root
//   view.nextWindow()                                       // {570, 660, 0}: today 09:30–11:00

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "intents/campus_configurations.h"
#include "model/account.h"
#include "model/free_time.h"
#include "platform/ui/view/views.h"
#include "platform/widgetkit/widget_family.h"
#include "widgets/data/quor_entry.h"
#include "widgets/provider/quor_intent_provider.h"

namespace quorvel {

struct FreeTogetherWidgetView {
  // A common free time `day` days after the entry's day.
  struct Window {
    std::int64_t start = 0;
    std::int64_t end = 0;
    int day = 0;
    friend bool operator==(const Window&, const Window&) = default;
  };

  WidgetFamily family = WidgetFamily::systemMedium;
  QuorEntry entry;
  FreeTogetherConfig config;

  // The chosen friends that are still friends (every friend when none is chosen), in
  // order, without those who paused sharing.
  std::vector<Account> sharingFriends() const;
  // The first common free time of the searched days; today's starts no earlier than now
  // and counts only with at least 20 minutes of it left.
  std::optional<Window> nextWindow() const;
  // The day the chart and the texts are about.
  int shownDay() const;
  // The shown day's windows for the large list, at most three; today's without those that
  // are over, each starting no earlier than now.
  std::vector<Interval> shownWindows() const;
  // "you and Daz", "you and 3 friends".
  std::string whoText() const;
  // "1h 30m · you and Daz".
  std::string detailText(std::int64_t start, std::int64_t end) const;
  // The state card's title and subtitle, when there is nobody to compare with.
  std::optional<std::pair<std::string, std::string>> stateCard() const;

  View body() const;

private:
  View mediumLayout() const;
  View largeLayout() const;
  std::string noWindowText() const;
};

// "09:30–11:00".
std::string windowTimeText(std::int64_t start, std::int64_t end);

View FreeTogetherWidget(const QuorConfigEntry& entry, WidgetFamily family);

}  // namespace quorvel
