#include "screens/10-today/mac_plans_card.h"

#include <algorithm>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "platform/runtime/clock.h"
#include "platform/ui/view/views.h"
#include "screens/10-today/mac_home.h"
#include "screens/10-today/today_texts.h"
#include "stores/meetup_store.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/kit/row_divider.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

bool isPlan(const Meetup& meetup, Date now) {
  if (meetup.startsAt < now || meetup.organizerBlocked) return false;
  if (!meetup.isMine) return meetup.myStatus == MeetStatus::accepted;
  return meetup.invitees.empty() ||
         std::any_of(meetup.invitees.begin(), meetup.invitees.end(),
                     [](const MeetInvitee& invitee) { return invitee.status != MeetStatus::declined; });
}

std::string subtitleOf(const Meetup& meetup) {
  const std::string time = meetupStartText(meetup.startsAt);
  if (meetup.isMine) return time + " \u00B7 you invited " + std::to_string(meetup.invitees.size());
  return time + " \u00B7 with " + meetup.organizerFirstName();
}

}  // namespace

std::vector<Meetup> MacPlansCard::plans(const AppModel& model, Date now) {
  std::vector<Meetup> listed;
  for (const Meetup& meetup : model.meetups.items())
    if (isPlan(meetup, now)) listed.push_back(meetup);
  sortMeetupsByStart(listed);
  return listed;
}

View MacPlansCard::body() const {
  return Component([count = count](ViewContext& context) {
    AppModel& model = appModel(context);
    std::vector<Meetup> listed = plans(model, Clock::shared().now());
    if (listed.size() > static_cast<std::size_t>(std::max(count, 0)))
      listed.resize(static_cast<std::size_t>(std::max(count, 0)));
    if (listed.empty()) return EmptyView();
    Views rows;
    for (const Meetup& meetup : listed) {
      if (!rows.empty()) rows.push_back(RowDivider(58));
      View row =
          buttonStyle(Button(MacRow{.icon = "cup.and.saucer",
                                    .title = meetup.place.empty() ? "Meetup" : meetup.place,
                                    .subtitle = subtitleOf(meetup),
                                    .accent = Theme::shared().accentColor()}
                                 .body(),
                             [&model, id = meetup.id] { model.presentSheet(AppSheet{AppSheet::Invitation{id}}); }),
                      PressStyle{});
      row.frame({.maxWidth = infinity});
      rows.push_back(std::move(row).id(meetup.id));
    }
    View list = VStack(0, HorizontalAlignment::center, std::move(rows));
    list.frame({.maxWidth = infinity});
    return VStack(8, HorizontalAlignment::leading, {
        MacSectionTitle{.text = "Plans"}.body(),
        cardSurface(std::move(list), Theme::surfaceColor(), 20),
    });
  });
}

}  // namespace quorvel
