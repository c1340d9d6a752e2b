// The friend-code sheets without a backend to reach: the code text, the typed codes that
// can be sent, and what each sheet shows when its request cannot be made.
#include <algorithm>

#include "platform/observation/observed.h"
#include "screens/16-friends/code_sheet_chrome.h"
#include "screens/16-friends/friend_code_confirm_sheet.h"
#include "screens/16-friends/mac_friend_picker.h"
#include "screens/16-friends/my_code_sheet.h"
#include "screens/16-friends/scan_friend_sheet.h"
#include "screens/16-friends/testing/friends_test_support.h"

namespace quorvel {
namespace {

// Adds nothing to the shared fixture; it only gives these tests their own suite name.
class CodeSheetsTest : public FriendsTest {};

// Ten characters are split after the fifth; a text of another length, such as nine or none, comes
// back unchanged.
TEST_F(CodeSheetsTest, MyCodeShowsTenCharactersInTwoGroupsOfFive) {
  EXPECT_EQ(myCodeText("ABCDE23456"), "ABCDE 23456");
  EXPECT_EQ(myCodeText("ABCDE2345"), "ABCDE2345");
  EXPECT_EQ(myCodeText(""), "");
}

TEST_F(CodeSheetsTest, MyCodeWithoutABackendShowsItsFailureAndTriesAgain) {
  auto sheet = show([] { return MyCodeSheet(); });
  EXPECT_TRUE(sheet->shows("Could not load your code"));
  EXPECT_TRUE(sheet->shows("Check your connection and try again."));
  // With no backend the retry ends in the same failure, so the message must be there again after
  // the tap.
  sheet->tap(ViewTester::text("Try again"));
  EXPECT_TRUE(sheet->shows("Could not load your code"));
  EXPECT_TRUE(sheet->exists(ViewTester::label("Close"))) << "the compact frame has a close button";
  auto wide = show([] { return MyCodeSheet(); }, testing::Layout::wide);
  EXPECT_FALSE(wide->exists(ViewTester::label("Close")));
}

TEST_F(CodeSheetsTest, OnlyAValidTypedCodeOrLinkEnablesSending) {
  auto sheet = show([] { return ScanFriendSheet(); });
  EXPECT_TRUE(sheet->shows("Scanning is not available here"));
  const std::pair<const char*, bool> cases[] = {
      {"abcde-fghjk", true},
      {"ABCDE FGHJK", true},
      {"  abcdefghjk  ", true},
      {"quorvel://friend/ABCDEFGHJK", true},
      {"quorvel://other/ABCDEFGHJK", false},
      {"ABCDE FGHJI", false},
      {"ABCDEFGHJ", false},
      {"ABCDEFGHJKM", false},
  };
  for (const auto& [typed, valid] : cases) {
    sheet->type(ViewTester::label("Code"), typed);
    EXPECT_EQ(sheet->find(ViewTester::label("Send request")).enabled, valid) << typed;
  }
}

TEST_F(CodeSheetsTest, AFailedRequestShowsTheMessageAndScanAgainKeepsTheText) {
  auto sheet = show([] { return ScanFriendSheet(); });
  sheet->type(ViewTester::label("Code"), "abcde-fghjk");
  sheet->tap(ViewTester::label("Send request"));
  EXPECT_TRUE(sheet->shows("Sign in with your account to add friends."));
  EXPECT_TRUE(std::none_of(sheet->commands().begin(), sheet->commands().end(),
                           [](const ViewCommands::Command& command) { return command.kind == "haptic"; }))
      << "a failure plays no haptic";
  // Going back to the form restores the text as it was typed, hyphen and lower case included, so
  // it can be sent again at once.
  sheet->tap(ViewTester::text("Scan again"));
  EXPECT_TRUE(sheet->shows("abcde-fghjk"));
  EXPECT_TRUE(sheet->find(ViewTester::label("Send request")).enabled);
}

TEST_F(CodeSheetsTest, TheConfirmationSheetFailsItsLookUpWithoutASession) {
  // Showing the view does not present it in the model, so the sheet is set here first; otherwise
  // the last expectation would hold even if Close did nothing.
  model->presentSheet(AppSheet{AppSheet::FriendCode{.code = "ABCDE23456"}});
  auto sheet = show([] { return FriendCodeConfirmSheet("ABCDE23456"); });
  EXPECT_TRUE(sheet->shows("Could not check this code"));
  sheet->tap(ViewTester::label("Close"));
  EXPECT_FALSE(model->sheet.get());
}

// At most two words count: "ana maria silva" gives AM and drops the third. Leading spaces are
// skipped, and an empty name gives a question mark.
TEST_F(CodeSheetsTest, NamesGiveTheConfirmationsInitials) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "?"}, {"ana maria silva", "AM"}, {"  Bo", "B"}, {"Zoë Kim", "ZK"}};
  for (const auto& [name, initials] : cases) EXPECT_EQ(friendCodeInitials(name), initials) << name;
}

