/*
 * Renders the axis and the lines for a table of hour ranges and reads the results back out of the
 * page's HTML with regular expressions. Labels are compared as text and lines by their vertical
 * shift in pixels. A separate check makes sure that assistive technology gets no text from the
 * axis.
 */
#include "screens/11-week/hour_scale.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/ui/testing/view_tester.h"

namespace quorvel {
namespace {

// The scale is hidden from accessibility, so the tests read what the page draws.
std::vector<std::string> drawnLabels(const std::string& html) {
  std::vector<std::string> labels;
  // Matches only text that is exactly two digits between two tags, so longer texts and style
  // numbers are not taken for labels.
  const std::regex label(">([0-9]{2})<");
  for (auto match = std::sregex_iterator(html.begin(), html.end(), label); match != std::sregex_iterator(); ++match)
    labels.push_back((*match)[1]);
  return labels;
}

std::vector<int> drawnLineOffsets(const std::string& html) {
  std::vector<int> offsets;
  // The first pattern finds an element 1 px high and captures the rest of its style; the second
  // looks for the vertical shift inside that capture, so the height must be written before the
  // transform.
  const std::regex line("height:1px;([^\"]*)\""), shift("translate\\(0px,([0-9]+)px\\)");
  for (auto match = std::sregex_iterator(html.begin(), html.end(), line); match != std::sregex_iterator(); ++match) {
    const std::string style = (*match)[1];
    std::smatch moved;
    // A line without a matching shift counts as 0, which is where the first hour's line belongs.
    offsets.push_back(std::regex_search(style, moved, shift) ? std::stoi(moved[1]) : 0);
  }
  return offsets;
}

struct HourScaleCase {
  int start;
  int end;
  HourScaleEnd last;
  std::vector<std::string> labels;
  std::vector<int> lineOffsets;
};

TEST(HourScaleTest, MarksEveryHourAndTheLastOnlyWhenAsked) {
  const std::vector<HourScaleCase> cases = {
      {8, 11, HourScaleEnd::unmarked, {"08", "09", "10"}, {0, 60, 120}},
      // The bottom edge's line stays inside the area.
      {8, 11, HourScaleEnd::marked, {"08", "09", "10", "11"}, {0, 60, 120, 179}},
      {0, 1, HourScaleEnd::unmarked, {"00"}, {0}},
      {9, 9, HourScaleEnd::unmarked, {}, {}},
  };
  for (const HourScaleCase& scale : cases) {
    ViewTester axis(
        [&](ViewContext&) { return TimeAxis(60, scale.start, scale.end, 36, HourLabelSide::trailing, scale.last); });
    ViewTester lines([&](ViewContext&) { return HourLines(60, scale.start, scale.end, scale.last); });
    EXPECT_EQ(drawnLabels(axis.page().app), scale.labels) << scale.start << "-" << scale.end;
    EXPECT_EQ(drawnLineOffsets(lines.page().app), scale.lineOffsets) << scale.start << "-" << scale.end;
    EXPECT_TRUE(axis.shownTexts().empty()) << "hidden from accessibility";
  }
}

}  // namespace
}  // namespace quorvel
