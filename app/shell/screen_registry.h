#pragma once
// The screens the shell and the sheet router place, each with the arguments it takes.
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
#include "screens/13-calendar/calendar_screen.h"
#include "screens/13-calendar/event_picture_sheet.h"
#include "screens/14-photo-input/scan_schedule_sheet.h"
#include "screens/15-exams/exam_sheet.h"
#include "screens/15-exams/mac_exams_screen.h"
#include "screens/15-exams/scan_exams_sheet.h"
#include "screens/16-friends/friend_code_confirm_sheet.h"
#include "screens/16-friends/friends_screen.h"
#include "screens/16-friends/my_code_sheet.h"
#include "screens/16-friends/scan_friend_sheet.h"
#include "screens/17-friend-sheets/blocked_users_sheet.h"
#include "screens/17-friend-sheets/classmates_sheet.h"
#include "screens/17-friend-sheets/friend_detail_sheet.h"
#include "screens/17-friend-sheets/invite_sheet.h"
#include "screens/17-friend-sheets/meet_invite_sheet.h"
#include "screens/18-meetups/invitation_detail_sheet.h"
#include "screens/18-meetups/invitations_view.h"
#include "screens/19-card/card_screen.h"
#include "screens/20-kit-menu-feed/kit_detail_sheet.h"
#include "screens/20-kit-menu-feed/mac_notifications_page.h"
#include "screens/20-kit-menu-feed/menu_page.h"
#include "screens/20-kit-menu-feed/notifications_page.h"
#include "screens/20-kit-menu-feed/student_kit_page.h"
#include "screens/21-onboarding/onboarding_flow.h"
#include "screens/21-onboarding/school_sheet.h"
#include "screens/22-profile/about_you_sheet.h"
#include "screens/22-profile/delete_account_sheet.h"
#include "screens/22-profile/edit_profile_sheet.h"
#include "screens/22-profile/notifications_prompt.h"
#include "screens/22-profile/profile_screen.h"
