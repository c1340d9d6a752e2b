#pragma once
// Every sheet the shell can present, with its payload. A sheet's `id` is its identity
// for presentation, parking, badges and panel work; equality compares the whole value,
// so two sheets may share an id without being equal (two scan sheets with different
// modes, a class editor on two drafts of one class).
//
//   model->presentSheet(AppSheet{AppSheet::EditClass{.item = item, .isNew = true}});
//   if (model->sheet()->id() == "scan") ...

#include <optional>
#include <string>
#include <variant>

#include "app/model/meet_draft.h"
#include "model/calendar_event.h"
#include "model/class_item.h"
#include "model/class_override.h"
#include "model/event_window.h"
#include "model/exam.h"
#include "model/occurrence.h"
#include "platform/foundation/date.h"

namespace quorvel {

// How a scanned timetable joins the planner.
enum class ScanMode { add, replace };
// How the exam-calendar scan sheet opens: a new scan, or on the result waiting for review.
// (The first case is `new` where the sheets are described; that is a C++ keyword.)
enum class ExamScanEntry { newScan, reviewPending };

struct AppSheet {
  struct EditClass {
    ClassItem item;
    bool isNew = false;
    bool reviewing = false;
    friend bool operator==(const EditClass&, const EditClass&) = default;
  };
  struct Scan {
    std::optional<ScanMode> mode;  // none: the sheet asks
    friend bool operator==(const Scan&, const Scan&) = default;
  };
  struct FriendCode {
    std::string code;
    friend bool operator==(const FriendCode&, const FriendCode&) = default;
  };
  struct FriendDetail {
    std::string friendID;
    friend bool operator==(const FriendDetail&, const FriendDetail&) = default;
  };
  struct Invitation {
    std::string meetupID;
    friend bool operator==(const Invitation&, const Invitation&) = default;
  };
  struct Meet {
    MeetDraft draft;
    friend bool operator==(const Meet&, const Meet&) = default;
  };
  struct Classmates {
    std::string subject;
    Date date;
    std::optional<EventWindow> window;  // set when the entry is an event
    friend bool operator==(const Classmates&, const Classmates&) = default;
  };
  struct Kit {
    std::string cardID;
    friend bool operator==(const Kit&, const Kit&) = default;
  };
  struct ChangeDay {
    ClassItem item;
    Date date;
    std::optional<ClassOverride> existing;
    friend bool operator==(const ChangeDay&, const ChangeDay&) = default;
  };
  struct Event {
    CalendarEvent event;
    bool isNew = false;
    friend bool operator==(const Event&, const Event&) = default;
  };
  struct ScanExams {
    ExamScanEntry entry = ExamScanEntry::newScan;
    friend bool operator==(const ScanExams&, const ScanExams&) = default;
  };
  struct Exam {
    ::quorvel::Exam exam;
    bool isNew = false;
    friend bool operator==(const Exam&, const Exam&) = default;
  };
  struct Occurrence {
    ::quorvel::Occurrence occurrence;
    friend bool operator==(const Occurrence&, const Occurrence&) = default;
  };
  // The sheets without a payload.
  enum class Plain {
    invite,
    myCode,
    scanFriend,
    notificationsPrompt,
    aboutYou,
    editProfile,
    deleteAccount,
    planSettings,
    blockedUsers,
    school,
    scanEvent
  };

  using Case = std::variant<EditClass, Scan, FriendCode, FriendDetail, Invitation, Meet, Classmates, Kit, ChangeDay,
                            Event, ScanExams, Exam, Occurrence, Plain>;

  Case value;

  std::string id() const;

  friend bool operator==(const AppSheet&, const AppSheet&) = default;
};

}  // namespace quorvel
