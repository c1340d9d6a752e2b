/*
 * Drives the schedule screen through a `ViewTester` over the fixture's app model and checks what
 * it shows and which sheet an action leaves in the model. Classes go in through `store`, which
 * settles the view so that the next query sees them. A test then taps, types or drops something
 * and reads `model->sheet`, for class sheets through `editor`. The fitted hour height is checked
 * as a plain function first and at the end once more through reported geometry, where it decides
 * the height of a class card.
 */
#include "screens/11-week/week_screen.h"

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/schedule_store.h"
#include "platform/image/test_bitmap.h"
#include "screens/11-week/testing/week_test_support.h"
#include "screens/14-photo-input/photo_input.h"

namespace quorvel {
namespace {

using testing::Layout;
using testing::lesson;
using testing::reportFrames;
using testing::shownWith;

TEST(FittedHourHeightTest, FillsTheAreaBetween38And170PointsAnHour) {
  // One class inside 08:00 to 19:00 keeps the grid's 11 hours; an evening class adds two.
  const std::vector<ClassItem> day{lesson("a", "Maths", 0, "09:00", "10:00")};
  const std::vector<ClassItem> evening{lesson("a", "Maths", 0, "09:00", "10:00"),
                                       lesson("b", "Choir", 2, "19:30", "20:45")};
  // Zero stands for an area not measured yet; without its own case it would be raised to 38 like
  // any small area.
  EXPECT_EQ(fittedHourHeight(0, day), std::nullopt);
  EXPECT_EQ(fittedHourHeight(660, {}), std::nullopt);
  // The expected heights leave 110 pt of the area out of the hours: (660 - 110) / 11 is 50.
  EXPECT_EQ(fittedHourHeight(660, day), 50.0);
  // (400 - 110) / 11 is about 26, so the lower bound applies; 3000 would give about 263 and meets
  // the upper one.
  EXPECT_EQ(fittedHourHeight(400, day), 38.0);
  EXPECT_EQ(fittedHourHeight(3000, day), 170.0);
  // The class ending at 20:45 stretches the range to 21:00, 13 hours from 08:00, and (760 - 110) /
  // 13 is 50 again.
  EXPECT_EQ(fittedHourHeight(760, evening), 50.0);
}

class WeekScreenTest : public AppModelTest {
protected:
  // The screen's body reads this through `this`, so a test that wants the wide layout sets it
  // before the `store` that settles the view.
  Layout layout = Layout::compact;
  std::unique_ptr<ViewTester> screen;

  void SetUp() override {
    // The base set-up comes first, so that the fixture is ready before the screen's body
    // dereferences `model`.
    AppModelTest::SetUp();
    screen = std::make_unique<ViewTester>([this](ViewContext&) { return shownWith(WeekScreen(), *model, layout); });
  }
  ViewTester& tester() { return *screen; }

  // Adds to the classes already stored instead of replacing them; the banner test relies on this
  // when it stores its second flagged class.
  void store(std::vector<ClassItem> classes) {
    for (const ClassItem& item : classes) model->schedule.upsert(item);
    tester().settle();
  }
  // Call this only after an action that opened the class editor: `std::get` throws for another
  // kind of sheet, and with no sheet an empty optional would be dereferenced.
  const AppSheet::EditClass& editor() const { return std::get<AppSheet::EditClass>(model->sheet.get()->value); }
  std::vector<std::string> segmentTitles(const std::string& label) {
    std::vector<std::string> titles;
    for (const PickerOption& option : tester().find(ViewTester::label(label)).node->payloadAs<PickerPayload>()->options)
      titles.push_back(option.title);
    return titles;
  }
};

TEST_F(WeekScreenTest, WithoutClassesItOffersTheScanAndANewClass) {
  EXPECT_TRUE(tester().shows("No schedule yet"));
  EXPECT_TRUE(tester().exists(ViewTester::label("New class")));
  EXPECT_TRUE(tester().exists(ViewTester::label("Scan schedule")));
  // With nothing stored there is neither a week to switch views on nor a schedule to replace, so
  // both controls are absent, not just disabled.
  EXPECT_FALSE(tester().exists(ViewTester::label("View")));
  EXPECT_FALSE(tester().exists(ViewTester::label("Replace schedule")));
  tester().tap(ViewTester::text("Add a class"));
  EXPECT_TRUE(editor().isNew);
  EXPECT_EQ(editor().item.day, 0) << "today is Monday";
  EXPECT_EQ(editor().item.start, "10:00");
  EXPECT_EQ(editor().item.end, "11:00");
  EXPECT_EQ(editor().item.color, SubjectColor::coral);
  EXPECT_TRUE(model->schedule.classes().empty()) << "nothing is stored before the editor saves";
}

TEST_F(WeekScreenTest, APictureDroppedOnTheEmptyScreenOpensTheScanWithIt) {
  model->presentSheet(AppSheet{AppSheet::Plain::planSettings});
  // Settling lets the screen take in the open sheet before the drop is tried.
  tester().settle();
  EXPECT_THROW(
      tester().dropFiles(ViewTester::text("No schedule yet"), {{"t.png", "image/png", testing::patternBitmap(8, 8)}}),
      std::logic_error)
      << "refused while a sheet is open";
  model->sheet.set(std::nullopt);
  tester().settle();
  // The drop goes through the photo input: a file that is no picture is told as its toast.
  tester().dropFiles(ViewTester::text("No schedule yet"), {{"notes.png", "image/png", "no picture"}});
  // The file is handled in real time, so the loop settles and looks again until the toast is
  // there, for at most 30 seconds.
  runAlongRealTimeUntil(
      [&] {
        tester().settle();
        return model->toast.get().has_value();
      },
      0.05, std::chrono::seconds(30), [] { return "the refused file was never told"; });
  EXPECT_EQ(model->toast.get()->text, notAPictureText);
  EXPECT_FALSE(model->sheet.get());

  // A picture wider than 1600 pixels arrives redrawn to that width.
  tester().dropFiles(ViewTester::text("No schedule yet"), {{"t.bmp", "image/bmp", testing::patternBitmap(3200, 400)}});
  runAlongRealTimeUntil(
      [&] {
        tester().settle();
        return model->pendingScanPhoto.get() != nullptr;
      },
      0.05, std::chrono::seconds(30), [] { return "the dropped picture never arrived"; });
  EXPECT_EQ(model->pendingScanPhoto.get()->width(), 1600);
  // The scan opens in replace mode even though there is no class to replace yet.
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Scan{ScanMode::replace}}));
}

