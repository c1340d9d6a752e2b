#pragma once
// The times along a timetable grid's edges: the labels down its side, and the hours over
// the columns of a grid with the days down its side.

#include "server/reader/clock_times.h"
#include "server/reader/page_text.h"
#include "server/reader/table_grid.h"

#include <optional>
#include <utility>
#include <vector>

namespace quorvel::server::reader {

// Labels on an axis, each at a page position standing for a value (a day, minutes),
// that stand on one even scale: the scale two of them set that the most others agree
// with, each within `slack` of the value its place gives. A label a photo misread as
// another value, or a scrap read as one, is off the scale. The places of the line's
// other words, `unread`, count as well where they stand closer on a step and the steps
// are at least `unreadStep` apart: a name misread as another day's, "DI" for "Dl",
// sets a scale of its own that the words whose names did not read stand off.
struct EvenScale {
  std::size_t from = 0;               // the label the scale is measured from
  double pixelsPerValue = 0;          // rising along the page
  std::vector<std::size_t> agreeing;  // in the labels' order
  std::size_t unreadOn = 0;           // of the other places, those on the scale's steps
};
EvenScale evenScale(const std::vector<std::pair<int, int>>& labels, double slack, const std::vector<int>& unread = {},
                    double unreadStep = 0);

// What a block's edge on the page is: a cell's ruled or coloured edge, which stands
// where the class begins or ends, or only where its text does.
enum class Edge { OfCell, OfText };

// The time axis down the side: pairs of a page row and the time it stands for.
class TimeAxis {
public:
  // A label's time at row `top`, its cell's top where it has one (`bottom` that cell's
  // bottom), or else its text's.
  void add(int top, std::optional<int> bottom, const FoundTime& time);
  bool usable() const { return marks.size() >= 2; }

  // Whether every label stands where its text does, none in a cell of its own.
  bool placedByText() const { return ofText; }

  // The time at page row `y`, snapped to a mark when one is near.
  std::pair<int, bool> timeAt(int y, Edge edge) const;

  void finish();

  // The step between the labels down the side, 0 when it has fewer than two.
  int rowMinutes() const { return step; }

  // Whether a label down the side stands level with page row `y`, within `slack`.
  bool labelAt(int y, int slack) const;

private:
  struct Label {
    int top;
    std::optional<int> bottom;
    FoundTime time;
  };

  void markLabels();
  void markLabel(int top, std::optional<int> bottom, int start, std::optional<int> end);
  void keepLastRowsEnd();
  static std::optional<double> minutesAt(const std::vector<std::pair<int, int>>& others, int y);
  void keepFittingOfEqualTimes();
  void keepLongestRise();
  void keepEvenEnds();
  int onStep(int minutes, Edge edge) const;
  struct RowEnd {
    int top, bottom, start;
  };
  std::vector<Label> labels;
  std::vector<RowEnd> rowEnds;  // of lone times in cells of their own
  std::vector<std::pair<int, int>> marks;
  int step = 0;  // the step between the labels down the side
  bool ofText = true;
};

// The labels down a grid's side under `header`, left of the first day's column.
TimeAxis readTimeAxis(const std::vector<TextLine>& lines, const TextLine& header, int firstColumnLeft,
                      const std::vector<TableCell>& cells);

// A class's range whose start lost the "1" of its hour, "04:00 - 17:00" read from
// "14:00 - 17:00": no class runs from before seven in the morning for over ten hours,
// so the start is ten hours later. True when it was mended, for the class to be checked.
bool mendLostTens(FoundTime& range);

// The hour labels a line holds, left to right, each with the words it was read from;
// a label split in two words, "08" "00" or "1:00" "PM", is one.
std::vector<std::pair<Box, int>> hourLabels(const TextLine& line);

// The hour labels over the columns with the minutes their places give them, as the
// hours step evenly across: a label misread as another hour, "08:00" for "09:00" or
// "1200" for "13:00", takes the hour between its neighbours, and a label read as a
// scrap ("ue") right of the days' names `sideRight` takes the hour of its place. The
// pixels per minute are those on which most labels agree, then most of the line's
// words; the step, the commonest between labels agreeing, halved while the other words
// sit between them. A ruling read as a bar, "|", stands half a step from the labels on
// either side and is no word for it. The labels as read when fewer than half of them agree.
std::vector<std::pair<Box, int>> evenHourLabels(const TextLine& line, const std::vector<std::pair<Box, int>>& labels,
                                                int sideRight);

// The columns of the hours over a grid with the days down its side, each its left
// edge and minutes, from the hour labels: an hour a photo lost is put back between its
// neighbours, as the hours step evenly across. A column is as wide as the header cell
// its hour sits in, or else as the step between hours: a scrap a speck or a broken
// ruling encloses around a label, far narrower than a step, is no header cell.
std::vector<std::pair<int, int>> hourColumns(const std::vector<std::pair<Box, int>>& read,
                                             const std::vector<TableCell>& cells);

}  // namespace quorvel::server::reader
