#pragma once
// The Now widget: what matters at this minute. Each entry becomes one phase (the class in
// progress, the free time before the next class, an exam or meetup that is on or about to
// start, the day done, no timetable, or with the calendar focus nothing timed left), and
// the phase and the family pick the layout. Built afresh for every entry; nothing is kept.
//
//   NowWidgetView{.family = WidgetFamily::systemSmall, .entry = entry, .config = config}.body()

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "intents/planning_configurations.h"
#include "model/class_item.h"
#include "platform/ui/view/views.h"
#include "widgets/data/quor_entry.h"

namespace quorvel {

struct NowWidgetView {
  struct InClass {
    ClassItem item;
    friend bool operator==(const InClass&, const InClass&) = default;
  };
  struct Free {
    int start = 0;
    std::optional<int> end;
    std::optional<ClassItem> next;
    friend bool operator==(const Free&, const Free&) = default;
  };
  struct Item {
    WItem item;
    friend bool operator==(const Item& a, const Item& b) { return a.item == b.item; }
  };
  struct Done {
    friend bool operator==(const Done&, const Done&) = default;
  };
  struct Empty {
    friend bool operator==(const Empty&, const Empty&) = default;
  };
  struct CalendarDone {
    friend bool operator==(const CalendarDone&, const CalendarDone&) = default;
  };
  using Phase = std::variant<InClass, Free, Item, Done, Empty, CalendarDone>;
  // Whether an item's time has come: its header says "Now" rather than "Next up".
  enum class ItemStart { notYet, started };

  // The next day after the selected one, within two weeks, with calendar items.
  struct LookAhead {
    Date date;
    int offset = 0;
    std::vector<WItem> items;
  };

  WidgetFamily family = WidgetFamily::systemSmall;
  QuorEntry entry;
  NowConfig config;

  // Events, exams, meetups and device events, the skipped and cancelled ones kept.
  static WContentFlags calendarFlags();

  // The exam or meetup on now or about to start: 120 minutes ahead for an exam, 30 for a meetup.
  std::optional<WItem> currentItem() const;
  Phase phase() const;
  // Elapsed fraction of `start` ... `end` at the entry's minute, held to 0 ... 1.
  double progress(int start, int end) const;
  std::optional<LookAhead> calendarLookAhead() const;
  // The small free layout's friends line: "Daz is free too", "Daz +2 free too".
  std::optional<std::string> friendsAlsoFree() const;
  static std::string friendsFreeSentence(const std::vector<FriendNow>& friends);
  static std::string itemHeader(const WItem& item, ItemStart started);
  std::optional<WMeetup> meetup(const WItem& item) const;
  // The item after `end` that the medium item column names, another than `shown`.
  std::optional<WItem> itemAfter(const WItem& shown, int end) const;

  View body() const;

private:
  std::int64_t now() const { return entry.wholeMinute(); }
  View layout() const;
  Date at(double minute) const;
  std::vector<FriendNow> friendsFreeNow() const;

  View countdown(Date target) const;
  View panelRow(const std::string& label, const std::optional<std::string>& trailing, const std::string& detail) const;
  View smallInClass(const ClassItem& item) const;
  View inClassStack(const ClassItem& item, int titleLines, const std::optional<std::string>& place,
                    const View& panel) const;
  View nextClassPanel(const std::optional<ClassItem>& next, const ClassItem& item) const;
  View smallFree(bool first, int end, int start, const ClassItem& next) const;
  View smallDone() const;
  View smallItem(const WItem& item) const;
  View smallItemPeoplePanel(const WItem& item, const WMeetup& meetup) const;
  View smallItemTimePanel(const WItem& item, bool started, int start) const;
  View mediumItem(const WItem& item) const;
  View itemTimer(bool started, int start, int end, int lead, const WItem& item) const;
  View itemDetails(const WItem& item, int end) const;
  View twoColumns(const std::string& title, View left, View right) const;
  View inClassTimer(const ClassItem& item) const;
  View inClassNext(const ClassItem& item) const;
  View freeTimer(int start, std::optional<int> end) const;
  View freeNext(const std::vector<FriendNow>& friends, const std::optional<ClassItem>& next) const;
  View mediumDone() const;
  View calendarDoneView() const;
  View smallCalendarDone(const std::optional<LookAhead>& lookAhead) const;
  View mediumCalendarDone(const std::optional<LookAhead>& lookAhead) const;
};

}  // namespace quorvel