TEST_F(WeekScreenTest, TheReviewBannerCountsFlaggedClassesAndOpensTheFirst) {
  ClassItem first = lesson("f1", "Maths", 0, "09:00", "10:00");
  first.flagged = true;
  // The unflagged class is stored first, so the banner must count flags and not classes.
  store({lesson("plain", "Law", 1, "09:00", "10:00"), first});
  EXPECT_TRUE(tester().shows("1 class needs review"));
  ClassItem second = lesson("f2", "Art", 2, "09:00", "10:00");
  second.flagged = true;
  store({second});
  EXPECT_TRUE(tester().shows("2 classes need review"));
  tester().tap(ViewTester::text("2 classes need review"));
  // "f1" comes before "f2" both by weekday, Monday against Wednesday, and in the order of storing.
  EXPECT_EQ(editor().item.id, "f1");
  EXPECT_TRUE(editor().reviewing);
}

TEST_F(WeekScreenTest, TheDayViewStartsOnTodayAndNewClassesTakeTheShownDay) {
  store({lesson("mon", "Maths", 0, "09:00", "10:00"), lesson("tue", "Law", 1, "09:00", "10:00")});
  EXPECT_EQ(segmentTitles("Week, today is Monday"), (std::vector<std::string>{"Mon", "Tue", "Wed", "Thu", "Fri"}));
  EXPECT_TRUE(tester().exists(ViewTester::label("Maths, Monday 09:00 to 10:00")));
  EXPECT_TRUE(tester().exists(ViewTester::label("Law, Tuesday 09:00 to 10:00")));

  // Options are selected by value: "1" is the day view in this picker and Tuesday in the "Day"
  // picker below.
  tester().select(ViewTester::label("View"), "1");
  EXPECT_TRUE(tester().exists(ViewTester::label("Day")));
  EXPECT_TRUE(tester().exists(ViewTester::label("Maths, Monday 09:00 to 10:00")));
  EXPECT_FALSE(tester().exists(ViewTester::label("Law, Tuesday 09:00 to 10:00")));
  tester().select(ViewTester::label("Day"), "1");
  EXPECT_TRUE(tester().exists(ViewTester::label("Law, Tuesday 09:00 to 10:00")));
  tester().tap(ViewTester::label("New class"));
  // Day 1 is the Tuesday on show; today, Monday, would be 0.
  EXPECT_EQ(editor().item.day, 1);

  // The new-class sheet is still set in the model here, and tapping a class puts that class's
  // editor in its place.
  tester().tap(ViewTester::label("Law, Tuesday 09:00 to 10:00"));
  EXPECT_EQ(editor().item.id, "tue");
  EXPECT_FALSE(editor().isNew);
}

TEST_F(WeekScreenTest, AWeekendShortensTheCompactBarToInitials) {
  store({lesson("sat", "Sport", 5, "09:00", "10:00")});
  // A Saturday class adds only Saturday: six segments, with Sunday still hidden.
  EXPECT_EQ(segmentTitles("Week, today is Monday"), (std::vector<std::string>{"M", "T", "W", "T", "F", "S"}));
}

