/*
 * Maps a sheet value to its screen and, separately, to its title. Both mappings visit the same
 * variant; sheets without arguments share one alternative, an enum, and go on to a switch of their
 * own. The screen gets an identity made from the sheet's id, so its state can follow it between
 * containers. The title is not part of the screen: the container asks for it and draws it where
 * its layout needs one. A small helper for version-dependent backgrounds stands apart from this
 * routing.
 */
#include "app/shell/sheet_router.h"

#include "app/shell/screen_registry.h"
#include "model/friend_directory.h"
#include "platform/foundation/overloaded.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel {

namespace {

// The switch has no default, so a compiler that warns about unhandled enum values can point out a
// new sheet here.
View plainSheet(AppSheet::Plain sheet) {
  switch (sheet) {
    case AppSheet::Plain::invite: return InviteSheet();
    case AppSheet::Plain::myCode: return MyCodeSheet();
    case AppSheet::Plain::scanFriend: return ScanFriendSheet();
    case AppSheet::Plain::notificationsPrompt: return NotificationsPromptSheet();
    case AppSheet::Plain::aboutYou: return AboutYouSheet();
    case AppSheet::Plain::editProfile: return EditProfileSheet();
    case AppSheet::Plain::deleteAccount: return DeleteAccountSheet();
    case AppSheet::Plain::planSettings: return PlanSettingsSheet();
    case AppSheet::Plain::blockedUsers: return BlockedUsersSheet();
    case AppSheet::Plain::school: return SchoolSheet();
    case AppSheet::Plain::scanEvent: return EventPictureSheet();
  }
  // Reached only by a value outside the listed cases; it gives the function a view to return on
  // every path.
  return InviteSheet();
}

std::string plainTitle(AppSheet::Plain sheet) {
  switch (sheet) {
    case AppSheet::Plain::invite: return "Invite a friend";
    case AppSheet::Plain::myCode: return "My QR code";
    case AppSheet::Plain::scanFriend: return "Scan a code";
    case AppSheet::Plain::notificationsPrompt: return "Stay on top of your classes";
    case AppSheet::Plain::aboutYou: return "About you";
    case AppSheet::Plain::editProfile: return "Edit profile";
    case AppSheet::Plain::deleteAccount: return "Delete account?";
    case AppSheet::Plain::planSettings: return "Schedule dates";
    case AppSheet::Plain::blockedUsers: return "Blocked users";
    case AppSheet::Plain::school: return "School";
    case AppSheet::Plain::scanEvent: return "Event from a picture";
  }
  // An unlisted value gives an empty string, which title() wraps as a present but empty title, not
  // as an absent one.
  return {};
}

}  // namespace

// get_if yields null when the sheet holds another alternative, so such a sheet compares as false
// and nothing is thrown.
bool isPlainSheet(const AppSheet& sheet, AppSheet::Plain plain) {
  const auto* value = std::get_if<AppSheet::Plain>(&sheet.value);
  return value && *value == plain;
}

// Each alternative needs a handler that accepts it, so a new kind of sheet does not compile until
// it is routed here. The handlers pass on the arguments stored in the sheet value.
View sheetContent(const AppSheet& sheet) {
  View content = std::visit(
      Overloaded{
          [](const AppSheet::EditClass& edit) { return EditClassSheet(edit.item, edit.isNew, edit.reviewing); },
          [](const AppSheet::Scan& scan) { return ScanScheduleSheet(scan.mode); },
          [](const AppSheet::FriendCode& code) { return FriendCodeConfirmSheet(code.code); },
          [](const AppSheet::FriendDetail& detail) { return FriendDetailSheet(detail.friendID); },
          [](const AppSheet::Invitation& invitation) { return InvitationDetailSheet(invitation.meetupID); },
          [](const AppSheet::Meet& meet) { return MeetInviteSheet(meet.draft); },
          [](const AppSheet::Classmates& classmates) {
            return ClassmatesSheet(classmates.subject, classmates.date, classmates.window);
          },
          [](const AppSheet::Kit& kit) { return KitDetailSheet(kit.cardID); },
          [](const AppSheet::ChangeDay& change) { return ChangeDaySheet(change.item, change.date, change.existing); },
          [](const AppSheet::Event& event) { return EventSheet(event.event, event.isNew); },
          [](const AppSheet::ScanExams& scan) { return ScanExamsSheet(scan.entry); },
          [](const AppSheet::Exam& exam) { return ExamSheet(exam.exam, exam.isNew); },
          [](const AppSheet::Occurrence& occurrence) { return OccurrenceSheet(occurrence.occurrence); },
          [](AppSheet::Plain plain) { return plainSheet(plain); },
      },
      sheet.value);
  // A window that crosses the wide layout's width moves the sheet between the bottom sheet
  // and the side panel: what the student typed and a reading under way go with it.
  content.movableIdentity("sheet:" + sheet.id());
  return content;
}

