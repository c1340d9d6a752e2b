/*
 * Checks the loader's card geometry with tables of numbers, and the whole view in a ViewTester
 * over a clock that the tests move by hand. The fixture's show builds a new tester from a list of
 * pages, and the tests then change the observed phase or advance the clock and read the resolved
 * node tree back. visit walks that tree, cardNode finds a page's card in it by identity, and
 * drawnCard folds the card's nested boxes into one set of numbers. A phase set on a shown view
 * needs a settle before reading; show and advance settle themselves.
 */
#include "screens/15-exams/exam_scan_loader.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "platform/foundation/json.h"
#include "platform/image/test_bitmap.h"
#include "platform/observation/observed.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/view_node.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

const std::vector<std::string> examSteps = {"Uploading your pages", "Reading the calendar", "Checking every exam"};
constexpr double perPage = 2.6;

ImageRef picture(int width, int height) { return Image::decode(::quorvel::testing::patternBitmap(width, height)); }

// The default 300 by 400 picture has aspect 0.75, so its card is 180 by 240, the size the fan test
// expects for each page.
ExamPage page(int width = 300, int height = 400) { return ExamPage::make(picture(width, height)).value(); }

// Calls `each` on a node before its descendants, and goes through the children before the attached
// nodes. cardNode relies on this order, since it keeps the first match.
void visit(const ResolvedNode& node, const std::function<void(const ResolvedNode&)>& each) {
  each(node);
  for (const ResolvedNode& child : node.children) visit(child, each);
  for (const ResolvedNode& child : node.attached) visit(child, each);
}

// How a page card is drawn: its effects lie on the boxes around the picture, its size on the picture's frame.
struct DrawnCard {
  // These defaults are the neutral values, so an effect that no box sets reads as not applied.
  double scale = 1, rotation = 0, offsetX = 0, offsetY = 0, opacity = 1, zIndex = 0;
  std::optional<double> width, height;
  std::string url;
};

// Follows only the first child from the card's outermost box down to the picture. A neutral scale,
// rotation or offset is skipped, so that a plain inner box does not wipe out what an outer box
// set; of several real values the innermost wins.
DrawnCard drawnCard(const ResolvedNode& card) {
  DrawnCard drawn;
  for (const ResolvedNode* node = &card; node; node = node->children.empty() ? nullptr : &node->children.front()) {
    const Style& style = node->node->style;
    if (style.placement().scale != 1) drawn.scale = style.placement().scale;
    if (style.placement().rotationDegrees != 0) drawn.rotation = style.placement().rotationDegrees;
    if (style.placement().offsetX != 0) drawn.offsetX = style.placement().offsetX;
    if (style.placement().offsetY != 0) drawn.offsetY = style.placement().offsetY;
    if (style.opacity) drawn.opacity = *style.opacity;
    if (style.rare().zIndex) drawn.zIndex = *style.rare().zIndex;
    // For the size the outermost frame wins instead: once a width or height is found, the frames
    // further in are ignored.
    if (!drawn.width && style.placement().width) drawn.width = style.placement().width;
    if (!drawn.height && style.placement().height) drawn.height = style.placement().height;
    if (const auto* image = node->node->payloadAs<ImagePayload>()) drawn.url = image->url;
  }
  return drawn;
}

TEST(ExamScanLoaderTest, ACardLiesByItsDepth) {
  struct Case {
    int depth;
    ExamLoaderCard expected;
  };
  // Depths 1 to 3 each have their own place; odd ones lie left, even ones right. From depth 4 the
  // card is transparent but still has a place, at the distance of depth 3: 4 lies right at 64, 7
  // lies left at -64.
  for (const Case& c :
       {Case{0, {1, 0, 0, 0, 1}}, Case{1, {0.83, -6, -44, 6, 1}}, Case{2, {0.80, 8, 54, 6, 1}},
        Case{3, {0.77, -10, -64, 6, 1}}, Case{4, {0.77, 10, 64, 6, 0}}, Case{7, {0.77, -10, -64, 6, 0}}}) {
    SCOPED_TRACE("depth " + std::to_string(c.depth));
    const ExamLoaderCard card = ExamLoaderCard::atDepth(c.depth);
    EXPECT_DOUBLE_EQ(card.scale, c.expected.scale);
    EXPECT_DOUBLE_EQ(card.rotation, c.expected.rotation);
    EXPECT_DOUBLE_EQ(card.offsetX, c.expected.offsetX);
    EXPECT_DOUBLE_EQ(card.offsetY, c.expected.offsetY);
    EXPECT_DOUBLE_EQ(card.opacity, c.expected.opacity);
  }
}

