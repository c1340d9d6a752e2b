#pragma once
// The Meetups widget: the student's next plan, who is coming and its latest chat line,
// and the invitations still to answer, answered on the widget itself. Which meetups count
// as invitations and plans, and which card each family shows for the "Show" setting, are
// decided here; the one-meetup cards (meetup_cards.cpp) and the large list with the empty
// states (meetups_large_layout.cpp) are members of the same view.
//
//   MeetupsWidget(entry, WidgetFamily::systemSmall)    // the widget's content, in its root
//   view.comingText(meetup)                            // "with Daz and Ben"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "intents/campus_configurations.h"
#include "model/account.h"
#include "platform/ui/view/views.h"
#include "platform/widgetkit/widget_family.h"
#include "widgets/data/quor_entry.h"
#include "widgets/kit/widget_root.h"
#include "widgets/provider/quor_intent_provider.h"

namespace quorvel {

struct MeetupsWidgetView {
  // The columns of a medium card, for a top-aligned row.
  struct Columns {
    View left;
    View right;
  };

  WidgetFamily family = WidgetFamily::systemSmall;
  // The widget's accent, from the root's environment.
  DynamicColor accent = WAccentKey::defaultValue();
  QuorEntry entry;
  MeetupsConfig config;

  static std::string firstName(const std::string& name);

  // Invitations of others still to answer that start after the device's time; none when only plans are shown.
  std::vector<WMeetup> invitations() const;
  // The meetups the student goes to that have not ended; none when only invitations are shown.
  std::vector<WMeetup> plans() const;
  // The large family's rows: at most two invitations, and plans up to four rows in all.
  std::vector<WMeetup> largeInvitations() const;
  std::vector<WMeetup> largePlans() const;
  // The accounts of the friends free now; none while the student's sharing is paused.
  std::vector<Account> freeAccounts() const;
  // Unread messages of the meetup's chat.
  std::int64_t unread(const WMeetup& meetup) const;
  // The route a tap opens: the invitations list once any meetup is stored, else a new meetup.
  std::string route() const;

  // The people going, the student left out.
  std::vector<Account> goingAccounts(const WMeetup& meetup) const;
  std::string comingText(const WMeetup& meetup) const;
  // The time alone on the entry's day, else after the abbreviated weekday.
  std::string dayTimeText(Date date) const;
  // "Today", "Tomorrow" or the abbreviated weekday.
  std::string dayText(Date date) const;
  // "18:00–19:00 · 3 going": the small invitation's detail, counting the student in.
  std::string invitationDetail(const WMeetup& meetup) const;

  View body() const;

  // The cards of one meetup.
  View smallInvitationCard(const WMeetup& meetup) const;
  View smallPlanCard(bool started, std::int64_t unread, const WMeetup& meetup, bool soon) const;
  View planSummaryColumn(const WMeetup& meetup, const std::vector<Account>& going) const;
  View planDetailColumn(const std::optional<std::string>& preview, std::int64_t unread, const WMeetup& meetup) const;
  Columns mediumInvitationCard(const WMeetup& meetup) const;

  // The large family's list, and the small and medium families' state with nothing to show.
  View largeLayout(const std::vector<WMeetup>& invitations, const std::vector<WMeetup>& plans) const;
  View emptyState(const std::vector<Account>& freeAccounts, bool compact) const;
  View largeEmptyState(const std::vector<Account>& free) const;
  // "Daz is free now.", or the invitation to meet when nobody is.
  static std::string emptySubtitle(const std::vector<Account>& freeAccounts, bool compact);
  // The count of the large header: the invitations, else the plans, else none.
  std::optional<std::string> largeCount() const;
  // The plan among those shown whose chat line the large layout ends with.
  std::optional<WMeetup> chatLinePlan(const std::vector<WMeetup>& plans) const;
};

// A flexible space that takes all the height its stack is offered, at least `minLength`: a
// card's parts after it sit at the bottom of the widget.
View fillingSpace(double minLength);

// The label of the day `date` lies on, relative to the entry's day, " · " and its time: "Tomorrow · 18:30".
std::string relativeDayTimeText(const QuorEntry& entry, Date date);

View MeetupsWidget(const QuorConfigEntry& entry, WidgetFamily family);

}  // namespace quorvel