TEST_F(CodeSheetsTest, ResultCardsShowTheDetailOnlyWhenGiven) {
  auto card = show([] { return CodeResult{.symbol = "info.circle.fill", .title = "Title only"}.body(); });
  // Compares the whole list of texts, so an empty detail row would fail here as a second entry.
  EXPECT_EQ(card->shownTexts(), (std::vector<std::string>{"Title only"}));
}

TEST_F(CodeSheetsTest, ThePickerSearchesNamesAndEditsTheSelection) {
  setPeople({friendAccount("a", "Anna"), friendAccount("j", "Joana"), friendAccount("e", "Ren\u00E9"),
             friendAccount("b", "Bo")},
            {"a", "j", "e", "b"});
  // The query is trimmed and case is ignored, so " AN " finds Anna and Joana. A query of spaces
  // alone filters nothing.
  EXPECT_EQ(MacFriendPicker::visibleAccounts(model->friendDirectory(), {"a", "j", "e", "b"}, " AN ").size(), 2u);
  EXPECT_TRUE(MacFriendPicker::visibleAccounts(model->friendDirectory(), {"a", "j", "e", "b"}, "rene").empty())
      << "accents count";
  EXPECT_EQ(MacFriendPicker::visibleAccounts(model->friendDirectory(), {"a", "j", "e", "b"}, "   ").size(), 4u);

  // Observed, as the friends screen's state is, so the picker draws each change.
  Observed<std::vector<std::string>> chosenIDs{std::vector<std::string>{"x"}};
  // A reference to the stored value, not a copy, so each expectation below reads the selection as
  // it stands after the taps before it.
  const std::vector<std::string>& selection = chosenIDs.get();
  int closed = 0;
  const Binding<std::vector<std::string>> chosen([&] { return chosenIDs.get(); },
                                                 [&](std::vector<std::string> ids) { chosenIDs.set(std::move(ids)); });
  auto picker = show([&] {
    return MacFriendPicker{.friends = {"a", "j", "e", "b"}, .selection = chosen, .onClose = [&] { ++closed; }}.body();
  });
  // The count is the size of the selection, and so includes "x", which is not among the four
  // friends offered.
  EXPECT_TRUE(picker->shows("1 of 4"));
  picker->tap(ViewTester::text("Joana"));
  picker->tap(ViewTester::text("Anna"));
  // A tap appends at the end, so the order is that of the taps, and the unknown "x" stays in
  // front.
  EXPECT_EQ(selection, (std::vector<std::string>{"x", "j", "a"}));
  picker->tap(ViewTester::text("Joana"));
  EXPECT_EQ(selection, (std::vector<std::string>{"x", "a"}));
  picker->type(ViewTester::label("Search friends"), "zz ");
  EXPECT_TRUE(picker->shows("No friend called \u201Czz \u201D"));
  picker->tap(ViewTester::text("Select all"));
  // Select all ignores the search, which matches nobody at this point, and replaces the selection
  // with the friends in their given order; that is how "x" drops out.
  EXPECT_EQ(selection, (std::vector<std::string>{"a", "j", "e", "b"}));
  picker->tap(ViewTester::text("Clear"));
  EXPECT_TRUE(selection.empty());
  picker->pressKey("escape");
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace quorvel