TEST(ExamScanLoaderTest, ACardFitsA220By240Box) {
  struct Case {
    double aspect;
    Size expected;
  };
  // Below 11/12 the height is 240 and the width follows: 0.75 × 240 = 180. Above it the width is
  // 220: at aspect 2 the height is 220 / 2 = 110. Aspects under 0.2 count as 0.2, so 0.1 also
  // gives 0.2 × 240 = 48.
  for (const Case& c : {Case{0.2, {48, 240}}, Case{0.1, {48, 240}}, Case{11.0 / 12.0, {220, 240}},
                        Case{0.75, {180, 240}}, Case{1, {220, 220}}, Case{2, {220, 110}}}) {
    SCOPED_TRACE("aspect " + std::to_string(c.aspect));
    const Size size = examLoaderCardSize(c.aspect);
    EXPECT_DOUBLE_EQ(size.width, c.expected.width);
    EXPECT_DOUBLE_EQ(size.height, c.expected.height);
  }
}

class ExamScanLoaderScreenTest : public AppModelTest {
protected:
  // The reduce-motion setting of the system.
  enum class Motion { full, reduced };

  // Replaces the tester, so each call starts over with the first page in front. The phase and the
  // found count are kept from before, and a test may set them ahead of the call.
  void show(std::vector<ExamPage> shown, Motion motion = Motion::full) {
    pages = std::move(shown);
    Environment environment;
    environment.reduceMotion = motion == Motion::reduced;
    // The closure reads the fixture's members on each render, so a later phase.set reaches the
    // view without another show.
    tester = std::make_unique<ViewTester>(
        [this](ViewContext&) {
          return ExamScanLoader{
              .pages = pages, .phase = phase.get(), .found = found.get(), .steps = examSteps, .perPage = perPage}
              .body();
        },
        environment);
    tester->settle();
  }
  void advance(double seconds) {
    clock->advance(seconds);
    tester->settle();
  }
  // The card of a page, also one drawn fully transparent.
  const ResolvedNode* cardNode(std::size_t index) const {
    const ResolvedNode* found = nullptr;
    visit(*tester->viewSession().tree().root, [&](const ResolvedNode& node) {
      // `found` here is the local result and hides the fixture's observed count. Testing it first
      // keeps the outermost node with this identity.
      if (!found && node.node->identity == "page-" + std::to_string(index)) found = &node;
    });
    return found;
  }
  DrawnCard card(std::size_t index) const {
    const ResolvedNode* node = cardNode(index);
    if (!node) throw ViewNotFound("no card for page " + std::to_string(index));
    return drawnCard(*node);
  }
  // Counts up from page 0 to the first index without a card, which is right only while the drawn
  // pages are a run from the start.
  std::size_t cardCount() const {
    std::size_t count = 0;
    while (cardNode(count)) ++count;
    return count;
  }
  // The index of the page at depth 0, or none when no drawn card is in front.
  std::optional<std::size_t> front() const {
    // A card's zIndex is the page count minus its depth, so only depth 0 reaches the full count:
    // with 3 pages the cards have 3, 2 and 1.
    for (std::size_t index = 0; index < cardCount(); ++index)
      if (card(index).zIndex == static_cast<double>(pages.size())) return index;
    return std::nullopt;
  }
  // The dots: capsules 6 high, the current page's 18 wide.
  std::vector<double> dotWidths() const {
    std::vector<double> widths;
    visit(*tester->viewSession().tree().root, [&](const ResolvedNode& node) {
      if (node.node->style.placement().height == 6.0 && node.node->style.placement().width)
        widths.push_back(*node.node->style.placement().width);
    });
    return widths;
  }
  std::size_t symbols(const std::string& name) const {
    std::size_t count = 0;
    visit(*tester->viewSession().tree().root, [&](const ResolvedNode& node) {
      count += node.node->kind == NodeKind::symbol && node.node->text == name ? 1 : 0;
    });
    return count;
  }
  // Counts the haptic commands since the last show, as each tester is new.
  std::size_t impacts() const {
    return static_cast<std::size_t>(
        std::count_if(tester->commands().begin(), tester->commands().end(),
                      [](const ViewCommands::Command& command) { return command.kind == "haptic"; }));
  }

