// The views of the onboarding that need no backend: the school logo's initials, the
// picker's sections, search and suggestions, the code boxes, the request sheet's
// guard, the about-you form and its country names, and the school step's hint.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/model/testing/app_model_fixture.h"
#include "platform/image/test_bitmap.h"
#include "platform/runtime/blocking_call.h"
#include "platform/text/comparison.h"
#include "platform/ui/testing/resolved_nodes.h"
#include "platform/ui/view/view_context.h"
#include "screens/21-onboarding/about_you_form.h"
#include "screens/21-onboarding/code_boxes.h"
#include "screens/21-onboarding/onboarding_test_support.h"
#include "screens/21-onboarding/school_logo.h"
#include "screens/21-onboarding/school_picker.h"
#include "screens/21-onboarding/school_request_sheet.h"
#include "stores/school_directory.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

// Leaves `features` at its default. The designated initializers must stay in the order in which
// `SchoolInfo` declares its fields.
SchoolInfo school(std::string slug, std::string name, std::vector<std::string> domains = {},
                  std::optional<std::string> city = {}) {
  return SchoolInfo{
      .slug = std::move(slug), .name = std::move(name), .city = std::move(city), .emailDomains = std::move(domains)};
}

class SchoolViewsTest : public AppModelTest {
protected:
  // The base fixture comes first, since the model is built on it. The directory is filled by hand
  // with names that each serve a case: one begins with a digit, two carry accents, and two have no
  // domain.
  void SetUp() override {
    AppModelTest::SetUp();
    model = makeModel();
    model->schools.setAll({school("nova-sbe", "Nova SBE", {"novasbe.pt"}, "Carcavelos"),
                           school("ist", "Técnico", {"tecnico.ulisboa.pt"}, "Lisboa"), school("42", "42 Lisboa"),
                           school("esad", "ESAD", {"esad.pt"}), school("ecole", "École Navale")});
  }

  std::unique_ptr<ViewTester> show(std::function<View()> body) { return testing::showWith(*model, std::move(body)); }
};

// One word gives up to three letters in capitals, so "abcd" becomes "ABC". Several words give the
// first character of the first two only, so "Northern School of Arts" becomes "NS". Spaces and
// hyphens both separate words, and runs of them count once.
TEST(SchoolLogoTest, InitialsFollowTheWordsOfTheName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ABCDE", "ABC"},
      {"AB", "AB"},
      {"abcd", "ABC"},
      {"Northern School of Arts", "NS"},
      {"Higher Technical Institute", "HT"},
      {"ABC-XYZ", "AX"},
      {"  Harbour -- College  ", "HC"},
      {"42 North", "4N"},
      {"École Navale", "ÉN"},
      {"---", ""},
  };
  for (const auto& [name, initials] : cases)
    EXPECT_EQ(schoolInitials(SchoolInfo{.slug = "s", .name = name}), initials) << name;
  // No school at all gives a question mark, unlike a name without letters or digits, which gives
  // an empty string.
  EXPECT_EQ(schoolInitials(std::nullopt), "?");
  EXPECT_TRUE(darkLogoSlugs().contains("fa-ulisboa"));
  EXPECT_TRUE(darkLogoSlugs().contains("academia-militar"));
}

// A shipped picture is read off the main queue and then replaces the initials; one that
// is no bounded picture leaves them.
TEST_F(SchoolViewsTest, AShippedLogoIsReadOffTheMainQueueAndAHostileOneLeavesTheInitials) {
  // The pictures go into a bundle folder inside the test's own container, which `QUORVEL_BUNDLE`
  // points to while the cases run.
  const std::filesystem::path bundle = container.path() / "bundle";
  std::filesystem::create_directories(bundle / "Resources");
  const std::string whole = testing::patternBitmap(64, 48);
  // Only the first picture is whole and of a modest size. The others are a forged bitmap of 32768
  // by 32768, a strip of 1 by 4000, and a file cut off halfway; each must leave the initials in
  // place.
  const struct {
    std::string slug;
    std::string bytes;
    std::string initials;
    bool pictured;
  } cases[] = {
      {"ist", *Image::decode(testing::patternBitmap(120, 120))->pngData(), "TÉC", true},
      {"esad", testing::forgedBitmap(32768, 32768), "ESA", false},
      {"42", testing::patternBitmap(1, 4000), "4L", false},
      {"nova-sbe", whole.substr(0, whole.size() / 2), "NS", false},
  };
  for (const auto& each : cases)
    std::ofstream(bundle / "Resources" / ("school-" + each.slug + ".png"), std::ios::binary) << each.bytes;
  ::setenv("QUORVEL_BUNDLE", bundle.c_str(), 1);
  for (const auto& each : cases) {
    // Counted afresh for each case, so only blocking calls made while this logo is first shown can
    // change the number.
    const std::size_t before = blockingCallsInMainQueueWork();
    auto tester = show([&] { return SchoolLogo(model->schools.school(each.slug), 52); });
    EXPECT_EQ(blockingCallsInMainQueueWork(), before) << each.slug;
    const auto initials = resolvedNodes(
        *tester, [&](const Node& node) { return node.kind == NodeKind::text && node.text == each.initials; });
    const auto pictures = resolvedNodes(*tester, [](const Node& node) { return node.kind == NodeKind::image; });
    // Picture and initials exclude each other: a good file gives one image and no initials, a
    // refused one gives the initials and no image.
    EXPECT_EQ(initials.empty(), each.pictured) << each.slug;
    EXPECT_EQ(pictures.size(), each.pictured ? 1u : 0u) << each.slug;
  }
  ::unsetenv("QUORVEL_BUNDLE");
}

