/*
 * Checks what each sheet value leads to: the screen and title from the router, then the detents
 * and options of its container. Two tables carry most of the work, one pairing sheets with a
 * visible text and a title, the other pairing them with a content height and the detents expected
 * for it. The other checks change the friend directory or the model and ask the same question
 * again, so the order of statements within a test matters. Screens are rendered by a `ViewTester`
 * with the fixture's model in the environment.
 */
#include "app/shell/sheet_router.h"

#include <gtest/gtest.h>

#include "app/model/app_model_key.h"
#include "app/shell/sheet_container.h"
#include "app/shell/testing/shell_test_fixture.h"
#include "model/friend_directory.h"

namespace quorvel {
namespace {

using Plain = AppSheet::Plain;

struct RoutedSheet {
  AppSheet sheet;
  // A text the sheet's screen shows (a placeholder names its screen).
  // None for the code sheets, which show only their spinner until the code lookup answers.
  const char* screen;
  // None means that `title` must return no value at all; an empty string would not compare equal
  // to it.
  std::optional<std::string> title;
};

// A case appears twice where its payload matters. `isNew`, the classmates' `window`, the exam
// scan's `entry` and an occurrence's `eventID` each change the title, while `ScanMode::replace`
// must leave both text and title as they are. The list is written by hand, so a new sheet case is
// covered only once it has a row here.
std::vector<RoutedSheet> everySheet() {
  // Only the id and subject are set. The row for `ChangeDay` expects that subject in the screen's
  // text, so renaming it means changing that row and the `Classmates` title too.
  const ClassItem physics{.id = "C1", .subject = "Physics"};
  return {
      {{AppSheet::EditClass{.item = physics, .isNew = true}}, "Add another time", "New class"},
      {{AppSheet::EditClass{.item = physics}}, "Add another time", "Edit class"},
      {{AppSheet::Scan{}}, "Choose a picture…", "Scan a timetable"},
      {{AppSheet::Scan{.mode = ScanMode::replace}}, "Choose a picture…", "Scan a timetable"},
      {{AppSheet::FriendCode{.code = "ABC"}}, nullptr, "Add friend"},
      {{AppSheet::FriendDetail{.friendID = "NOBODY"}}, "Remove Friend", "Friend"},
      {{AppSheet::Invitation{.meetupID = "M"}}, "Invitation not found", "Invitation"},
      {{AppSheet::Meet{}}, "Nobody is free at this time.", "Invite to meet"},
      {{AppSheet::Classmates{.subject = "Physics"}}, "Manage what you share", "Physics"},
      {{AppSheet::Classmates{.subject = "Physics", .window = EventWindow{.start = "10:00", .end = "11:00"}}},
       "None of your friends have this event in their calendar.",
       "Friends here"},
      {{AppSheet::Kit{.cardID = "airalo"}}, "Get online before you land", std::nullopt},
      {{AppSheet::ChangeDay{.item = physics}}, "Physics \u00B7 Monday, January 1", "Change this day"},
      {{AppSheet::Event{.isNew = true}}, "Note for yourself", "New event"},
      {{AppSheet::Event{}}, "Delete event", "Edit event"},
      {{AppSheet::ScanExams{}}, "Choose PDFs or pictures", "Scan exam calendar"},
      {{AppSheet::ScanExams{.entry = ExamScanEntry::reviewPending}}, "Keep 0 exams for later", "Your exams"},
      {{AppSheet::Exam{.isNew = true}}, "When and where", "New exam"},
      {{AppSheet::Exam{}}, "Delete exam", "Exam"},
      {{AppSheet::Occurrence{}}, "Monday, January 1", "Class"},
      {{AppSheet::Occurrence{.occurrence = Occurrence{.eventID = "E1"}}}, "Monday, January 1", "Event"},
      {{Plain::invite},
       "If they already use Quorvel, the invitation reaches them in the app. If not, we email them one.",
       "Invite a friend"},
      {{Plain::myCode}, nullptr, "My QR code"},
      {{Plain::scanFriend}, "Scanning is not available here", "Scan a code"},
      {{Plain::notificationsPrompt}, "Not now", "Stay on top of your classes"},
      {{Plain::aboutYou}, "Select a country", "About you"},
      {{Plain::editProfile}, "Add photo", "Edit profile"},
      {{Plain::deleteAccount}, "Delete everything", "Delete account?"},
      {{Plain::planSettings}, "Days without class", "Schedule dates"},
      {{Plain::blockedUsers}, "Block an email address", "Blocked users"},
      {{Plain::school}, "No school selected", "School"},
      {{Plain::scanEvent}, "Drop a picture here", "Event from a picture"},
  };
}

class SheetRouterTest : public ShellTest {};

TEST_F(SheetRouterTest, EverySheetHasItsScreenAndTitle) {
  for (const RoutedSheet& routed : everySheet()) {
    // The builder holds `routed` by reference, which works because the tester lives no longer than
    // one pass of the loop.
    ViewTester tester([&](ViewContext&) { return sheetContent(routed.sheet).environment<AppModelKey>(model.get()); });
    if (routed.screen) {
      EXPECT_TRUE(tester.shows(routed.screen)) << routed.sheet.id() << tester.page().app;
    }
    // Checked for the code sheets as well, whose screen text is skipped above.
    EXPECT_EQ(title(routed.sheet), routed.title) << routed.sheet.id();
  }
}

// The title is looked up at each call and not stored in the sheet: the same `detail` value answers
// "Friend" first and "Lena" once the directory knows the id.
TEST_F(SheetRouterTest, AFriendsTitleFollowsTheDirectory) {
  const AppSheet detail{AppSheet::FriendDetail{.friendID = "F-LENA"}};
  EXPECT_EQ(title(detail), "Friend");
  FriendDirectory::shared().update({Account{.id = "F-LENA", .name = "Lena"}});
  EXPECT_EQ(title(detail), "Lena");
  // The directory is shared by the whole process, so it is handed an empty list again; an entry
  // left behind could reach a test that expects an unknown friend.
  FriendDirectory::shared().update({});
}

// Some sheets size themselves by their content, some by a value in the model, and others have
// fixed detents. The table covers the model's starting state, the steps after it one model value
// at a time.
TEST_F(SheetRouterTest, DetentsFollowTheCaseTheModelAndTheMeasuredHeight) {
  struct Case {
    AppSheet sheet;
    double contentHeight;
    // Detents in the order expected, as text: a plain number is a height, with two decimals when
    // it is not whole, and "medium" and "large" are named sizes.
    std::vector<std::string> detents;
  };
  // The occurrence rows show the sum and its limit: 300 gives 300 + 76 = 376, 624 gives exactly
  // 700, and 900 still gives 700. The profile row keeps its fraction, 412.5 + 76 = 488.50. A
  // friend code adds 60 instead, so 300 becomes 360, and has no "large" to grow into.
  const std::vector<Case> cases{
      {{AppSheet::FriendCode{}}, 300, {"360"}},
      {{AppSheet::Classmates{}}, 300, {"medium", "large"}},
      {{AppSheet::Occurrence{}}, 300, {"376", "large"}},
      {{AppSheet::Occurrence{}}, 624, {"700", "large"}},
      {{AppSheet::Occurrence{}}, 900, {"700", "large"}},
      {{Plain::editProfile}, 412.5, {"488.50", "large"}},
      {{Plain::scanEvent}, 300, {"376", "large"}},
      {{Plain::aboutYou}, 500, {"large"}},
      {{Plain::invite}, 300, {"210"}},
      {{Plain::myCode}, 300, {"590", "large"}},
      {{Plain::notificationsPrompt}, 300, {"400"}},
      {{AppSheet::EditClass{}}, 300, {"large"}},
      {{Plain::school}, 300, {"large"}},
  };
  // Has to run before the model is changed below: the invite row expects 210, which no longer
  // holds once `inviteSheetHeight` is 320.
  for (const Case& row : cases)
    EXPECT_EQ(sheetDetents(row.sheet, *model, row.contentHeight), row.detents)
        << row.sheet.id() << " " << row.contentHeight;

  // The content height stays at 300 from here on, so any difference in the result comes from the
  // model alone.
  const AppSheet scan{AppSheet::Scan{}};
  EXPECT_EQ(sheetDetents(scan, *model, 300), std::vector<std::string>{"400"});
  model->scanSheetCompact.set(false);
  EXPECT_EQ(sheetDetents(scan, *model, 300), std::vector<std::string>{"large"});
  const AppSheet exams{AppSheet::ScanExams{}};
  EXPECT_EQ(sheetDetents(exams, *model, 300), std::vector<std::string>{"405"});
  // While staging, the sheet gets a second detent to grow into; at `full` only "large" is left.
  model->examSheetStage.set(AppModel::ExamSheetStage::staging);
  EXPECT_EQ(sheetDetents(exams, *model, 300), (std::vector<std::string>{"480", "large"}));
  model->examSheetStage.set(AppModel::ExamSheetStage::full);
  EXPECT_EQ(sheetDetents(exams, *model, 300), std::vector<std::string>{"large"});
  // The height in the model is used as it stands, with nothing added: 320 gives "320", whatever
  // the content height passed in.
  model->inviteSheetHeight.set(320);
  EXPECT_EQ(sheetDetents(AppSheet{Plain::invite}, *model, 300), std::vector<std::string>{"320"});
}

TEST_F(SheetRouterTest, TheTitledSheetsShowTheirTitleOnTheirOwnSurface) {
  ViewTester tester([this](ViewContext& context) {
    // The container receives the state itself and not its number, and the text beside it prints
    // what that state holds, so the test can see the height from outside the container.
    State<double> height = context.state("height", initialSheetContentHeight);
    return views::VStack({
                             SheetContainer(AppSheet{Plain::editProfile}, height),
                             views::Text("measured " + std::to_string(static_cast<int>(height.get()))),
                         })
        .environment<AppModelKey>(model.get());
  });
  EXPECT_TRUE(tester.shows("Edit profile"));
  EXPECT_TRUE(tester.shows("measured 300"));

  // The prompt and a titled sheet are opposites in all three options: the prompt cannot be swiped
  // away, shows no drag indicator to suggest it, and sets no background of its own.
  const SheetOptions prompt = sheetContainerOptions(AppSheet{Plain::notificationsPrompt}, *model, 300);
  EXPECT_FALSE(prompt.showsDragIndicator);
  EXPECT_TRUE(prompt.interactiveDismissDisabled);
  EXPECT_FALSE(prompt.background.has_value());
  const SheetOptions titled = sheetContainerOptions(AppSheet{Plain::aboutYou}, *model, 300);
  EXPECT_TRUE(titled.showsDragIndicator);
  EXPECT_FALSE(titled.interactiveDismissDisabled);
  EXPECT_TRUE(titled.background.has_value());
  EXPECT_EQ(titled.id, "about-you");
}

}  // namespace
}  // namespace quorvel
