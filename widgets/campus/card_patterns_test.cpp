/*
 * Checks the decorations by what they draw. The three paths are read back from their SVG data,
 * split by commandsOf into letters with numbers, and the tests then index into that list, so they
 * depend on the order in which commands are emitted. The chip and the seal are drawn through the
 * fixture once per rendering mode, and their resolved shapes are compared with the expected fills,
 * strokes and opacity.
 */
#include "widgets/campus/card_patterns.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <numeric>
#include <sstream>

#include "platform/ui/view/views.h"
#include "widgets/kit/kit_test_fixture.h"

namespace quorvel {
namespace {

struct PathCommand {
  char letter;
  std::vector<double> numbers;
};

// The commands of a path's SVG data, each with its numbers.
std::vector<PathCommand> commandsOf(const Path& path) {
  std::vector<PathCommand> commands;
  const std::string& data = path.svgData();
  std::size_t index = 0;
  while (index < data.size()) {
    // The first character is taken as a letter unchecked, so the data has to begin with a command.
    // Each pass uses up at least that character, which guarantees the loop ends.
    PathCommand command{data[index++], {}};
    std::size_t end = index;
    while (end < data.size() && !std::isalpha(static_cast<unsigned char>(data[end]))) ++end;
    std::istringstream numbers(data.substr(index, end - index));
    // Reading stops at the first thing that is no number, so this expects values parted by white
    // space and written without an exponent, whose letter would pass for a command.
    for (double number; numbers >> number;) command.numbers.push_back(number);
    commands.push_back(std::move(command));
    index = end;
  }
  return commands;
}

std::size_t countOf(const std::vector<PathCommand>& commands, char letter) {
  return static_cast<std::size_t>(
      std::ranges::count_if(commands, [letter](const PathCommand& command) { return command.letter == letter; }));
}

class CardPatternsTest : public WidgetKitTest {};

TEST_F(CardPatternsTest, GuillocheDrawsSixteenWavesOfAPointEveryTwoAcross) {
  // Width 101 has the same 51 points as 100, since the step to 102 would overshoot; width 1 has
  // the point at x = 0 alone.
  const struct Case {
    Size size;
    std::size_t pointsPerLine;
    double lastX;
  } cases[] = {{{100, 60}, 51, 100}, {{101, 60}, 51, 100}, {{1, 60}, 1, 0}};
  for (const Case& each : cases) {
    const std::vector<PathCommand> commands = commandsOf(guillochePath(each.size));
    ASSERT_EQ(countOf(commands, 'M'), 16u) << each.size.width;
    ASSERT_EQ(commands.size(), 16 * (1 + each.pointsPerLine)) << each.size.width;
    EXPECT_NEAR(commands[each.pointsPerLine].numbers[0], each.lastX, 1e-9) << each.size.width;
  }
  const double height = 60;
  const std::vector<PathCommand> commands = commandsOf(guillochePath({100, height}));
  // Line 0 starts on its base, line 1 just off it, the sixteenth below the bottom edge.
  EXPECT_NEAR(commands[0].numbers[1], 0.18 * height, 1e-3);
  EXPECT_NEAR(commands[1].numbers[1], 0.18 * height, 1e-3);
  // A line takes 1 + 51 = 52 commands at this width, so index 52 is the second line's move and 15
  // × 52 the sixteenth's.
  EXPECT_NEAR(commands[52].numbers[1], 0.235 * height, 1e-3);
  EXPECT_NEAR(commands[53].numbers[1], 0.235 * height + 0.035 * height * std::sin(0.55), 1e-3);
  EXPECT_NEAR(commands[15 * 52].numbers[1], 1.005 * height, 1e-3);
  // At a third of the width the envelope is zero: every line is on its base there.
  EXPECT_NEAR(commandsOf(guillochePath({150, height}))[1 + 25].numbers[1], 0.18 * height, 1e-3);
  // No width: each line is its start alone.
  EXPECT_EQ(commandsOf(guillochePath({0, height})).size(), 16u);
}

TEST_F(CardPatternsTest, RosetteDrawsTwelveEllipsesScaledByTheWidthAlone) {
  // Same width, different heights, same expectations: that is what shows the height plays no part.
  // The centre at the origin lets the coordinates be read as radii.
  for (const Size size : {Size{200, 100}, Size{200, 400}}) {
    const std::vector<PathCommand> commands = commandsOf(rosettePath(size, {0, 0}));
    ASSERT_EQ(countOf(commands, 'M'), 12u);
    // Each ellipse starts at its right end: x = 1.25 r, y = 0 on the centre.
    const auto moves = [&] {
      std::vector<PathCommand> found;
      for (const PathCommand& command : commands)
        if (command.letter == 'M') found.push_back(command);
      return found;
    }();
    EXPECT_NEAR(moves.front().numbers[0], 1.25 * 0.022 * 200, 1e-3);
    // The twelfth ring reaches 1.25 × 0.022 × 12 = 0.33 of the width.
    EXPECT_NEAR(moves.back().numbers[0], 0.33 * 200, 1e-3);
    EXPECT_NEAR(moves.back().numbers[1], 0, 1e-9);
    const auto arc = std::ranges::find_if(commands, [](const PathCommand& command) { return command.letter == 'A'; });
    // An SVG arc begins with its two radii, here 5.5 across and 4.4 down.
    EXPECT_NEAR(arc->numbers[0], 1.25 * 0.022 * 200, 1e-3);
    EXPECT_NEAR(arc->numbers[1], 0.022 * 200, 1e-3);
  }
}

TEST_F(CardPatternsTest, BarcodeDrawsFourteenBarsOfEightyFivePercentOfTheirModule) {
  // Pins the sum that barcodePath divides the width by.
  EXPECT_EQ(std::accumulate(barcodeModules.begin(), barcodeModules.end(), 0), 45);
  // At a width of 45 a module is one unit, so positions read as module counts.
  const std::vector<PathCommand> commands = commandsOf(barcodePath({45, 12}));
  std::vector<std::pair<double, double>> bars;
  // The command after a move runs along the bar's top edge, so the pair holds the bar's left and
  // right x.
  for (std::size_t index = 0; index < commands.size(); ++index)
    if (commands[index].letter == 'M') bars.emplace_back(commands[index].numbers[0], commands[index + 1].numbers[0]);
  ASSERT_EQ(bars.size(), 14u);
  EXPECT_NEAR(bars.front().first, 0, 1e-9);
  EXPECT_NEAR(bars.front().second, 0.85, 1e-9);
  // The last bar is two modules wide: it starts at 45 − 2 = 43 and ends at 43 + 0.85 × 2 = 44.7.
  EXPECT_NEAR(bars.back().first, 43, 1e-9);
  EXPECT_NEAR(bars.back().second, 44.7, 1e-9);
  // Every bar spans the whole height.
  for (std::size_t index = 0; index < commands.size(); ++index) {
    if (commands[index].letter == 'M') {
      // Two commands after the move comes the bottom corner, whose y is the bar's height.
      EXPECT_NEAR(commands[index + 2].numbers[1], 12, 1e-9);
    }
  }
}

TEST_F(CardPatternsTest, TheChipKeepsItsGoldLinesAndTheSealFadesInTheTintedModes) {
  for (const WidgetRenderingMode mode :
       {WidgetRenderingMode::fullColor, WidgetRenderingMode::accented, WidgetRenderingMode::vibrant}) {
    const bool full = mode == WidgetRenderingMode::fullColor;
    ViewTester chip = drawn([] { return views::CardChip().frame({.width = 26, .height = 20}); }, mode);
    // The shapes come in stacking order: the gold fill, the contact lines, then the rim.
    const std::vector<const ResolvedNode*> chipShapes = shapes(chip);
    ASSERT_EQ(chipShapes.size(), 3u);
    const auto* fill = chipShapes[0]->node->payloadAs<ShapePayload>();
    const auto& gold = std::get<LinearGradient>(*fill->fill);
    EXPECT_EQ(gold.stops.size(), full ? 4u : 2u);
    // Black is the wash of any scheme but dark, so this also relies on the fixture not drawing in
    // the dark one.
    EXPECT_EQ(gold.stops.front().color, full ? Color::hex(0xF3E1A6) : Color::black().opacity(0.3));
    EXPECT_EQ(chipShapes[1]->node->payloadAs<ShapePayload>()->strokeFill, Fill{Color::hex(0x7E5F22).opacity(0.55)});
    EXPECT_EQ(chipShapes[2]->node->payloadAs<ShapePayload>()->strokeFill, Fill{Color::hex(0x8C6B2A).opacity(0.5)});
    EXPECT_DOUBLE_EQ(chipShapes[2]->node->payloadAs<ShapePayload>()->stroke.width, 0.4);

    ViewTester seal = drawn([] { return views::CardHologram().frame({.width = 20, .height = 20}); }, mode);
    // Only the seal's stack can carry 0.3; the opacity of 0.75 on the iridescent circle does not
    // match.
    const auto faded = resolvedNodes(seal, [](const Node& node) { return node.style.opacity == 0.3; });
    EXPECT_EQ(faded.size(), full ? 0u : 1u);
    EXPECT_EQ(shapes(seal).size(), 3u);
  }
}

}  // namespace
}  // namespace quorvel