TEST_F(SchoolViewsTest, PickerListsSuggestionsThenLettersAndReportsPicks) {
  std::vector<std::string> picked;
  int notListed = 0;
  auto tester = show([&] {
    return SchoolPicker{.selected = std::string("nova-sbe"),
                        .suggested = {*model->schools.school("nova-sbe")},
                        .headerBackground = Theme::backgroundColor(),
                        .onPick = [&](const SchoolInfo& chosen) { picked.push_back(chosen.slug); },
                        .onNotListed = [&] { ++notListed; }}
        .body();
  });
  const std::vector<std::string> texts = tester->shownTexts();
  // Gives the index of a text in display order; a text that is not shown gets the index just past
  // the last one.
  const auto position = [&](const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) - texts.begin();
  };
  EXPECT_LT(position("Matches your email"), position("#"));
  EXPECT_LT(position("#"), position("E")) << "a name that begins with a digit sorts first";
  EXPECT_TRUE(tester->shows("T")) << "Técnico folds to a T";
  // A suggestion is an extra entry: the school also keeps its place under its letter, so the same
  // label is found twice.
  EXPECT_EQ(tester->findAll(ViewTester::label("Nova SBE, Carcavelos")).size(), 2u)
      << "suggested and in its letter section";
  tester->tap(ViewTester::label("ESAD"));
  EXPECT_EQ(picked, std::vector<std::string>{"esad"});

  // Every word must match, in any order and across name and city, without regard to case or
  // accents. "TECNICO" is found in the name and "lisboa" in the city; "42 Lisboa" has only the
  // second word and drops out.
  tester->type(ViewTester::label("Search your school"), "lisboa TECNICO");
  EXPECT_FALSE(tester->shows("Matches your email"));
  EXPECT_TRUE(tester->exists(ViewTester::label("Técnico, Lisboa")));
  EXPECT_FALSE(tester->exists(ViewTester::label("42 Lisboa")));
  // The text is the exact domain of Nova SBE, so an empty result shows that the search does not
  // look at domains.
  tester->type(ViewTester::label("Search your school"), "novasbe.pt");
  EXPECT_TRUE(tester->shows("No school found")) << "domains are not searched";
  EXPECT_TRUE(tester->shows("Try the short name, like IST or FEUP, or the city."));
  tester->tap(ViewTester::label("Clear search"));
  EXPECT_TRUE(tester->shows("Matches your email"));
  // Three spaces count as no query for the list, so the suggestions come back, but the field is
  // not empty and keeps its clear button.
  tester->type(ViewTester::label("Search your school"), "   ");
  EXPECT_TRUE(tester->exists(ViewTester::label("Clear search"))) << "a blank query still shows the clear button";
  EXPECT_TRUE(tester->shows("Matches your email"));
  tester->tap(ViewTester::text("My school isn't listed"));
  EXPECT_EQ(notListed, 1);
}

TEST_F(SchoolViewsTest, CodeBoxesKeepSixDigitsAndCompleteAQuarterSecondLater) {
  std::string code;
  int completed = 0;
  // The code lives in view state, as the flow's does, so the write-back renders again.
  auto tester = show([&] {
    // `code` copies the state at each render, so the checks below see what the boxes wrote back,
    // not the raw typed text.
    return views::Component([&](ViewContext& context) {
      State<std::string> typed = context.state("code", std::string());
      code = typed.get();
      return CodeBoxes{.code = typed.binding(), .onComplete = [&] { ++completed; }}.body();
    });
  });
  const ViewTester::Query field = ViewTester::label("6 digit verification code");
  // Five digits never complete, even after a full second, so the count must still be zero when the
  // paste follows.
  tester->type(field, "12345");
  clock->advance(1);
  EXPECT_EQ(completed, 0);
  // The space is dropped, which leaves six digits. That changes the text twice, once by the paste
  // and once by the cleaned value, and each change schedules a completion.
  tester->type(field, "123 456");
  EXPECT_EQ(code, "123456");
  // 0.2 s is still too early; the further 0.05 s reaches the quarter second after which both
  // completions run. A handler of `onComplete` therefore has to cope with being called twice.
  clock->advance(0.2);
  EXPECT_EQ(completed, 0);
  clock->advance(0.05);
  tester->settle();
  EXPECT_EQ(completed, 2) << "once for the paste, once for the write-back";
  tester->type(field, "1234567");
  EXPECT_EQ(code, "123456");
  // Only the "a" is dropped. The superscript two and the Arabic-Indic three are numeric
  // characters, so exactly six remain.
  tester->type(field, "a1²3٣45");
  EXPECT_EQ(code, "1²3٣45") << "every numeric character counts";
  // Separators are skipped before the limit applies, so the first six digits are kept and "78" is
  // cut off.
  EXPECT_EQ(numericPrefix("12-34-56-78", 6), "123456");
}

