#include "server/reader/time_axis.h"

#include "server/reader/layout_words.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <string_view>

namespace quorvel::server::reader {
namespace {

// The step between `values`, in order: of the gaps between them, the one most gaps
// are whole multiples of, the least such. A lost label leaves a gap of two steps, and
// a misread one, "12:08" between 11:00 and 13:00, gaps of no step at all.
int commonStep(const std::vector<int>& values) {
  std::vector<int> gaps;
  for (std::size_t index = 1; index < values.size(); ++index) {
    if (values[index] > values[index - 1]) gaps.push_back(values[index] - values[index - 1]);
  }
  std::sort(gaps.begin(), gaps.end());
  int step = 0;
  long most = 0;
  for (int gap : gaps) {
    long multiples = std::count_if(gaps.begin(), gaps.end(), [&](int other) { return other % gap == 0; });
    if (multiples > most) step = gap, most = multiples;
  }
  return step;
}

// An hour label on a grid's edge as a photo leaves it, beside the times the text
// finds: its colon or "h" lost or read as a digit, "0800", "8800", or read as a space
// or a dash, "08 00", "11-00".
std::optional<int> hourLabel(std::string_view text) {
  if (std::optional<int> time = parseClockTime(text)) return time;
  if (std::optional<int> time = timeOfDigits(text)) return time;
  auto digitsAt = [&](std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    return end - at;
  };
  std::size_t hourDigits = digitsAt(0);
  if (hourDigits < 1 || hourDigits > 2 || text.size() != hourDigits + 3 ||
      std::string_view(" -.,:h").find(text[hourDigits]) == std::string_view::npos || digitsAt(hourDigits + 1) != 2)
    return std::nullopt;
  int hours = std::stoi(std::string(text.substr(0, hourDigits)));
  int minutes = std::stoi(std::string(text.substr(hourDigits + 1)));
  if (hours > 23 || minutes > 59 || minutes % 5 != 0) return std::nullopt;
  return hours * 60 + minutes;
}

// The times of a label down a grid's side, which holds nothing but them: a comma read
// for the dot of "11.30" is that dot, two times whose dash a photo lost or read as a
// tilde are one range, and digits whose "h" or colon a photo lost or read as a digit,
// "13800" or "1500", are the hour they stand for, as over a grid's columns.
std::vector<FoundTime> sideLabelTimes(std::string text) {
  auto digit = [&](std::size_t at) { return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); };
  for (std::size_t at = 1; at < text.size(); ++at) {
    if (text[at] == ',' && digit(at - 1) && digit(at + 1) && digit(at + 2) && !digit(at + 3)) text[at] = '.';
  }
  std::vector<FoundTime> times = findTimes(text);
  if (times.empty()) {
    std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    if (first == std::string::npos) return {};
    if (std::optional<int> hour = hourLabel(std::string_view(text).substr(first, last + 1 - first)))
      return {{*hour, std::nullopt, first, last + 1 - first}};
  }
  if (times.size() == 2 && !times[0].end && !times[1].end && times[1].start > times[0].start) {
    return {
        {times[0].start, times[1].start, times[0].position, times[1].position + times[1].length - times[0].position}};
  }
  return times;
}

}  // namespace

EvenScale evenScale(const std::vector<std::pair<int, int>>& labels, double slack, const std::vector<int>& unread,
                    double unreadStep) {
  EvenScale best;
  for (std::size_t first = 0; first < labels.size(); ++first) {
    for (std::size_t second = first + 1; second < labels.size(); ++second) {
      int values = labels[second].second - labels[first].second;
      int pixels = labels[second].first - labels[first].first;
      if (values <= 0 || pixels <= 0) continue;
      EvenScale scale{first, double(pixels) / values, {}};
      for (std::size_t index = 0; index < labels.size(); ++index) {
        double expected = labels[first].first + scale.pixelsPerValue * (labels[index].second - labels[first].second);
        if (std::abs(expected - labels[index].first) <= scale.pixelsPerValue * slack) scale.agreeing.push_back(index);
      }
      if (scale.pixelsPerValue >= unreadStep) {
        scale.unreadOn = std::count_if(unread.begin(), unread.end(), [&](int place) {
          double steps = (place - labels[first].first) / scale.pixelsPerValue;
          return std::abs(steps - std::round(steps)) <= slack / 2;
        });
      }
      auto weight = [](const EvenScale& of) { return std::pair(of.agreeing.size() + of.unreadOn, of.agreeing.size()); };
      if (weight(scale) > weight(best)) best = std::move(scale);
    }
  }
  return best;
}

