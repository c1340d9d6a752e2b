/*
 * Gives each feed filter its texts and symbol, each item type its badge, and splits a list of
 * items into titled sections. The filter lookups all read one table, indexed by the enum value.
 * Filters and item types are matched through their raw strings, so the table and typeRawValue must
 * spell them alike. feedSections relies on that match for each item it sorts.
 */
#include "screens/20-kit-menu-feed/notif_filter.h"

#include "ui/theme/theme.h"

namespace quorvel {

namespace {

struct FilterEntry {
  NotifFilter filter;
  std::string_view raw;
  std::string_view title;
  std::string_view emptyMessage;
  std::string_view symbol;
};

// Rows must stay in the order of the NotifFilter enumerators, because entryOf uses the value as an
// index: offer is 3 and reads the fourth row.
constexpr FilterEntry filterTable[] = {
    {NotifFilter::all, "all", "All", "Nothing new here yet", "tray.full"},
    {NotifFilter::free, "free", "Free time", "No free time updates right now", "clock"},
    {NotifFilter::friends, "friends", "Friends", "No friend updates right now", "person.2"},
    {NotifFilter::offer, "offer", "Offers", "No new offers right now", "tag"},
};

const FilterEntry& entryOf(NotifFilter filter) { return filterTable[static_cast<int>(filter)]; }

std::string_view typeRawValue(NotifType type) {
  switch (type) {
    case NotifType::free: return "free";
    case NotifType::friends: return "friends";
    case NotifType::offer: return "offer";
  }
  // Reached only by a value outside the enum. The empty string equals no row's raw text, so such
  // an item would pass `all` alone.
  return {};
}

}  // namespace

std::string_view rawValue(NotifFilter filter) { return entryOf(filter).raw; }
std::string_view title(NotifFilter filter) { return entryOf(filter).title; }
std::string_view emptyMessage(NotifFilter filter) { return entryOf(filter).emptyMessage; }
std::string_view symbol(NotifFilter filter) { return entryOf(filter).symbol; }

// Matches the exact text, case included: "free" is found, "Free" gives nullopt.
std::optional<NotifFilter> notifFilter(std::string_view raw) {
  for (const FilterEntry& entry : filterTable)
    if (entry.raw == raw) return entry.filter;
  return std::nullopt;
}

// Built once and kept for the whole run, so the returned reference stays valid. The feed page lays
// out its chips in this order, and a new filter has to be added here as well as to the table.
const std::vector<NotifFilter>& allNotifFilters() {
  static const std::vector<NotifFilter> filters{NotifFilter::all, NotifFilter::free, NotifFilter::friends,
                                                NotifFilter::offer};
  return filters;
}

bool admits(NotifFilter filter, NotifType type) {
  return filter == NotifFilter::all || rawValue(filter) == typeRawValue(type);
}

NotifBadgeStyle notifBadgeStyle(NotifType type) {
  switch (type) {
    case NotifType::free: return {Color::hex(0x4BA3E3).opacity(0.16), Color::hex(0x2F86C6), "clock"};
    case NotifType::offer: return {Color::hex(0xF26B5B).opacity(0.16), Color::hex(0xE0503F), "tag"};
    // Friends shares the return below the switch, which also serves a value outside the enum.
    case NotifType::friends: break;
  }
  return {Theme::friendsColor().opacity(0.16), Theme::friendsColor(), "person.2"};
}

std::vector<FeedSection> feedSections(const std::vector<Notif>& items, NotifFilter filter) {
  FeedSection today{.title = "Today"};
  FeedSection earlier{.title = "Earlier"};
  // Appending keeps the items in their given order within each section.
  for (const Notif& item : items)
    if (admits(filter, item.type)) (item.today ? today : earlier).items.push_back(item);
  // If no item passes the filter the result is empty, which the feed page takes as its cue for the
  // empty state.
  std::vector<FeedSection> sections;
  if (!today.items.empty()) sections.push_back(std::move(today));
  if (!earlier.items.empty()) sections.push_back(std::move(earlier));
  return sections;
}

}  // namespace quorvel
