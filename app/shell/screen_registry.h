#pragma once
// The screens the shell and the sheet router place, each with the arguments it takes.
// Until a screen is built its entry is a placeholder that names it, one file each in
// registry/, so building a screen replaces its declaration here and its file there.
// Each screen reads the app model (and, where it needs it, the wide flag) from the
// environment.
//
//   View screen = FriendsScreen(model.friendsRoute.get());

#include <optional>
#include <string>

#include "app/model/app_sheet.h"
#include "app/model/friends_route.h"
#include "app/model/meet_draft.h"
#include "platform/ui/view/view.h"
#include "screens/10-today/today_screen.h"
#include "screens/11-week/change_day_sheet.h"
#include "screens/11-week/edit_class_sheet.h"
#include "screens/11-week/event_sheet.h"
#include "screens/11-week/occurrence_sheet.h"
#include "screens/11-week/plan_settings_sheet.h"
#include "screens/11-week/week_screen.h"
#include "screens/14-photo-input/scan_schedule_sheet.h"
#include "screens/19-card/card_screen.h"

namespace quorvel {

// The gate's other side: the flow a device without a session goes through.
View OnboardingFlow();

// The tab screens and the Student Kit page.
View FriendsScreen(FriendsRoute route);
View CalendarScreen();
View MacExamsScreen();
View MacNotificationsPage();
View MenuPage();
View ProfileScreen();
View StudentKitPage();

// On wide layouts, in place of every side panel while the notification prompt is up.
View MacNotificationsCard();

// The sheets, one per `AppSheet` case.
View FriendCodeConfirmSheet(std::string code);
View FriendDetailSheet(std::string friendID);
View InvitationDetailSheet(std::string meetupID);
View MeetInviteSheet(MeetDraft draft);
View ClassmatesSheet(std::string subject, Date date, std::optional<EventWindow> event);
View KitDetailSheet(std::string cardID);
View ScanExamsSheet(ExamScanEntry entry);
View ExamSheet(Exam exam, bool isNew);
View InviteSheet();
View MyCodeSheet();
View ScanFriendSheet();
View NotificationsPromptSheet();
View AboutYouSheet();
View EditProfileSheet();
View DeleteAccountSheet();
View BlockedUsersSheet();
View SchoolSheet();
View EventPictureSheet();

}  // namespace quorvel
