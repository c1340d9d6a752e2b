/*
 * Gives each sheet value a string identity by visiting the variant it holds and joining a word for
 * its kind with the ids, dates or subject in its payload. Sheets without a payload take a fixed
 * word from plainID. Some payload is left out, such as the mode of a scan, so two unequal sheets
 * can share an id, and an equal id does not mean equal content.
 */
#include "app/model/app_sheet.h"

#include "model/day_key.h"
#include "platform/foundation/overloaded.h"
#include "platform/text/case_mapping.h"

namespace quorvel {

namespace {

std::string dayKey(Date date) { return dayFormatter().format(date); }

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (const std::string& part : parts) {
    // The separator is added only once there is text, so "a" and "b" give "a,b", an empty list
    // gives "", and empty parts at the front leave no separator.
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

std::string plainID(AppSheet::Plain sheet) {
  switch (sheet) {
    case AppSheet::Plain::invite: return "invite";
    case AppSheet::Plain::myCode: return "my-code";
    case AppSheet::Plain::scanFriend: return "scan-friend";
    case AppSheet::Plain::notificationsPrompt: return "notifications-prompt";
    case AppSheet::Plain::aboutYou: return "about-you";
    case AppSheet::Plain::editProfile: return "edit-profile";
    case AppSheet::Plain::deleteAccount: return "delete-account";
    case AppSheet::Plain::planSettings: return "plan-settings";
    case AppSheet::Plain::blockedUsers: return "blocked-users";
    case AppSheet::Plain::school: return "school";
    case AppSheet::Plain::scanEvent: return "scan-event";
  }
  // Reached only for a value outside the named sheets.
  return {};
}

}  // namespace

std::string AppSheet::id() const {
  return std::visit(Overloaded{
                        [](const EditClass& sheet) { return "edit-" + sheet.item.id; },
                        [](const Scan&) { return std::string("scan"); },
                        [](const FriendCode& sheet) { return "friend-code-" + sheet.code; },
                        [](const FriendDetail& sheet) { return "friend-" + sheet.friendID; },
                        [](const Invitation& sheet) { return "invitation-" + sheet.meetupID; },
                        [](const Meet& sheet) {
                          // A missing day or time leaves its place empty but keeps the dash:
                          // friends u-1 and u-2 with day 2025-03-10 and no time give
                          // "meet-u-1,u-2-2025-03-10-".
                          return "meet-" + joined(sheet.draft.friendIDs, ",") + "-" + sheet.draft.day.value_or("") +
                                 "-" + sheet.draft.time.value_or("");
                        },
                        [](const Classmates& sheet) {
                          // Only the presence of a window counts, so two windows on one subject
                          // share an id.
                          return std::string(sheet.window ? "classmates-event-" : "classmates-") + sheet.subject;
                        },
                        [](const Kit& sheet) { return "kit-" + sheet.cardID; },
                        [](const ChangeDay& sheet) { return "change-" + sheet.item.id + "-" + dayKey(sheet.date); },
                        [](const Event& sheet) { return "event-" + sheet.event.id; },
                        [](const ScanExams&) { return std::string("scan-exams"); },
                        [](const Exam& sheet) { return "exam-" + sheet.exam.id; },
                        [](const Occurrence& sheet) {
                          // The class id is lowercased here, unlike in the edit and change ids:
                          // C-1 gives "occurrence-c-1|" and then the day.
                          return "occurrence-" + text::lowercased(sheet.occurrence.item.id) + "|" +
                                 dayKey(sheet.occurrence.date);
                        },
                        [](Plain sheet) { return plainID(sheet); },
                    },
                    value);
}

}  // namespace quorvel