  // Observed values, so that setting them makes the shown view render again at the next settle.
  Observed<ExamScanPhase> phase{ExamScanPhase::uploading};
  Observed<std::int64_t> found{0};
  std::vector<ExamPage> pages;
  std::unique_ptr<ViewTester> tester;
};

TEST_F(ExamScanLoaderScreenTest, TheStepsTheBadgeAndTheFoundLineFollowThePhase) {
  struct Case {
    ExamScanPhase phase;
    std::int64_t found;
    std::optional<std::string> line;
    std::string label;
    std::size_t checkmarks;
  };
  // The mark count is the done steps plus the badge: 1 + 0 while reading, 2 + 1 while checking.
  // The found line needs both the checking phase and a count above zero, hence the reading case
  // with 3 found and no line.
  for (const Case& c : {Case{ExamScanPhase::uploading, 0, std::nullopt, "Uploading your pages, step 1 of 3.", 0},
                        Case{ExamScanPhase::reading, 3, std::nullopt, "Reading the calendar, step 2 of 3.", 1},
                        Case{ExamScanPhase::checking, 0, std::nullopt, "Checking every exam, step 3 of 3.", 3},
                        Case{ExamScanPhase::checking, 1, "1 exam found", "Checking every exam, step 3 of 3.", 3},
                        Case{ExamScanPhase::checking, 2, "2 exams found", "Checking every exam, step 3 of 3.", 3}}) {
    SCOPED_TRACE(c.label + " " + std::to_string(c.found));
    phase.set(c.phase);
    found.set(c.found);
    show({page(), page()});
    if (c.line) {
      EXPECT_TRUE(tester->shows(*c.line));
    } else {
      // Both the singular and the plural form are ruled out, so the line cannot slip through in
      // the other wording.
      EXPECT_FALSE(tester->shows(std::to_string(c.found) + " exam found"));
      EXPECT_FALSE(tester->shows(std::to_string(c.found) + " exams found"));
    }
    for (const std::string& step : examSteps) EXPECT_TRUE(tester->shows(step));
    EXPECT_TRUE(tester->exists(ViewTester::label("Reading your exam calendar. " + c.label)));
    // The done steps' marks, and in the last step the badge over the stack.
    EXPECT_EQ(symbols("checkmark"), c.checkmarks);
  }
}

