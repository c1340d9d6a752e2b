/*
 * Places the overlay over the fixture's app model and checks what it draws as the model's toast
 * changes. Each test sets the toast directly on the model and settles the tester before looking,
 * so the overlay is tested apart from the rules that show and dismiss toasts.
 */
#include "ui/kit/toast_overlay.h"

#include <gtest/gtest.h>

#include "app/model/app_model_key.h"
#include "app/model/testing/app_model_fixture.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

class ToastOverlayTest : public AppModelTest {
protected:
  ViewTester overlay() {
    // The overlay finds its model through the environment, so the fixture's model has to be put
    // there under the same key.
    return ViewTester([this](ViewContext&) { return ToastOverlay().environment<AppModelKey>(model.get()); });
  }
  void show(std::string id, std::string text, std::optional<std::string> actionTitle = std::nullopt,
            std::function<void()> action = {}) {
    model->toast.set(Toast{.id = std::move(id),
                           .text = std::move(text),
                           .actionTitle = std::move(actionTitle),
                           .action = std::move(action)});
  }
};

TEST_F(ToastOverlayTest, AToastReplacedByOneWithANewIdIsANewPillAndNoToastDrawsNothing) {
  ViewTester tester = overlay();
  EXPECT_TRUE(tester.shownTexts().empty());
  show("FIRST", "Saved");
  tester.settle();
  ASSERT_TRUE(tester.exists(ViewTester::identity("FIRST")));
  EXPECT_TRUE(tester.shows("Saved"));
  // The text is the same on purpose: only the id can make this a different pill.
  show("SECOND", "Saved");
  tester.settle();
  EXPECT_FALSE(tester.exists(ViewTester::identity("FIRST")));
  EXPECT_TRUE(tester.exists(ViewTester::identity("SECOND")));
  model->toast.set(std::nullopt);
  tester.settle();
  EXPECT_TRUE(tester.shownTexts().empty());
  EXPECT_FALSE(tester.exists(ViewTester::identity("SECOND")));
}

TEST_F(ToastOverlayTest, TheActionButtonRunsTheToastsActionAndLeavesTheToast) {
  ViewTester tester = overlay();
  int undone = 0;
  show("UNDO", "Class deleted", "Undo", [&] { ++undone; });
  tester.settle();
  tester.tap(ViewTester::text("Undo"));
  EXPECT_EQ(undone, 1);
  // Tapping runs the action once and nothing more; the overlay does not clear the toast itself.
  EXPECT_TRUE(tester.shows("Class deleted"));
}

// The trailing inset follows the action's title alone: 10 with a title, drawn or not, 16 without.
TEST_F(ToastOverlayTest, TheTrailingPaddingFollowsTheActionTitle) {
  struct Case {
    std::optional<std::string> actionTitle;
    bool withAction;
    bool buttonShown;
    const char* padding;
  };
  const Case cases[] = {
      {"Retry", true, true, "padding:10px 10px 10px 16px"},
      {"Retry", false, false, "padding:10px 10px 10px 16px"},
      {std::nullopt, true, false, "padding:10px 16px 10px 16px"},
  };
  for (const Case& row : cases) {
    // A fresh tester for each row, so the shared id "T" does not carry a pill over from the row
    // before.
    ViewTester tester = overlay();
    show("T", "Offline", row.actionTitle, row.withAction ? std::function<void()>([] {}) : std::function<void()>());
    tester.settle();
    EXPECT_EQ(tester.exists(ViewTester::text("Retry")), row.buttonShown) << row.padding;
    // The page lists padding as top, right, bottom, left, while the pill's insets run top,
    // leading, bottom, trailing. The trailing inset is therefore the second number: 10 with a
    // title, 16 without.
    EXPECT_NE(tester.page().app.find(row.padding), std::string::npos) << tester.page().app;
  }
}

}  // namespace
}  // namespace quorvel