void TimeAxis::add(int top, std::optional<int> bottom, const FoundTime& time) {
  labels.push_back({top, bottom, time});
  ofText = ofText && !bottom;
}

std::pair<int, bool> TimeAxis::timeAt(int y, Edge edge) const {
  const auto* below = &marks.front();
  const auto* above = &marks.back();
  for (const auto& mark : marks) {
    if (mark.first <= y && mark.first >= below->first) below = &mark;
  }
  for (const auto& mark : marks) {
    if (mark.first >= y && mark.first <= above->first) above = &mark;
  }
  if (below == above && below->first == y) return {below->second, true};
  if (below == above || below->first >= above->first) {
    // Beyond the marks: continue the average slope.
    int rise = marks.back().first - marks.front().first;
    double slope = rise == 0 ? 0 : double(marks.back().second - marks.front().second) / rise;
    const auto& near = y < marks.front().first ? marks.front() : marks.back();
    int minutes = near.second + int(std::lround((y - near.first) * slope));
    return {onStep(minutes, edge), std::abs(y - near.first) < 4};
  }
  double share = double(y - below->first) / (above->first - below->first);
  int minutes = below->second + int(std::lround(share * (above->second - below->second)));
  bool onMark = share < 0.15 || share > 0.85;
  if (share < 0.15) minutes = below->second;
  if (share > 0.85) minutes = above->second;
  return {onStep(minutes, edge), onMark};
}

void TimeAxis::finish() {
  markLabels();
  keepFittingOfEqualTimes();
  keepLongestRise();
  keepEvenEnds();
  std::vector<int> minutes;
  for (const auto& mark : marks) minutes.push_back(mark.second);
  step = commonStep(minutes);
  keepLastRowsEnd();
}

bool TimeAxis::labelAt(int y, int slack) const {
  return std::any_of(marks.begin(), marks.end(), [&](const auto& mark) { return std::abs(mark.first - y) <= slack; });
}

// The marks of the labels: a range's start at its top, and its end at its cell's
// bottom. On a side of ranges, a lone time may be what a photo left of a range that
// lost its start, "03. 09:00" for "08:30 – 09:00": it is the end of its range where
// the rows round it say its row begins a range's length earlier.
void TimeAxis::markLabels() {
  std::map<int, int> lengths;
  for (const Label& label : labels) {
    if (label.time.end) ++lengths[*label.time.end - label.time.start];
  }
  int ranges = 0, rangeLength = 0, most = 0;
  for (auto [length, count] : lengths) {
    ranges += count;
    if (count > most) rangeLength = length, most = count;
  }
  bool sideOfRanges = ranges >= 2 && ranges * 2 > int(labels.size());
  std::vector<const Label*> lone;
  for (const Label& label : labels) {
    if (sideOfRanges && !label.time.end) lone.push_back(&label);
    else markLabel(label.top, label.bottom, label.time.start, label.time.end);
  }
  std::sort(marks.begin(), marks.end());
  for (const Label* label : lone) {
    int asEnd = label->time.start - rangeLength;
    std::optional<double> rowsSay = minutesAt(marks, label->top);
    bool isEnd = rowsSay && std::abs(*rowsSay - asEnd) < std::abs(*rowsSay - label->time.start);
    if (isEnd) markLabel(label->top, label->bottom, asEnd, label->time.start);
    else markLabel(label->top, label->bottom, label->time.start, std::nullopt);
  }
  std::sort(marks.begin(), marks.end());
}

void TimeAxis::markLabel(int top, std::optional<int> bottom, int start, std::optional<int> end) {
  marks.push_back({top, start});
  if (end && bottom) marks.push_back({*bottom, *end});
  if (!end && bottom) rowEnds.push_back({top, *bottom, start});
}