TEST_F(ExamScanLoaderScreenTest, TheFrontPageCarriesTheReadingEffectAndTheCheckedStackItsGlowingBadge) {
  // The cards that carry the reading effect, and whether it moves.
  const auto readings = [&] {
    std::vector<std::pair<std::size_t, bool>> shown;
    for (std::size_t index = 0; index < cardCount(); ++index)
      visit(*cardNode(index), [&](const ResolvedNode& node) {
        const auto* effect = node.node->payloadAs<EffectPayload>();
        if (effect && effect->component == "scanReadingOverlay")
          shown.emplace_back(index, nlohmann::json::parse(effect->parameters).at("active").get<bool>());
      });
    return shown;
  };
  using Readings = std::vector<std::pair<std::size_t, bool>>;
  show({page(), page()});
  EXPECT_EQ(readings(), (Readings{{0, true}}));
  advance(perPage);
  EXPECT_EQ(readings(), (Readings{{1, true}})) << "the effect follows the page in front";
  // No time passes here, so page 1 stays in front and only the effect's `active` flag changes.
  phase.set(ExamScanPhase::checking);
  tester->settle();
  EXPECT_EQ(readings(), (Readings{{1, false}})) << "checking stills it";

  std::optional<Shadow> glow;
  visit(*tester->viewSession().tree().root, [&](const ResolvedNode& node) {
    const std::optional<Shadow>& shadow = node.node->style.rare().shadow;
    // Radius 16 picks the badge's shadow out of the tree; if several shadows had it, the last one
    // visited would be kept.
    if (shadow && shadow->radius == 16) glow = shadow;
  });
  ASSERT_TRUE(glow) << "the badge casts a shadow";
  EXPECT_EQ(glow->color, Theme::shared().accentColor().resolved({}).opacity(0.45));
  EXPECT_EQ(glow->radius, 16);
  EXPECT_EQ(glow->x, 0);
  EXPECT_EQ(glow->y, 6);

  // Each step row springs into its new state, and a done mark grows in as it fades in.
  std::size_t springs = 0;
  std::size_t growing = 0;
  visit(*tester->viewSession().tree().root, [&](const ResolvedNode& node) {
    const RareStyle& rare = node.node->style.rare();
    // The value the animation follows is "2" in the checking phase, and every row carries it,
    // whether its own mark changed or not.
    if (rare.animation && *rare.animation == Animation::spring(0.4, 0.7) && rare.animationValue == "2") ++springs;
    // Two rows have a done mark, the steps before the current one; the badge is not counted, as
    // its identity differs.
    if (node.node->identity == "done" && rare.transition) ++growing;
  });
  EXPECT_EQ(springs, examSteps.size());
  EXPECT_EQ(growing, 2u);
}

TEST_F(ExamScanLoaderScreenTest, TheFirstSixPagesAreFannedByTheirDepthAndEveryPageHasADot) {
  struct Case {
    std::size_t pages;
    std::size_t drawn;
    std::size_t dots;
  };
  // One page needs no dots. With 8 pages only the first 6 get a card, while all 8 keep a dot.
  for (const Case& c : {Case{1, 1, 0}, Case{2, 2, 2}, Case{4, 4, 4}, Case{8, 6, 8}}) {
    SCOPED_TRACE(std::to_string(c.pages) + " pages");
    std::vector<ExamPage> shown;
    for (std::size_t index = 0; index < c.pages; ++index) shown.push_back(page());
    show(std::move(shown));
    EXPECT_EQ(cardCount(), c.drawn);
    const std::vector<double> widths = dotWidths();
    EXPECT_EQ(widths.size(), c.dots);
    if (!widths.empty()) {
      EXPECT_EQ(widths.front(), 18) << "the page in front's dot";
      EXPECT_EQ(std::count(widths.begin(), widths.end(), 6.0), static_cast<std::ptrdiff_t>(c.dots - 1));
    }
    for (std::size_t index = 0; index < c.drawn; ++index) {
      SCOPED_TRACE("page " + std::to_string(index));
      // After show page 0 is in front, so a page's index is also its depth.
      const ExamLoaderCard expected = ExamLoaderCard::atDepth(static_cast<int>(index));
      const DrawnCard drawn = card(index);
      EXPECT_DOUBLE_EQ(drawn.scale, expected.scale);
      EXPECT_DOUBLE_EQ(drawn.rotation, expected.rotation);
      EXPECT_DOUBLE_EQ(drawn.offsetX, expected.offsetX);
      EXPECT_DOUBLE_EQ(drawn.offsetY, expected.offsetY);
      EXPECT_DOUBLE_EQ(drawn.opacity, expected.opacity);
      // With 8 pages this runs from 8 for the front card down to 3 for the sixth.
      EXPECT_DOUBLE_EQ(drawn.zIndex, static_cast<double>(c.pages - index));
      EXPECT_EQ(drawn.width, 180);
      EXPECT_EQ(drawn.height, 240);
    }
  }
}

