/*
 * Shows the whole page for a signed-in student and checks it through its texts, its view tree and
 * the changes its buttons make to the model. Layout is tested by reporting chosen widths for the
 * scroll view, since the number of columns follows from that measurement. After a test changes the
 * model directly it settles the tester before reading the screen again.
 */
#include "screens/22-profile/profile_screen.h"

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/exam_store.h"
#include "platform/ui/view/view_node.h"
#include "screens/22-profile/testing/profile_test_support.h"
#include "stores/onboarding_store.h"
#include "stores/school_directory.h"

namespace quorvel {
namespace {

using testing::showProfileView;

bool hasPlainSheet(const AppModel& model, AppSheet::Plain plain) { return model.sheet.get() == AppSheet{plain}; }

// The stack that puts the "Appearance" and "Apple Calendar" sections side by side, if any.
bool showsTwoColumns(ViewTester& tester) {
  // Looks through the resolved tree for a horizontal stack with exactly two children, each holding
  // one of the two titles. In the single column both titles sit below the same vertical stack, so
  // no such pair is found; rows that are horizontal stacks themselves hold neither title and do
  // not count.
  bool found = false;
  std::function<void(const ResolvedNode&)> walk = [&](const ResolvedNode& node) {
    if (node.node->kind == NodeKind::hstack && node.children.size() == 2) {
      int columns = 0;
      for (const ResolvedNode& child : node.children) {
        // Compares the full text of a node at any depth. It is a `std::function` so that it can
        // call itself, as `walk` does.
        std::function<bool(const ResolvedNode&, const std::string&)> holds = [&](const ResolvedNode& inner,
                                                                                 const std::string& text) {
          if (inner.node->kind == NodeKind::text && inner.node->text == text) return true;
          for (const ResolvedNode& below : inner.children)
            if (holds(below, text)) return true;
          return false;
        };
        // A child counts once even if it holds both titles, so reaching 2 takes both children.
        if (holds(child, "Appearance") || holds(child, "Apple Calendar")) ++columns;
      }
      found = found || columns == 2;
    }
    for (const ResolvedNode& child : node.children) walk(child);
  };
  walk(*tester.viewSession().tree().root);
  return found;
}

// Starts signed in and on the profile tab, so that signing out has to change both.
class ProfileScreenTest : public AppModelTest {
protected:
  std::vector<std::string> opened;
  std::unique_ptr<ViewTester> tester;

