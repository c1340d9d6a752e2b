// The tile offering the phone app and its panel, in the real shell.
#include <gtest/gtest.h>

#include "app/shell/mac_get_app_panel.h"
#include "app/shell/testing/shell_test_fixture.h"
#include "platform/defaults/defaults.h"
#include "platform/qr/qr_code.h"

namespace quorvel {
namespace {

class MacGetAppTest : public ShellTest {
protected:
  // Taken from the build setting like the panel's own link, so the tests hold for whichever link
  // the build was given.
  static std::string link() { return betaInvitationLink().absoluteString(); }
  // Looks through the commands the shell has sent to the page; one counts only if it is a copy of
  // exactly this text.
  static bool copiedToPasteboard(const ViewTester& shell, const std::string& text) {
    for (const ViewCommands::Command& command : shell.commands())
      if (command.kind == "copy" && command.target == text) return true;
    return false;
  }
};

TEST_F(MacGetAppTest, TheTileOpensThePanelWhoseCopyTurnsIntoCopiedUntilItCloses) {
  ViewTester shell = shellTester(wideWindow());
  // Asserted rather than expected, because the taps that follow need the tile.
  ASSERT_TRUE(shell.shows("iPhone app"));
  EXPECT_FALSE(shell.shows("Quorvel for iPhone"));
  shell.tap(ViewTester::text("iPhone app"));
  EXPECT_TRUE(model->getAppOpen.get());
  EXPECT_TRUE(shell.shows("Quorvel for iPhone"));
  EXPECT_TRUE(shell.shows(link()));
  EXPECT_TRUE(shell.exists(ViewTester::label("QR code of the beta link")));
  EXPECT_TRUE(shell.shows("Soon"));
  shell.tap(ViewTester::text("Copy link"));
  EXPECT_TRUE(copiedToPasteboard(shell, link()));
  EXPECT_TRUE(shell.shows("Copied"));
  EXPECT_FALSE(shell.shows("Copy link"));
  shell.pressKey("escape");
  EXPECT_FALSE(model->getAppOpen.get());
  EXPECT_FALSE(shell.shows("Quorvel for iPhone"));
  // The second showing proves that the copied state went away with the first panel, not just that
  // the panel was hidden.
  shell.tap(ViewTester::text("iPhone app"));
  EXPECT_TRUE(shell.shows("Copy link")) << "a new showing starts over";
}

TEST_F(MacGetAppTest, TheCloseButtonClosesAndOpenBetaHandsTheLinkOnAndStaysOpen) {
  std::vector<std::string> opened;
  Environment window = wideWindow();
  // Replaced before the shell is built, so the panel picks up this recorder from its environment
  // and no real page is opened.
  window.openURL = [&opened](const std::string& url) { opened.push_back(url); };
  ViewTester shell = shellTester(window);
  model->getAppOpen.set(true);
  // The model was changed from outside the tester, so the shell has to catch up before the panel's
  // buttons can be tapped.
  shell.settle();
  shell.tap(ViewTester::text("Open beta"));
  EXPECT_EQ(opened, (std::vector<std::string>{link()}));
  EXPECT_TRUE(model->getAppOpen.get());
  shell.tap(ViewTester::label("Close"));
  EXPECT_FALSE(model->getAppOpen.get());
}

TEST_F(MacGetAppTest, TheCrossHidesTheTileForGoodWithoutOpeningThePanel) {
  {
    // The block ends this shell before the model is replaced below, as its views hold references
    // to the old model.
    ViewTester shell = shellTester(wideWindow());
    shell.tap(ViewTester::label("Hide this button"));
    EXPECT_TRUE(model->getAppButtonDismissed());
    // The cross lies over the tile's button, so this guards against one tap setting off both.
    EXPECT_FALSE(model->getAppOpen.get());
    EXPECT_FALSE(shell.shows("iPhone app"));
    EXPECT_TRUE(Defaults::standard().boolean("macGetAppDismissed"));
  }
  // The next launch reads the stored flag.
  model = makeModel();
  ViewTester relaunched = shellTester(wideWindow());
  // Without this check the next one would also pass in a window that has no sidebar at all.
  EXPECT_TRUE(showsSidebar(relaunched));
  EXPECT_FALSE(relaunched.shows("iPhone app"));
}

TEST_F(MacGetAppTest, TheTileSitsAtTheFootOfEverySidebarAndNowhereElse) {
  ViewTester compact = shellTester(compactWindow());
  EXPECT_FALSE(compact.shows("iPhone app")) << "a tab bar has no foot";
  ViewTester ownSidebar = shellTester(Environment::forDevice({1200, 800}, Pointer::present, 17));
  EXPECT_TRUE(ownSidebar.shows("iPhone app"));
  ownSidebar.tap(ViewTester::text("iPhone app"));
  EXPECT_TRUE(ownSidebar.shows("Quorvel for iPhone"));
}

TEST_F(MacGetAppTest, TheCodeReadsBackAsTheLinkWithEightPixelsAModule) {
  const ImageRef code = getAppQRImage(link());
  ASSERT_NE(code, nullptr);
  // Decoding the drawn picture tests the whole path from text to pixels, not just that some image
  // came back.
  EXPECT_EQ(readQRCodes(*code), (std::vector<std::string>{link()}));
  EXPECT_EQ(code->width(), qrModules(link())->side * 8);
  // Lower-case letters need byte mode, in which the largest QR code holds 2953 bytes, so 3000
  // cannot fit.
  EXPECT_EQ(getAppQRImage(std::string(3000, 'x')), nullptr) << "too long for a code";
}

}  // namespace
}  // namespace quorvel