// A lone time's cell is its row: the last ends at its cell's bottom a step on, where
// a class running to the foot of the grid ends, rather than on the slope of the rows
// above, which grow to hold their classes' text. A cell of over two rows' height
// holds more than its label's row.
void TimeAxis::keepLastRowsEnd() {
  if (step <= 0 || marks.size() < 2) return;
  std::vector<int> rises;
  for (std::size_t index = 1; index < marks.size(); ++index)
    rises.push_back(marks[index].first - marks[index - 1].first);
  std::nth_element(rises.begin(), rises.begin() + rises.size() / 2, rises.end());
  int usualRow = rises[rises.size() / 2];
  for (const RowEnd& row : rowEnds) {
    bool last = row.top == marks.back().first && row.start == marks.back().second;
    if (last && row.bottom - row.top <= usualRow * 2) marks.push_back({row.bottom, row.start + step});
    if (last) return;
  }
}

// The minutes `others`, in order down the page, give row `y`: those of a mark on it,
// or else read off the nearest marks round it, or on one side of it; none without two.
std::optional<double> TimeAxis::minutesAt(const std::vector<std::pair<int, int>>& others, int y) {
  const std::pair<int, int>* near[2] = {nullptr, nullptr};  // the nearest above and below
  for (const auto& mark : others) {
    if (mark.first == y) return mark.second;
    auto& side = near[mark.first > y];
    if (!side || std::abs(mark.first - y) < std::abs(side->first - y)) side = &mark;
  }
  // On one side only, the next mark on from the nearest sets the slope.
  for (int side = 0; side < 2 && !(near[0] && near[1]); ++side) {
    if (near[side]) continue;
    const std::pair<int, int>* nearest = near[1 - side];
    if (!nearest) return std::nullopt;
    for (const auto& mark : others) {
      bool onwards = side == 0 ? mark.first > nearest->first : mark.first < nearest->first;
      if (onwards &&
          (!near[side] || std::abs(mark.first - nearest->first) < std::abs(near[side]->first - nearest->first)))
        near[side] = &mark;
    }
    if (!near[side]) return std::nullopt;
  }
  const auto& [fromY, fromMinutes] = *near[0];
  const auto& [toY, toMinutes] = *near[1];
  return fromMinutes + double(y - fromY) * (toMinutes - fromMinutes) / (toY - fromY);
}

// Two labels of one time: a photo misread one as the other's, "09:00" for "08:30"
// over it. Kept is the one whose row the labels of other times give that time,
// the first where they tell none apart.
void TimeAxis::keepFittingOfEqualTimes() {
  std::vector<std::pair<int, int>> kept;
  for (const auto& mark : marks) {
    if (std::any_of(kept.begin(), kept.end(), [&](const auto& other) { return other.second == mark.second; })) continue;
    std::vector<std::pair<int, int>> others;
    std::copy_if(marks.begin(), marks.end(), std::back_inserter(others),
                 [&](const auto& other) { return other.second != mark.second; });
    auto misfit = [&](const std::pair<int, int>& candidate) {
      std::optional<double> rowsSay = minutesAt(others, candidate.first);
      return rowsSay ? std::abs(*rowsSay - candidate.second) : 0.0;
    };
    const std::pair<int, int>* best = &mark;
    for (const auto& candidate : marks) {
      if (candidate.second == mark.second && misfit(candidate) < misfit(*best)) best = &candidate;
    }
    kept.push_back(*best);
  }
  std::sort(kept.begin(), kept.end());
  marks = std::move(kept);
}

// Times run on down the side: a label a photo misread as an earlier time, "5:00"
// for "5:00 PM" under "4:30 PM", or as a later one, would turn the axis back. Kept
// are the most marks whose times rise down the page, row after row.
void TimeAxis::keepLongestRise() {
  // The longest rise ending at each mark, and the mark before it there.
  std::vector<std::size_t> length(marks.size(), 1), before(marks.size(), marks.size());
  std::size_t last = 0;
  for (std::size_t index = 0; index < marks.size(); ++index) {
    for (std::size_t earlier = 0; earlier < index; ++earlier) {
      bool rises = marks[earlier].first < marks[index].first && marks[earlier].second < marks[index].second;
      if (rises && length[earlier] + 1 > length[index]) length[index] = length[earlier] + 1, before[index] = earlier;
    }
    if (length[index] > length[last]) last = index;
  }
  std::vector<std::pair<int, int>> kept;
  for (std::size_t at = last; at < marks.size(); at = before[at]) kept.insert(kept.begin(), marks[at]);
  marks = std::move(kept);
}