// Each handler names the optional as its return type because a visit needs one common type, while
// the bodies return literals, strings and nullopt. Only the kit sheet has no title; callers must
// be ready for that.
std::optional<std::string> title(const AppSheet& sheet) {
  return std::visit(
      Overloaded{
          [](const AppSheet::EditClass& edit) -> std::optional<std::string> {
            // Only isNew decides the wording; a class opened for reviewing gets the same title as
            // one opened for editing.
            return edit.isNew ? "New class" : "Edit class";
          },
          [](const AppSheet::Scan&) -> std::optional<std::string> { return "Scan a timetable"; },
          [](const AppSheet::FriendCode&) -> std::optional<std::string> { return "Add friend"; },
          [](const AppSheet::FriendDetail& detail) -> std::optional<std::string> {
            // The name is looked up in the shared directory on each call, as the sheet value
            // carries only the friend's id.
            return FriendDirectory::shared().account(detail.friendID).name;
          },
          [](const AppSheet::Invitation&) -> std::optional<std::string> { return "Invitation"; },
          [](const AppSheet::Meet&) -> std::optional<std::string> { return "Invite to meet"; },
          [](const AppSheet::Classmates& classmates) -> std::optional<std::string> {
            // With a window set the sheet is about who is around then, so the fixed text replaces
            // the subject.
            return classmates.window ? std::string("Friends here") : classmates.subject;
          },
          [](const AppSheet::Kit&) -> std::optional<std::string> { return std::nullopt; },
          [](const AppSheet::ChangeDay&) -> std::optional<std::string> { return "Change this day"; },
          [](const AppSheet::Event& event) -> std::optional<std::string> {
            return event.isNew ? "New event" : "Edit event";
          },
          [](const AppSheet::ScanExams& scan) -> std::optional<std::string> {
            // A scan entered with reviewPending already has exams to look through; any other entry
            // gets the scanning title.
            return scan.entry == ExamScanEntry::reviewPending ? "Your exams" : "Scan exam calendar";
          },
          [](const AppSheet::Exam& exam) -> std::optional<std::string> { return exam.isNew ? "New exam" : "Exam"; },
          [](const AppSheet::Occurrence& occurrence) -> std::optional<std::string> {
            // An occurrence that carries an event id is titled as an event, and one without it as
            // a class.
            return occurrence.occurrence.eventID ? "Event" : "Class";
          },
          [](AppSheet::Plain plain) -> std::optional<std::string> { return plainTitle(plain); },
      },
      sheet.value);
}

// Wrapping the content in a component delays the version check until rendering, when the context's
// environment is at hand. On system version 17 the content comes back unchanged; from 18 on it
// gets the colour.
View navigationContainerBackground(View content, DynamicColor color) {
  return views::Component([content = std::move(content), color](ViewContext& context) {
    // The captured view is const inside the lambda and may be rendered again, so the background
    // goes on a copy and does not pile up between renders.
    View shown = content;
    if (context.environment().systemVersion >= 18) shown.background(color);
    return shown;
  });
}

}  // namespace quorvel
