/*
 * Drives the side panel and the dock by taps and key presses, then checks both the view and the
 * model. The sheet on screen is in `sheet`; collapsing one that has work moves it to
 * `parkedSheets`, where a chip stands for it until a tap brings it back. Changes made directly on
 * a model whose view is already up are followed by `settle` before the view is asked, while taps
 * and key presses are checked at once.
 */
#include "app/shell/mac_panel_dock.h"
#include "app/shell/mac_side_panel.h"

#include <gtest/gtest.h>

#include "app/model/app_model_key.h"
#include "app/shell/testing/shell_test_fixture.h"

namespace quorvel {
namespace {

class SidePanelTest : public ShellTest {
protected:
  // Built anew at each call. Sheets are compared by value, so the result equals the one the model
  // was given earlier.
  static AppSheet scan() { return AppSheet{AppSheet::Scan{}}; }
  static AppSheet editClass() { return AppSheet{AppSheet::EditClass{.item = ClassItem{.id = "C1"}, .isNew = true}}; }
  // A timetable scan on screen in its panel, reading.
  void showReadingScan(ViewTester& shell) {
    model->selectTab(AppTab::schedule);
    model->presentSheet(scan());
    // The work is stored under the key "scan", apart from the sheet itself, so dropping a scan has
    // to clear this entry too.
    model->setPanelWork("scan", AppModel::PanelWork::reading);
    shell.settle();
  }
};

TEST_F(SidePanelTest, ASheetWithoutWorkHasCloseWhichFinishesIt) {
  ViewTester shell = shellTester(wideWindow());
  model->presentSheet(editClass());
  shell.settle();
  EXPECT_TRUE(shell.shows("New class"));
  EXPECT_TRUE(shell.exists(ViewTester::label("Close")));
  EXPECT_FALSE(shell.exists(ViewTester::label("Collapse")));
  // Without work, Escape finishes the sheet as Close would: nothing is parked, so what it showed
  // is gone.
  shell.pressKey("escape");
  EXPECT_EQ(model->sheet.get(), std::nullopt);
  EXPECT_TRUE(model->parkedSheets.get().empty());
  EXPECT_FALSE(shell.shows("Add another time"));
}

TEST_F(SidePanelTest, CollapsingAScanWithWorkParksItAndItsChipShowsOnItsTabOnly) {
  ViewTester shell = shellTester(wideWindow());
  showReadingScan(shell);
  EXPECT_TRUE(shell.exists(ViewTester::label("Collapse")));
  EXPECT_TRUE(shell.exists(ViewTester::label("Cancel")));
  // The chip stands for a parked sheet only, so there is none while the panel is open.
  EXPECT_FALSE(shell.exists(ViewTester::label("Scan a timetable, reading. Open")));

  shell.tap(ViewTester::label("Collapse"));
  EXPECT_EQ(model->sheet.get(), std::nullopt);
  EXPECT_EQ(model->parkedSheets.get(), std::vector<AppSheet>{scan()});
  ASSERT_TRUE(shell.exists(ViewTester::label("Scan a timetable, reading. Open")));
  EXPECT_TRUE(shell.shows("Reading…"));

  // Another tab hides the chip but leaves the scan parked; going back to the schedule shows it
  // again.
  model->selectTab(AppTab::exams);
  shell.settle();
  EXPECT_FALSE(shell.shows("Reading…"));
  model->selectTab(AppTab::schedule);
  // Work can change while its sheet is parked. The chip's text and its label both follow, so the
  // chip must now be found under "ready" and no longer under "reading".
  model->setPanelWork("scan", AppModel::PanelWork::ready);
  shell.settle();
  EXPECT_TRUE(shell.shows("Ready"));
  EXPECT_TRUE(shell.exists(ViewTester::label("Scan a timetable, ready. Open")));

  shell.tap(ViewTester::label("Scan a timetable, ready. Open"));
  EXPECT_EQ(model->sheet.get(), scan());
  EXPECT_FALSE(shell.shows("Ready"));
}

TEST_F(SidePanelTest, EscapeParksAScanWithWorkAndCancelDropsIt) {
  ViewTester shell = shellTester(wideWindow());
  showReadingScan(shell);
  // The same key that finishes a sheet without work parks one that has it.
  shell.pressKey("escape");
  EXPECT_EQ(model->parkedSheets.get(), std::vector<AppSheet>{scan()});
  // A second sheet shows while the parked scan's panel stays mounted, hidden.
  model->presentSheet(editClass());
  shell.settle();
  EXPECT_EQ(dockSheets(*model), std::vector<AppSheet>{scan()});
  // Closing the second sheet must touch only that sheet; the scan parked before it stays.
  shell.tap(ViewTester::label("Close"));
  EXPECT_EQ(model->parkedSheets.get(), std::vector<AppSheet>{scan()});

  shell.tap(ViewTester::label("Scan a timetable, reading. Open"));
  // Cancel has three things to clear: the sheet on screen, its place among the parked sheets and
  // its entry in `panelWork`.
  shell.tap(ViewTester::label("Cancel"));
  EXPECT_EQ(model->sheet.get(), std::nullopt);
  EXPECT_TRUE(model->parkedSheets.get().empty());
  EXPECT_FALSE(model->panelWork.get().contains("scan"));
  EXPECT_FALSE(shell.shows("Reading…"));
}

TEST_F(SidePanelTest, ThePromptPanelHasNoWayToCloseItself) {
  ViewTester tester(
      [this](ViewContext&) {
        // Mounted directly, without the shell around it. The panel takes its sheet as an argument;
        // the model's `sheet` is set afterwards so that the last check can tell whether anything
        // cleared it.
        return MacSidePanel(AppSheet{AppSheet::Plain::notificationsPrompt}, PanelPresence::shown)
            .environment<AppModelKey>(model.get());
      },
      wideWindow());
  model->sheet.set(AppSheet{AppSheet::Plain::notificationsPrompt});
  tester.settle();
  EXPECT_TRUE(tester.shows("Stay on top of your classes"));
  EXPECT_FALSE(tester.exists(ViewTester::label("Close")));
  // The key press is expected to throw, not merely to have no effect, and the sheet must still be
  // set after it.
  EXPECT_THROW(tester.pressKey("escape"), std::exception);
  EXPECT_TRUE(model->sheet.get().has_value());
}

TEST_F(SidePanelTest, AChipLabelStartsWithTheTitleOrNothing) {
  model->selectTab(AppTab::calendar);
  // Two sheets are parked but only the picture scan belongs in the calendar tab's dock; the kit
  // card, which has no title, is left out. No work is set for either, and the chip's label then
  // says "ready".
  model->parkedSheets.set({AppSheet{AppSheet::Plain::scanEvent}, AppSheet{AppSheet::Kit{.cardID = "K"}}});
  EXPECT_EQ(dockSheets(*model), std::vector<AppSheet>{AppSheet{AppSheet::Plain::scanEvent}});
  ViewTester dock([this](ViewContext&) { return MacPanelDock().environment<AppModelKey>(model.get()); });
  EXPECT_TRUE(dock.exists(ViewTester::label("Event from a picture, ready. Open")));
}

}  // namespace
}  // namespace quorvel
