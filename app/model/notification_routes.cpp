/*
 * Takes a tapped notification to its place in the app by turning each kind of route into the tab
 * changes that navigation already offers. Those close the open panels and set the tab; a chat also
 * records its request, and an exam may open a sheet a moment later.
 */
#include "app/model/app_model.h"

#include "platform/foundation/overloaded.h"
#include "services/notifications/notification_route.h"
#include "stores/notif.h"
#include "stores/onboarding_store.h"

namespace quorvel {

namespace {

constexpr double examSheetDelaySeconds = 0.3;

}  // namespace

void AppModel::openNotificationRoute(const NotificationRoute& route) {
  // A tap before onboarding is finished is dropped, not kept.
  if (!onboarding.session()) return;
  std::visit(
      Overloaded{
          [this](const NotificationRoute::Chat& chat) {
            chatRequest.set(chat.meetupID);
            showFriends(FriendsRoute{.mode = FriendsRoute::Mode::invitations, .invitation = chat.meetupID});
          },
          [this](const NotificationRoute::Meetup& meetup) {
            showFriends(FriendsRoute{.mode = FriendsRoute::Mode::invitations, .invitation = meetup.meetupID});
          },
          [this](const NotificationRoute::Friend& person) { showFriends(FriendsRoute{.detail = person.friendID}); },
          [this](const NotificationRoute::Exam& reminded) {
            selectTab(AppTab::calendar);
            // The exams list is shown even when no exam has this id; then just the sheet is left
            // out.
            calendarMode.set(CalendarMode::exams);
            if (const std::optional<Exam> found = examWithID(reminded.examID))
              startTask(
                  showSheetAfter(examSheetDelaySeconds, AppSheet{AppSheet::Exam{.exam = *found, .isNew = false}}));
          },
          [this](const NotificationRoute::ClassChange& change) {
            // Goes through the feed's calendar target, so a date that does not parse opens the
            // month without a focus.
            openTarget(NotifTarget{.destination = NotifTarget::Calendar{change.date}});
          },
          [this](const NotificationRoute::ClassReminder&) { selectTab(AppTab::today); },
      },
      route.destination);
}

}  // namespace quorvel
