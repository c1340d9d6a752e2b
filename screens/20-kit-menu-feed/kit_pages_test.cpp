// The Student Kit page, its tiles and detail sheet, and the Today banner that opens
// the page, against the real app model.
#include <gtest/gtest.h>

#include "app/model/app_model_key.h"
#include "app/model/testing/app_model_fixture.h"
#include "platform/observation/observed.h"
#include "platform/openurl/url_opener.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/transaction.h"
#include "platform/ui/view/views.h"
#include "screens/10-today/student_kit_banner.h"
#include "screens/20-kit-menu-feed/kit_detail_sheet.h"
#include "screens/20-kit-menu-feed/student_kit_page.h"
#include "stores/notif.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

using namespace views;

// Rebuilds the accessibility label by which the tests find a tile, such as "Guide: Spot a rental
// scam before you pay. Red flags to check".
std::string tileLabel(const KitCard& card) {
  return std::string(card.partner ? "Partner" : "Guide") + ": " + card.headline + ". " + card.line;
}

// Runs the views against the fixture's model and records opened URLs instead of leaving the test.
class KitPagesTest : public AppModelTest {
protected:
  void SetUp() override {
    AppModelTest::SetUp();
    setURLOpener([this](const std::string& url) { opened.push_back(url); });
  }
  void TearDown() override {
    // The opener set above captures `this`, so it is replaced before the fixture goes away.
    setURLOpener({});
    AppModelTest::TearDown();
  }

  // Puts the model into the environment under AppModelKey, which is where the views look it up.
  // The tester holds a plain pointer to it, so it must not be used after the model is gone.
  // Callers may pass their own environment, for example with another system version.
  std::unique_ptr<ViewTester> show(std::function<View()> make, Environment environment = {}) {
    environment.set<AppModelKey>(model.get());
    return std::make_unique<ViewTester>([make = std::move(make)](ViewContext&) { return make(); }, environment);
  }

  // Reads the whole profile, changes one flag and writes it back, so the other fields keep their
  // values.
  void setOutsideEurozone(bool outside) {
    Profile profile = model->profile.profile();
    profile.outsideEurozone = outside;
    model->profile.setProfile(profile);
  }

  // Sends one drag event that is already marked as ended, so a single call stands for a complete
  // swipe.
  void swipe(ViewTester& page, Point start, Point translation) {
    UiEvent drag;
    drag.kind = UiEventKind::drag;
    // The page-wide swipe is the one view of the page that follows drags.
    for (const auto& [path, node] : page.viewSession().tree().byPath)
      if (node->node->handlers && node->node->handlers->drag) drag.target = path;
    // A fatal failure here leaves only this helper, not the calling test.
    ASSERT_FALSE(drag.target.empty());
    drag.start = start;
    drag.translation = translation;
    drag.ended = true;
    page.viewSession().handle(drag);
    page.settle();
  }

  std::vector<std::string> opened;
};

TEST_F(KitPagesTest, RowsAlternateTwoAndOneAndAPairDueForTheLastCardBecomesOne) {
  // Takes the first `count` catalogue cards and returns how many land in each row.
  const auto sizes = [](int count) {
    std::vector<KitCard> cards(KitCard::all().begin(), KitCard::all().begin() + count);
    std::vector<std::size_t> result;
    for (const std::vector<KitCard>& row : kitRows(cards)) result.push_back(row.size());
    return result;
  };
  // Eight cards end on a full pair: 2 + 1 + 2 + 1 + 2.
  EXPECT_EQ(sizes(8), (std::vector<std::size_t>{2, 1, 2, 1, 2}));
  EXPECT_EQ(sizes(9), (std::vector<std::size_t>{2, 1, 2, 1, 2, 1}));
  // After rows of two and one, a pair is due but one card is left, so the last row holds one.
  EXPECT_EQ(sizes(4), (std::vector<std::size_t>{2, 1, 1}));
  EXPECT_EQ(sizes(1), (std::vector<std::size_t>{1}));
  EXPECT_TRUE(sizes(0).empty());
  // The first row takes indexes 0 and 1, so the second starts with the card at index 2.
  EXPECT_EQ(kitRows(KitCard::all())[1].front().id, "navegante");
}

