/*
 * Draws the meetup list straight from the app model's stores, inside one component that keeps no
 * state of its own. An empty store gives the empty state; otherwise the store is asked for its
 * received, sent and past lists in turn, and each non-empty one goes to a helper that puts a
 * heading over one card per meetup. Which meetup belongs in which list, and in what order, is
 * settled by the store; the cards are drawn in the order they arrive.
 */
#include "screens/18-meetups/invitations_view.h"

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/friends_store.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/18-meetups/invitation_card.h"
#include "stores/meetup_store.h"
#include "ui/kit/empty_state_view.h"
#include "ui/kit/section_label.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

View section(const std::string& title, const std::string& subtitle, const std::vector<Meetup>& meetups) {
  Views header{SectionLabel(title)};
  if (!subtitle.empty())
    header.push_back(Text(subtitle)
                         .font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
                         .foregroundStyle(Theme::shared().accentColor()));
  View headerRow = HStack(8, VerticalAlignment::firstTextBaseline, std::move(header));
  headerRow.padding(Edges::horizontal, 4);
  Views items{std::move(headerRow)};
  for (const Meetup& meetup : meetups) {
    View card = InvitationCard{.meetup = meetup}.body();
    // Ties the card to its meetup rather than to its position, which shifts when an answer or a
    // start time reorders the list.
    card.id(meetup.id);
    items.push_back(std::move(card));
  }
  View stack = VStack(10, HorizontalAlignment::leading, std::move(items));
  stack.padding(Edges::horizontal, 20);
  return stack;
}

}  // namespace

View InvitationsView() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    Views children;
    if (model.meetups.items().empty()) {
      // The action runs after this render has returned, so it holds a plain pointer. That pointer
      // does not keep the model alive; the model has to outlive the view.
      AppModel* owner = &model;
      children.push_back(EmptyStateView{
          .symbol = "calendar.badge.clock",
          .title = "No invitations yet",
          .message = "Invite your friends to meet and their answers will show up here.",
          .actionTitle = model.friends.state().friends.empty() ? std::nullopt
                                                               : std::optional<std::string>("Invite friends to meet"),
          .actionSymbol = "plus",
          .action = [owner] {
            owner->presentSheet(AppSheet{AppSheet::Meet{.draft = MeetDraft{}}});
          }}.body());
    } else {
      // With nothing pending the subtitle is passed as an empty string and section leaves it out,
      // so a list of answered invitations has no "0 waiting" line.
      const int pending = model.meetups.pendingInvitations();
      if (const std::vector<Meetup> received = model.meetups.upcomingInvitations(); !received.empty())
        children.push_back(
            section("Received", pending >= 1 ? std::to_string(pending) + " waiting for your answer" : "", received));
      if (const std::vector<Meetup> sent = model.meetups.upcomingSent(); !sent.empty())
        children.push_back(section("Sent", "", sent));
      if (const std::vector<Meetup> past = model.meetups.past(); !past.empty())
        children.push_back(section("Past", "", past));
    }
    View list = VStack(28, HorizontalAlignment::leading, std::move(children));
    list.padding(Edges::bottom, 8);
    return list;
  });
}

}  // namespace quorvel