TEST_F(SchoolViewsTest, RequestSheetSendsOnlyTwoCharactersOrMore) {
  auto tester = show([] { return SchoolRequestSheet([] {}); });
  const ViewTester::Query send = ViewTester::text("Send and continue");
  // Length is measured after trimming: " a " counts as one character and stays blocked, while " ab
  // " below counts as two and is let through.
  for (const std::string typed : {"", " \n ", " a "}) {
    tester->type(ViewTester::label("School name"), typed);
    EXPECT_FALSE(tester->find(send).enabled) << '"' << typed << '"';
  }
  tester->type(ViewTester::label("School name"), " ab ");
  EXPECT_TRUE(tester->find(send).enabled);
  tester->tap(send);
  clock->advance(1);
  // The request runs as a task, so the test waits for the failure line instead of checking for it
  // at once.
  EXPECT_TRUE(testing::settleUntil(*tester, [&] {
    return tester->shows("Could not send it. Check your connection and try again.");
  })) << "nobody is signed in";
}

TEST_F(SchoolViewsTest, AboutYouFormWritesTheWholeAnswersAndKeepsTheOtherText) {
  AboutAnswers answers;
  // The answers live in a plain variable and not in view state, so a change the test makes itself
  // shows only after `rerender`.
  auto tester = show([&] {
    return AboutYouForm(
        Binding<AboutAnswers>([&] { return answers; }, [&](AboutAnswers value) { answers = std::move(value); }),
        Theme::surfaceColor());
  });
  tester->tap(ViewTester::text("Master"));
  tester->tap(ViewTester::text("Master"));
  EXPECT_EQ(answers.study, "Master") << "a chip answer is changed, never cleared";
  // No source is chosen yet, and the free text field appears only for the source "Other".
  EXPECT_FALSE(tester->exists(ViewTester::label("Where did you find Quorvel?")));
  EXPECT_FALSE(tester->exists(ViewTester::label("Where did you find Quorvel?")));
  tester->tap(ViewTester::text("Prefer not to say"));
  EXPECT_EQ(answers.gender, "Prefer not to say");

  answers.source = "other";
  testing::rerender(*tester);
  EXPECT_FALSE(tester->exists(ViewTester::label("Where did you find Quorvel?"))) << "the comparison keeps case";
  answers.source = "Other";
  testing::rerender(*tester);
  tester->type(ViewTester::label("Where did you find Quorvel?"), "A poster");
  EXPECT_EQ(answers.sourceOther, "A poster");
  tester->type(ViewTester::label("Where did you find Quorvel?"), "");
  EXPECT_EQ(answers.sourceOther, "") << "emptied, not absent";
  tester->tap(ViewTester::text("A friend"));
  EXPECT_EQ(answers.source, "A friend");
  EXPECT_EQ(answers.sourceOther, "") << "leaving Other keeps the typed text";
  // Each edit writes the whole struct back, so the study chosen at the start must survive all the
  // later changes.
  EXPECT_EQ(answers.study, "Master");

  EXPECT_TRUE(tester->shows("Select a country"));
  answers.country = "Atlantis";
  testing::rerender(*tester);
  EXPECT_TRUE(tester->shows("Atlantis")) << "a country from elsewhere is shown as it is";
  tester->tap(ViewTester::text("Germany"));
  EXPECT_EQ(answers.country, "Germany");
  // Unlike the chips, the country can be taken back: choosing the placeholder entry makes the
  // answer absent again.
  tester->tap(ViewTester::text("Select a country"));
  EXPECT_EQ(answers.country, std::nullopt);
}

TEST(CountryNamesTest, AreTwoHundredEnglishNamesInCollationOrder) {
  // A fatal check, because the lines below rely on a filled list: `front()` on an empty vector is
  // undefined.
  ASSERT_EQ(countryCodes().size(), 200u);
  const std::vector<std::string>& names = countryNames();
  ASSERT_EQ(names.size(), 200u);
  EXPECT_NE(std::find(names.begin(), names.end(), "Germany"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Kosovo"), names.end());
  EXPECT_EQ(names.front(), "Afghanistan");
  // Sorted by the same locale-aware comparison, not by bytes, which would put names with an
  // accented first letter after Z.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return text::localizedStandardCompare(a, b) < 0;
  }));
}

}  // namespace
}  // namespace quorvel