TEST_F(WeekScreenTest, TheWideDayBarNamesDaysInFullFrom104PointsEach) {
  layout = Layout::wide;
  store({lesson("mon", "Maths", 0, "09:00", "10:00")});
  EXPECT_EQ(segmentTitles("Week, today is Monday").front(), "Mon") << "before the first measurement";
  // Five days share the bar's width: 520 / 5 is exactly 104 pt and gives full names, while 519 / 5
  // is 103.8 and falls back to the short ones.
  tester().measureFrame(ViewTester::label("Week, today is Monday"), {{180, 30}, {520, 52}});
  EXPECT_EQ(segmentTitles("Week, today is Monday").front(), "Monday");
  tester().measureFrame(ViewTester::label("Week, today is Monday"), {{180, 30}, {519, 52}});
  EXPECT_EQ(segmentTitles("Week, today is Monday").front(), "Mon");
}

TEST_F(WeekScreenTest, ReplacingIsEnabledOnlyByResetTypedExactly) {
  store({lesson("mon", "Maths", 0, "09:00", "10:00")});
  // The alert's confirming button is found by text and the control that opens the alert by label,
  // since both carry the same words.
  const auto confirmEnabled = [this] { return tester().find(ViewTester::text("Replace schedule")).enabled; };
  tester().tap(ViewTester::label("Replace schedule"));
  EXPECT_TRUE(tester().shows("Replace your whole schedule?"));
  const auto* field = tester().find(ViewTester::label("Type RESET")).node->payloadAs<TextFieldPayload>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->options.capitalization, TextFieldOptions::Capitalization::all);
  EXPECT_FALSE(field->options.autocorrection);
  EXPECT_FALSE(confirmEnabled()) << "the field opens empty";

  struct Case {
    const char* typed;
    bool enables;
  };
  // Surrounding blanks are ignored, but case, missing letters and extra characters are not. An
  // enabling entry has to stay last, because the tap after the loop uses the text it leaves in the
  // field.
  const Case cases[] = {{"Reset", false}, {"RESET.", false}, {"RESE", false}, {" RESET\t", true}, {"RESET", true}};
  for (const Case& testCase : cases) {
    tester().type(ViewTester::label("Type RESET"), testCase.typed);
    EXPECT_EQ(confirmEnabled(), testCase.enables) << testCase.typed;
    if (!testCase.enables) {
      // The tester throws on a tap at a disabled button, and the model must still have no sheet
      // afterwards.
      EXPECT_THROW(tester().tap(ViewTester::text("Replace schedule")), std::logic_error) << testCase.typed;
      EXPECT_EQ(model->sheet.get(), std::nullopt) << testCase.typed;
    }
  }
  tester().tap(ViewTester::text("Replace schedule"));
  EXPECT_EQ(model->sheet.get(), AppSheet{AppSheet::Scan{ScanMode::replace}});
  EXPECT_FALSE(tester().shows("Replace your whole schedule?"));

  // The scan sheet is cleared first, so that the alert is reopened from the plain screen.
  model->sheet.set(std::nullopt);
  tester().tap(ViewTester::label("Replace schedule"));
  EXPECT_EQ(tester().find(ViewTester::label("Type RESET")).node->payloadAs<TextFieldPayload>()->text.get(), "");
  EXPECT_FALSE(confirmEnabled()) << "the field is empty again when the alert reopens";
  EXPECT_EQ(model->schedule.classes().size(), 1u) << "the screen itself removes nothing";
}

TEST_F(WeekScreenTest, TheMeasuredAreaFitsTheHours) {
  store({lesson("mon", "Maths", 0, "09:00", "10:00")});
  reportFrames(tester(), {{20, 100}, {500, 600}});
  // The scrolling area is searched for by node kind, and its path then addresses the geometry
  // event that carries the 660 pt height.
  const ResolvedNode* scroll = testing::findNode(*tester().viewSession().tree().root, [](const ResolvedNode& node) {
    return node.node->kind == NodeKind::scroll;
  });
  ASSERT_NE(scroll, nullptr);
  tester().viewSession().handle(
      UiEvent{.sequence = 1, .kind = UiEventKind::geometry, .target = scroll->path, .size = {390, 660}});
  tester().settle();
  // The frames are reported a second time because the new hour height has changed the layout since
  // the first report.
  reportFrames(tester(), {{20, 100}, {500, 600}});
  // 660 pt for 08:00 to 19:00 gives 50 pt an hour: a one-hour class is a 48 pt card.
  EXPECT_EQ(testing::blockOf(tester(), "mon").height, 48);
}

}  // namespace
}  // namespace quorvel