// The time between two labels down the side is about that of any two: a label at an
// end a photo misread as an hour far off that still rises, "02:00" above "11:00",
// would stretch the rows to the next, at four times the minutes per row. Rows stand
// as high as their classes' text makes them, so only an end twice as steep or half
// as steep as the middle of the side is dropped.
void TimeAxis::keepEvenEnds() {
  auto rate = [&](std::size_t index) {
    return double(marks[index + 1].second - marks[index].second) / (marks[index + 1].first - marks[index].first);
  };
  while (marks.size() > 3) {
    std::vector<double> rates;
    for (std::size_t index = 0; index + 1 < marks.size(); ++index) rates.push_back(rate(index));
    std::nth_element(rates.begin(), rates.begin() + rates.size() / 2, rates.end());
    double usual = rates[rates.size() / 2];
    auto off = [&](double end) { return end > usual * 2 || end * 2 < usual; };
    if (off(rate(0))) marks.erase(marks.begin());
    else if (off(rate(marks.size() - 2))) marks.pop_back();
    else break;
  }
}

// Classes begin and end on the rows of the side: a time between two labels, as a
// photo's slant or a lost label leaves it, a few minutes off a row, is that row's. The
// edge of a class's text alone stands anywhere in its cell: it is the nearest row's.
int TimeAxis::onStep(int minutes, Edge edge) const {
  if (step > 0 && !marks.empty()) {
    int base = marks.front().second;
    int row = base + int(std::lround(double(minutes - base) / step)) * step;
    if (edge == Edge::OfText || std::abs(minutes - row) * 4 < step) return row;
  }
  return (minutes + 2) / 5 * 5;
}

TimeAxis readTimeAxis(const std::vector<TextLine>& lines, const TextLine& header, int firstColumnLeft,
                      const std::vector<TableCell>& cells) {
  TimeAxis axis;
  for (const TextLine& line : lines) {
    if (line.box.y <= header.box.bottom()) continue;
    std::vector<Word> side;
    for (const Word& word : line.words) {
      if (word.box.right() <= firstColumnLeft + 4) side.push_back(word);
    }
    if (side.empty()) continue;
    TextLine label = lineOf(std::move(side));
    std::vector<FoundTime> times = sideLabelTimes(label.text());
    if (times.empty()) continue;
    const TableCell* cell = cellAround(cells, label.box);
    if (cell) axis.add(cell->box.y, cell->box.bottom(), times.front());
    else axis.add(label.box.y, std::nullopt, times.front());
  }
  axis.finish();
  return axis;
}

bool mendLostTens(FoundTime& range) {
  constexpr int tenHours = 10 * 60;
  if (!range.end || range.start >= 7 * 60 || range.start + tenHours >= *range.end) return false;
  range.start += tenHours;
  return true;
}

std::vector<std::pair<Box, int>> hourLabels(const TextLine& line) {
  std::vector<std::pair<Box, int>> labels;
  for (std::size_t index = 0; index < line.words.size(); ++index) {
    const Word& word = line.words[index];
    if (index + 1 < line.words.size()) {
      const Word& next = line.words[index + 1];
      bool close = next.box.x - word.box.right() < word.box.height;
      if (std::optional<int> joined = close ? hourLabel(word.text + " " + next.text) : std::nullopt) {
        labels.push_back({word.box.united(next.box), *joined});
        ++index;
        continue;
      }
    }
    if (std::optional<int> minutes = hourLabel(word.text)) labels.push_back({word.box, *minutes});
  }
  return labels;
}