  void SetUp() override {
    AppModelTest::SetUp();
    Profile profile = model->profile.profile();
    profile.name = "Ada Maria Lovelace";
    profile.email = "ada@uni.example";
    model->profile.setProfile(profile);
    model->onboarding.setSession(true);
    model->tab.set(AppTab::profile);
    show();
  }
  void show(Size window = {390, 844}) {
    tester = showProfileView(*model, [](ViewContext&) { return ProfileScreen(); }, &opened, window);
  }
  // Reports a size for the scroll view by its id, without resizing the window. The page reads the
  // width alone, so the height is arbitrary.
  void measurePane(double width) { tester->measure(ViewTester::identity("profile-scroll"), {width, 800}); }
};

TEST_F(ProfileScreenTest, TheHeaderShowsTheInitialsNameAddressAndSchoolOrStudent) {
  // The initials come from the first and the last word; the middle name is left out.
  EXPECT_TRUE(tester->shows("AL"));
  EXPECT_TRUE(tester->shows("Ada Maria Lovelace"));
  EXPECT_TRUE(tester->shows("ada@uni.example"));
  EXPECT_TRUE(tester->exists(ViewTester::label("Verified")));
  EXPECT_TRUE(tester->shows("Student")) << "no school chosen";

  OnboardingState state = model->onboarding.state();
  // A slug that is set but unknown has to end in the same fallback as no slug at all.
  state.schoolSlug = "nowhere";
  model->onboarding.setState(state);
  tester->settle();
  EXPECT_TRUE(tester->shows("Student")) << "a slug the directory does not know";

  const std::vector<SchoolInfo>& schools = model->schools.all();
  ASSERT_FALSE(schools.empty()) << "the bundled seed list";
  state.schoolSlug = schools.front().slug;
  model->onboarding.setState(state);
  tester->settle();
  EXPECT_TRUE(tester->shows(schools.front().name));
  EXPECT_FALSE(tester->shows("Student"));

  Profile profile = model->profile.profile();
  profile.name = "Ada";
  model->profile.setProfile(profile);
  tester->settle();
  // A single word gives one letter, not the same letter twice.
  EXPECT_TRUE(tester->shows("A"));
}

TEST_F(ProfileScreenTest, TheSectionsStandInOneColumnUntilThePaneIsAThousandPointsWide) {
  EXPECT_FALSE(showsTwoColumns(*tester)) << "before the first measurement";
  const std::vector<std::string> texts = tester->shownTexts();
  std::vector<std::string> titles;
  // The outer loop follows the order on screen and the inner one only filters, so the comparison
  // below checks the order of the sections and also fails if a title is missing or appears twice.
  for (const std::string& text : texts)
    for (const char* title : {"Appearance", "Schedule", "Notifications", "Apple Calendar", "Account", "About"})
      if (text == title) titles.push_back(text);
  EXPECT_EQ(titles, (std::vector<std::string>{"Appearance", "Schedule", "Notifications", "Apple Calendar", "Account",
                                              "About"}));
  // Takes the width just below the limit, exactly on it and back under it, so the page must also
  // return to one column when the pane shrinks.
  measurePane(999.5);
  EXPECT_FALSE(showsTwoColumns(*tester));
  measurePane(1000);
  EXPECT_TRUE(showsTwoColumns(*tester)) << "wide or not, the width alone decides";
  measurePane(640);
  EXPECT_FALSE(showsTwoColumns(*tester));

  // Each row is the wide flag, the pane's width and the expected limit. The compact rows expect
  // none even at 1000, where the page would show two columns.
  const std::tuple<bool, double, std::optional<double>> widths[] = {
      {true, 0, 640}, {true, 999.5, 640}, {true, 1000, 1240}, {false, 1000, std::nullopt}, {false, 0, std::nullopt}};
  for (const auto& [wide, pane, limit] : widths)
    EXPECT_EQ(profileContentMaxWidth(wide, pane), limit) << wide << " " << pane;
}

TEST_F(ProfileScreenTest, SigningOutAsksFirstThenReturnsToOnboardingOnTheTodayTab) {
  tester->tap(ViewTester::text("Sign out"));
  EXPECT_TRUE(tester->shows("You can sign back in with the same email."));
  tester->tap(ViewTester::text("Cancel"));
  EXPECT_TRUE(model->onboarding.session());
  EXPECT_EQ(model->tab.get(), AppTab::profile);
  EXPECT_FALSE(tester->shows("You can sign back in with the same email."));

  // Something local to lose, so that the check below can show it outlives the session.
  model->exams.setItems({Exam{.id = "E-1"}});
  tester->tap(ViewTester::text("Sign out"));
  // The dialog's button has the same text as the one that opened it: the first tap asks, the
  // second confirms.
  tester->tap(ViewTester::text("Sign out"));
  EXPECT_FALSE(model->onboarding.session());
  EXPECT_EQ(model->tab.get(), AppTab::today);
  EXPECT_EQ(model->exams.items().size(), 1u) << "the local data stays on the device";
  EXPECT_EQ(model->profile.profile().name, "Ada Maria Lovelace");
}

TEST_F(ProfileScreenTest, EditAndDeleteAccountPresentTheirSheets) {
  tester->tap(ViewTester::text("Edit"));
  EXPECT_TRUE(hasPlainSheet(*model, AppSheet::Plain::editProfile));
  // The edit sheet is still set at this point, so this also shows that the later sheet takes its
  // place.
  tester->tap(ViewTester::text("Delete account"));
  EXPECT_TRUE(hasPlainSheet(*model, AppSheet::Plain::deleteAccount));
}

TEST_F(ProfileScreenTest, APictureFromTheLibraryReplacesTheTimetableThroughTheScan) {
  // The menu's items are in the tree whether the page shows them or not.
  EXPECT_TRUE(tester->shows("Replace schedule with a new photo"));
  tester->tap(ViewTester::text("Choose a picture\u2026"));
  // Four bytes per pixel, so 8 * 6 * 4 = 192 bytes of one value. The sides differ, so the width
  // checked at the end cannot be mistaken for the height.
  const ImageRef picture = Image::fromRgbaPixels(8, 6, std::string(8 * 6 * 4, '\x50'));
  tester->chooseFiles(
      {UploadedFile{.name = "timetable.png", .contentType = "image/png", .bytes = *picture->pngData()}});
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Scan{.mode = ScanMode::replace}}));
  // Has to stop the test when there is no photo, as the next line reads through the pointer.
  ASSERT_TRUE(model->pendingScanPhoto.get());
  EXPECT_EQ(model->pendingScanPhoto.get()->width(), 8);
}

}  // namespace
}  // namespace quorvel