TEST_F(KitPagesTest, ThePageShowsOneTilePerListedCardAndFollowsTheProfile) {
  std::unique_ptr<ViewTester> page = show([] { return StudentKitPage(); });
  EXPECT_TRUE(page->shows("What is worth setting up when you arrive, and why."));
  EXPECT_TRUE(page->shows("Spotted something outdated? Tell us"));
  // Relies on the fixture's profile starting with the eurozone flag off, so every tile but wise is
  // expected.
  for (const KitCard& card : KitCard::all())
    EXPECT_EQ(page->exists(ViewTester::label(tileLabel(card))), card.id != "wise") << card.id;
  // Partner offers carry their partner line and the timing in capitals only where a card has one.
  EXPECT_TRUE(page->shows("Partner: Airalo"));
  EXPECT_TRUE(page->shows("Day one"));
  EXPECT_TRUE(page->shows("Photo: Phone at airport arrivals"));
  EXPECT_EQ(page->find(ViewTester::label(tileLabel(KitCard::all()[1]))).node->style.rare().accessibilityHint,
            "Opens details");

  // The same page is kept and only settled again, which shows that it follows a profile change
  // without being rebuilt by the test.
  setOutsideEurozone(true);
  page->settle();
  EXPECT_TRUE(page->exists(
      ViewTester::label("Partner: Receive money from home at the real exchange rate. See the cost before you send")));
  EXPECT_TRUE(page->shows("Partner: Wise"));
}

TEST_F(KitPagesTest, ATilePresentsItsCardsSheetAndTheBackButtonOrAnEdgeSwipeClosesThePage) {
  model->kitOpen.set(true);
  std::unique_ptr<ViewTester> page = show([] { return StudentKitPage(); });
  page->tap(ViewTester::label(tileLabel(KitCard::all()[2])));
  // The tile only sets the model's sheet; the page itself stays open behind it.
  EXPECT_EQ(model->sheet.get(), AppSheet{AppSheet::Kit{"navegante"}});
  EXPECT_TRUE(model->kitOpen.get());

  // Three swipes mark out the edge gesture. Starting at x = 30 is too far in, even over 120
  // points; starting at 10 and moving 70 is too short; starting at 10 and moving 80 closes the
  // page.
  swipe(*page, {30, 200}, {120, 0});
  swipe(*page, {10, 200}, {70, 0});
  EXPECT_TRUE(model->kitOpen.get());
  swipe(*page, {10, 200}, {80, 0});
  EXPECT_FALSE(model->kitOpen.get());

  // The swipe has closed the page, so it is opened again before the Back button is tried.
  model->kitOpen.set(true);
  page->tap(ViewTester::label("Back"));
  EXPECT_FALSE(model->kitOpen.get());
}

TEST_F(KitPagesTest, TheSheetShowsAPartnersReasonsAndOpensItsLink) {
  std::unique_ptr<ViewTester> sheet = show([] { return KitDetailSheet("airalo"); });
  for (const std::string text :
       {"Partner", "Get online before you land", "Best for: your first days or short stays.", "Why students use it",
        "No physical SIM to find, buy or swap", "Partner link", "Last checked: September 2026"})
    EXPECT_TRUE(sheet->shows(text)) << text;
  // The photo is found by its label, which is the card's alt text.
  EXPECT_TRUE(sheet->exists(ViewTester::label("Hands holding a phone in an airport arrivals hall")));
  EXPECT_FALSE(sheet->shows("Official source"));
  sheet->tap(ViewTester::text("Open Airalo"));
  ASSERT_EQ(opened.size(), 1u);
  // The address is a build setting, so only its scheme is checked here.
  EXPECT_TRUE(opened.front().starts_with("https://")) << opened.front();
}

TEST_F(KitPagesTest, AGuideShowsNumberedStepsAndItsOfficialSourceWithoutAPartnerGroup) {
  std::unique_ptr<ViewTester> sheet = show([] { return KitDetailSheet("navegante"); });
  EXPECT_TRUE(sheet->shows("Guide"));
  EXPECT_TRUE(sheet->shows("1"));
  EXPECT_TRUE(sheet->shows("3"));
  // Navegante has three steps, so the numbering has to stop at 3.
  EXPECT_FALSE(sheet->shows("4"));
  EXPECT_TRUE(sheet->shows("Bring your ID and a proof of enrollment issued by your university"));
  EXPECT_TRUE(sheet->shows("Official source"));
  EXPECT_FALSE(sheet->shows("Why students use it"));
  EXPECT_FALSE(sheet->shows("Partner link"));
  const std::vector<std::string> texts = sheet->shownTexts();
  // The note is one text made of two runs, so it is matched by its beginning and not as a whole.
  EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                         [](const std::string& text) { return text.starts_with("Worth knowing. "); }),
            texts.end());
}

TEST_F(KitPagesTest, TheSheetFindsEveryCardOfTheCatalogueButNoIdOfAnotherCase) {
  // With the flag off the page does not list wise, yet its sheet still has to open.
  setOutsideEurozone(false);
  EXPECT_TRUE(show([] { return KitDetailSheet("wise"); })->shows("Receive money from home at the real exchange rate"));
  // No shown text at all is expected, since an id that matches no card draws an empty view.
  for (const std::string id : {"Wise", "", "transport"})
    EXPECT_TRUE(show([id] { return KitDetailSheet(id); })->shownTexts().empty()) << id;
}