std::vector<std::pair<Box, int>> evenHourLabels(const TextLine& line, const std::vector<std::pair<Box, int>>& labels,
                                                int sideRight) {
  auto offStep = [](double steps) { return std::abs(steps - std::round(steps)); };
  // A grid's hours stand on the hour's fifths: labels off them, "10.08" and "15.08"
  // with a "0" read as "8", would set the scale a few minutes off and the step between
  // them and "12.00" to 68 minutes. Such a label takes the hour of its place, as a scrap does.
  std::vector<std::pair<int, int>> places;
  std::vector<std::size_t> onFifths;  // the labels the places are of
  for (std::size_t index = 0; index < labels.size(); ++index) {
    const auto& [box, minutes] = labels[index];
    if (minutes % 5 == 0) places.push_back({box.centerX(), minutes}), onFifths.push_back(index);
  }
  // Within a sixth of an hour's width of where its minutes put it.
  EvenScale best = evenScale(places, 10);
  if (best.agreeing.size() < 2 || best.agreeing.size() * 2 < labels.size()) return labels;
  std::vector<int> agreeingMinutes;
  for (std::size_t index : best.agreeing) agreeingMinutes.push_back(places[index].second);
  int step = commonStep(agreeingMinutes);
  const auto& [fromBox, fromMinutes] = labels[onFifths[best.from]];
  auto stepsFrom = [&](const Box& box, int stepMinutes) {
    return (box.centerX() - fromBox.centerX()) / (best.pixelsPerValue * stepMinutes);
  };
  // The labels and the line's other words right of the days' names, each its box.
  std::vector<Box> right;
  for (const auto& [box, minutes] : labels) right.push_back(box);
  for (const Word& word : line.words) {
    bool inLabel = std::any_of(labels.begin(), labels.end(), [&](const auto& label) {
      return label.first.contains(word.box.centerX(), word.box.centerY());
    });
    if (word.box.x > sideRight && !inLabel && !onlySpecks(word.text)) right.push_back(word.box);
  }
  std::sort(right.begin(), right.end(), [](const Box& a, const Box& b) { return a.x < b.x; });
  auto onSteps = [&](int stepMinutes) {
    return std::count_if(right.begin(), right.end(),
                         [&](const Box& box) { return offStep(stepsFrom(box, stepMinutes)) < 0.2; });
  };
  while (step >= 30 && step % 10 == 0 && onSteps(step / 2) >= onSteps(step) + 2) step /= 2;
  // Two labels alone tell the hours only with more of the line on their steps.
  if (step == 0 || (best.agreeing.size() < 3 && onSteps(step) < 4)) return labels;
  std::vector<std::pair<Box, int>> even;
  for (const Box& box : right) {
    double steps = stepsFrom(box, step);
    int placed = fromMinutes + int(std::lround(steps)) * step;
    if (offStep(steps) < 0.3 && placed >= 0 && placed < 24 * 60) even.push_back({box, placed});
  }
  return even;
}

std::vector<std::pair<int, int>> hourColumns(const std::vector<std::pair<Box, int>>& read,
                                             const std::vector<TableCell>& cells) {
  std::vector<std::pair<Box, int>> labels;  // a label, its minutes, left to right and later each
  for (const auto& [box, minutes] : read) {
    if (labels.empty() || minutes > labels.back().second) labels.push_back({box, minutes});
  }
  if (labels.size() < 2) return {};
  int step = std::numeric_limits<int>::max();
  std::vector<double> pixelsPerMinute;
  for (std::size_t index = 1; index < labels.size(); ++index) {
    int minutes = labels[index].second - labels[index - 1].second;
    step = std::min(step, minutes);
    pixelsPerMinute.push_back(double(labels[index].first.centerX() - labels[index - 1].first.centerX()) / minutes);
  }
  std::nth_element(pixelsPerMinute.begin(), pixelsPerMinute.begin() + pixelsPerMinute.size() / 2,
                   pixelsPerMinute.end());
  int halfPitch = int(pixelsPerMinute[pixelsPerMinute.size() / 2] * step / 2);
  std::vector<std::pair<int, int>> columns;
  for (std::size_t index = 0; index < labels.size(); ++index) {
    const auto& [label, minutes] = labels[index];
    if (index > 0) {
      int before = labels[index - 1].first.centerX(), beforeMinutes = labels[index - 1].second;
      for (int missing = beforeMinutes + step; missing < minutes; missing += step) {
        int centre = before + (label.centerX() - before) * (missing - beforeMinutes) / (minutes - beforeMinutes);
        columns.push_back({centre - halfPitch, missing});
      }
    }
    const TableCell* cell = cellAround(cells, label);
    bool headerCell = cell && cell->box.width * 2 >= 3 * halfPitch && cell->box.width < 3 * halfPitch;
    columns.push_back({headerCell ? cell->box.x : label.centerX() - halfPitch, minutes});
  }
  return columns;
}

}  // namespace quorvel::server::reader