TEST_F(ExamScanLoaderScreenTest, TwoPagesAlternateAndTheBackCardSitsLeftTurnedAnticlockwise) {
  // Two extreme shapes: aspect 0.2 gives 48 by 240, aspect 1 gives 220 by 220, so each card must
  // take its size from its own page.
  show({page(100, 500), page(400, 400)});
  EXPECT_EQ(front(), 0u);
  EXPECT_EQ(card(0).width, 48);
  EXPECT_EQ(card(0).height, 240);
  EXPECT_EQ(card(1).width, 220);
  EXPECT_EQ(card(1).height, 220);
  EXPECT_DOUBLE_EQ(card(1).offsetX, -44);
  EXPECT_DOUBLE_EQ(card(1).rotation, -6);
  EXPECT_DOUBLE_EQ(card(1).scale, 0.83);

  // Now page 1 is current, and page 0 has depth (0 − 1 + 2) mod 2 = 1, the left place that page 1
  // had before.
  advance(perPage);
  EXPECT_EQ(front(), 1u);
  EXPECT_DOUBLE_EQ(card(0).offsetX, -44);
  EXPECT_DOUBLE_EQ(card(0).rotation, -6);
  EXPECT_DOUBLE_EQ(card(1).scale, 1);
  EXPECT_EQ(dotWidths(), (std::vector<double>{6, 18}));
  advance(perPage);
  EXPECT_EQ(front(), 0u);
}

TEST_F(ExamScanLoaderScreenTest, APhaseChangeRestartsThePaceAndCheckingStopsIt) {
  show({page(), page(), page()});
  // The steps of 0.1 and 0.2 seconds check just before and just after the change is due, here at
  // 2.5 and 2.7 seconds around 2.6.
  advance(perPage - 0.1);
  EXPECT_EQ(front(), 0u) << "the first page stays in front for a whole pace";
  advance(0.2);
  EXPECT_EQ(front(), 1u);

  // The phase changes at 4.7 seconds, 0.5 before the next page was due at 5.2. The new pace ends
  // at 7.3, so page 1 is still in front at 7.2 and page 2 is at 7.4.
  advance(perPage - 0.6);
  phase.set(ExamScanPhase::reading);
  tester->settle();
  EXPECT_EQ(impacts(), 1u);
  advance(perPage - 0.1);
  EXPECT_EQ(front(), 1u) << "the pace counts from the change, not from the last advance";
  advance(0.2);
  EXPECT_EQ(front(), 2u);
  advance(perPage);
  EXPECT_EQ(front(), 0u) << "round all the pages";

  phase.set(ExamScanPhase::checking);
  tester->settle();
  EXPECT_EQ(impacts(), 2u);
  advance(perPage * 4);
  EXPECT_EQ(front(), 0u) << "the page in front stays once the exams are checked";
}

TEST_F(ExamScanLoaderScreenTest, WithReduceMotionOrOnePageTheFirstPageStaysInFront) {
  show({page(), page(), page()}, Motion::reduced);
  advance(perPage * 5);
  EXPECT_EQ(front(), 0u);
  phase.set(ExamScanPhase::reading);
  tester->settle();
  advance(perPage * 5);
  EXPECT_EQ(front(), 0u);

  // This show has full motion again, so here the single page alone is what keeps the first page in
  // front.
  show({page()});
  advance(perPage * 5);
  EXPECT_EQ(front(), 0u);
  EXPECT_TRUE(dotWidths().empty());
}

TEST_F(ExamScanLoaderScreenTest, AnUndecodablePageKeepsItsThumbnailInEveryPosition) {
  ExamPage broken = page();
  // Only the full picture is spoiled; the thumbnail made by page() stays valid and is what the
  // card falls back to.
  broken.jpeg = "not a picture";
  const ExamPage good = page();
  show({broken, good});
  EXPECT_EQ(card(0).url, memoryImageURL(broken.thumbnail));
  EXPECT_NE(card(1).url, memoryImageURL(good.thumbnail)) << "a page that decodes shows its full picture";
  EXPECT_FALSE(card(1).url.empty());
  // Over the three advances the broken page lies behind, in front and behind again.
  for (int advances = 0; advances < 3; ++advances) {
    advance(perPage);
    EXPECT_EQ(card(0).url, memoryImageURL(broken.thumbnail));
  }
}

}  // namespace
}  // namespace quorvel
