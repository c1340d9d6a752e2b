#include "screens/10-today/mac_pending_card.h"

#include <algorithm>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "platform/ui/view/views.h"
#include "screens/10-today/mac_home.h"
#include "screens/10-today/today_texts.h"
#include "stores/meetup_chat_store.h"
#include "stores/meetup_store.h"
#include "stores/notif.h"
#include "stores/notification_feed_store.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/kit/row_divider.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

constexpr std::size_t meetupRowCap = 6;

std::string counted(int count, const std::string& one, const std::string& many) {
  return count == 1 ? "1 " + one : std::to_string(count) + " " + many;
}

}  // namespace

std::vector<MacPendingCard::Item> MacPendingCard::items(AppModel& model) const {
  const DynamicColor accent = Theme::shared().accentColor();
  std::vector<Item> rows;
  for (const Meetup& meetup : model.meetups.upcomingInvitations()) {
    if (meetup.myStatus != MeetStatus::pending || meetup.organizerBlocked) continue;
    const std::string start = meetupStartText(meetup.startsAt);
    rows.push_back({.id = "inv-" + meetup.id,
                    .icon = "envelope",
                    .title = meetup.organizerFirstName() + " invited you",
                    .subtitle = meetup.place.empty() ? start : meetup.place + " \u00B7 " + start,
                    .accent = accent,
                    .badge = "Reply",
                    .action = [&model, id = meetup.id] { model.presentSheet(AppSheet{AppSheet::Invitation{id}}); }});
  }

  std::vector<std::pair<Meetup, int>> chats;
  for (const auto& [meetupID, count] : model.chat.unread()) {
    if (count <= 0) continue;
    std::optional<Meetup> meetup = model.meetups.meetup(meetupID);
    if (!meetup || meetup->organizerBlocked) continue;
    chats.emplace_back(std::move(*meetup), count);
  }
  std::stable_sort(chats.begin(), chats.end(),
                   [](const auto& first, const auto& second) { return first.first.startsAt < second.first.startsAt; });
  for (const auto& [meetup, count] : chats) {
    const std::string start = meetupStartText(meetup.startsAt);
    rows.push_back({.id = "chat-" + meetup.id,
                    .icon = "bubble.left.and.bubble.right",
                    .title = counted(count, "new message", "new messages"),
                    .subtitle = (meetup.place.empty() ? std::string("Meetup") : meetup.place) + " \u00B7 " + start,
                    .accent = accent,
                    .action = [&model, id = meetup.id] { model.presentSheet(AppSheet{AppSheet::Invitation{id}}); }});
  }
  // Invitations crowd out chats.
  if (rows.size() > meetupRowCap) rows.resize(meetupRowCap);

  std::vector<const Notif*> unread;
  for (const Notif& notif : model.feed.items())
    if (!notif.read) unread.push_back(&notif);
  const std::function<void()> openFeed = [&model] { model.selectTab(AppTab::notifications); };
  if (notifications <= 0) {
    if (!unread.empty())
      rows.push_back({.id = "feed",
                      .icon = "bell",
                      .title = counted(static_cast<int>(unread.size()), "unread notification", "unread notifications"),
                      .subtitle = unread.front()->text,
                      .accent = accent,
                      .action = openFeed});
    return rows;
  }
  const std::size_t listed = std::min(unread.size(), static_cast<std::size_t>(notifications));
  for (std::size_t index = 0; index < listed; ++index)
    rows.push_back({.id = "feed-" + unread[index]->id,
                    .icon = "bell",
                    .title = unread[index]->text,
                    .subtitle = unread[index]->ago,
                    .accent = accent,
                    .titleLines = 2,
                    .action = openFeed});
  if (unread.size() > listed)
    rows.push_back(
        {.id = "feed-more",
         .icon = "ellipsis",
         .title = counted(static_cast<int>(unread.size() - listed), "more notification", "more notifications"),
         .subtitle = "Open Notifications",
         .accent = Theme::mutedColor(),
         .action = openFeed});
  return rows;
}

View MacPendingCard::body() const {
  return Component([card = *this](ViewContext& context) {
    AppModel& model = appModel(context);
    Views column;
    for (Item& item : card.items(model)) {
      if (!column.empty()) column.push_back(RowDivider(58));
      View row = buttonStyle(Button(MacRow{.icon = item.icon,
                                           .title = item.title,
                                           .subtitle = item.subtitle,
                                           .accent = item.accent,
                                           .badge = item.badge,
                                           .titleLines = item.titleLines}
                                        .body(),
                                    std::move(item.action)),
                             PressStyle{});
      row.frame({.maxWidth = infinity});
      column.push_back(std::move(row).id(item.id));
    }
    if (column.empty()) {
      View caughtUp = HStack(10, VerticalAlignment::center, {
          views::Image("checkmark.circle").foregroundStyle(Theme::mutedColor()),
          Text("All caught up").font(Font::system(TextStyle::subheadline)).foregroundStyle(Theme::mutedColor()),
          Spacer(0),
      });
      caughtUp.frame({.maxWidth = infinity}).padding(14);
      column.push_back(std::move(caughtUp));
    }
    View list = VStack(0, HorizontalAlignment::center, std::move(column));
    list.frame({.maxWidth = infinity});
    return VStack(8, HorizontalAlignment::leading, {
        MacSectionTitle{.text = "Pending"}.body(),
        cardSurface(std::move(list), Theme::surfaceColor(), 20),
    });
  });
}

}  // namespace quorvel