TEST_F(KitPagesTest, ClosingTheSheetFinishesItAndClosingWithNoSheetOnlyClearsIt) {
  // The model gets the sheet it would hold in use, while the view under test is drawn separately
  // by show().
  model->presentSheet(AppSheet{AppSheet::Kit{"wise"}});
  std::unique_ptr<ViewTester> sheet = show([] { return KitDetailSheet("wise"); });
  sheet->tap(ViewTester::label("Close"));
  EXPECT_EQ(model->sheet.get(), std::nullopt);
  // The view stays after the first tap because the tester, not the model, keeps it on screen. This
  // second tap therefore runs the close action with no sheet presented.
  sheet->tap(ViewTester::label("Close"));
  EXPECT_EQ(model->sheet.get(), std::nullopt);
  EXPECT_TRUE(model->parkedSheets.get().empty());
}

TEST_F(KitPagesTest, TheCloseButtonIsGlassFromVersion26AndMaterialBefore) {
  // 26 is the first version that gets glass; 17 stands for the versions below it.
  for (const int version : {17, 26}) {
    Environment environment;
    environment.systemVersion = version;
    std::unique_ptr<ViewTester> sheet = show([] { return KitDetailSheet("omio"); }, environment);
    const std::string& html = sheet->page().app;
    EXPECT_TRUE(sheet->exists(ViewTester::label("Close"))) << version;
    // Each style leaves its own class name in the rendered page, and exactly one of the two is
    // expected per version.
    EXPECT_EQ(html.find("mat-regular") != std::string::npos, version < 26) << version;
    EXPECT_EQ(html.find("class=\"glass") != std::string::npos || html.find(" glass") != std::string::npos,
              version >= 26)
        << version;
  }
}

TEST_F(KitPagesTest, TheTodayBannerOpensThePageAndHidingItStartsTheUndoWindow) {
  // The condition is evaluated inside the view, so the banner can disappear from this same tester
  // once it is hidden.
  std::unique_ptr<ViewTester> today =
      show([this] { return StudentKitBanner::shown(*model) ? StudentKitBanner{}.body() : EmptyView(); });
  today->tap(ViewTester::text("Student Kit"));
  EXPECT_TRUE(model->kitOpen.get());
  // Switching tabs also has to close the page, which leaves a clean start for the hiding part
  // below.
  model->selectTab(AppTab::friends);
  EXPECT_FALSE(model->kitOpen.get());

  // The banner goes at once and a toast appears, before the clock has moved.
  today->tap(ViewTester::text("Hide Student Kit"));
  EXPECT_FALSE(today->shows("Student Kit"));
  ASSERT_TRUE(model->toast.get().has_value());
  EXPECT_EQ(model->toast.get()->text, "You can still find the Student Kit in Profile whenever you need it.");
  // Once the clock has advanced by 5, the dismissal has to be in the onboarding state and the
  // banner still gone.
  clock->advance(5);
  today->settle();
  EXPECT_TRUE(model->onboarding.state().kitDismissed);
  EXPECT_FALSE(today->shows("Student Kit"));
}

TEST_F(KitPagesTest, HidingTheBannerAndUndoingItMoveWithTheEaseOut) {
  // The animation each change of the hiding flag is made under, as its observers see it.
  std::vector<std::optional<Animation>> motions;
  std::uint64_t seen = 0;
  // Taken once before anything changes, so that `seen` is up to date and the observer below
  // reports only the two changes under test.
  Transaction::take(seen);
  TrackingScope scope;
  // Reading the flag inside the scope is what makes the scope's watch follow it; the value itself
  // is not used.
  model->kitHiding.get();
  scope.end();
  // The subscriptions are kept in a local until the test ends, so they exist during both calls
  // below.
  const std::vector<Subscription> watching = scope.watch([&] { motions.push_back(Transaction::take(seen)); });
  model->hideStudentKit();
  model->undoHideStudentKit();
  // Exactly one notification per call is expected, hiding and undoing alike, each with the same
  // animation.
  EXPECT_EQ(motions, (std::vector<std::optional<Animation>>{Animation::easeOut(0.3), Animation::easeOut(0.3)}));
  EXPECT_FALSE(model->kitHiding.get());
}

TEST_F(KitPagesTest, AFeedItemThatLeadsToTheKitOpensThePage) {
  // Goes through the model's general target handling, with no page or banner on screen.
  model->openTarget(NotifTarget{NotifTarget::Kit{}});
  EXPECT_TRUE(model->kitOpen.get());
}

}  // namespace
}  // namespace quorvel
