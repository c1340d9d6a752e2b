#include "server/reader/timetable_header.h"

#include "server/reader/clock_times.h"
#include "server/reader/weekday_names.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

namespace quorvel::server::reader {
namespace {

// A time label down the side of a grid: a word that is a time on the hour's fifths,
// as a room's "2.14" is not, with the half of the day printed after it ("8:00 AM").
struct SideLabel {
  int left;
  int right;
  int height;
};

// The labels and the left edges of the other words of a line under a grid's header,
// left of `nameLeft`.
void sideWords(const TextLine& line, int nameLeft, std::vector<SideLabel>& labels, std::vector<int>& otherLefts) {
  const std::vector<Word>& words = line.words;
  for (std::size_t index = 0; index < words.size(); ++index) {
    const Word& word = words[index];
    if (word.box.right() >= nameLeft) continue;
    std::optional<int> time = parseClockTime(word.text);
    if (!time || *time % 5 != 0) {
      otherLefts.push_back(word.box.x);
      continue;
    }
    SideLabel label{word.box.x, word.box.right(), word.box.height};
    if (index + 1 < words.size()) {
      const Word& next = words[index + 1];
      bool close = next.box.x - word.box.right() < word.box.height && next.box.right() < nameLeft;
      if (close && parseClockTime(word.text + " " + next.text)) label.right = next.box.right(), ++index;
    }
    labels.push_back(label);
  }
}

// The right edge of the time labels down the side of a grid, under the header and left
// of the first day's name, which begins at `nameLeft`: those in the column of the
// leftmost. The times inside the first day's cells are no labels: the column they
// start holds their classes' other lines as well, and more of them. None on a page
// without two labels.
std::optional<int> sideLabelsRight(const std::vector<TextLine>& lines, const Box& header, int nameLeft) {
  std::vector<SideLabel> labels;
  std::vector<int> otherLefts;
  for (const TextLine& line : lines) {
    if (line.box.y > header.bottom()) sideWords(line, nameLeft, labels, otherLefts);
  }
  if (labels.size() < 2) return std::nullopt;
  const SideLabel& leftmost =
      *std::min_element(labels.begin(), labels.end(), [](auto& a, auto& b) { return a.left < b.left; });
  int right = 0, inColumn = 0;
  for (const SideLabel& label : labels) {
    if (label.left - leftmost.left < label.height * 2) right = std::max(right, label.right), ++inColumn;
  }
  auto others = std::count_if(otherLefts.begin(), otherLefts.end(),
                              [&](int x) { return x >= leftmost.left - leftmost.height / 2 && x < right; });
  if (others >= inColumn) return std::nullopt;
  return right;
}

// Puts back the days before the first one read, "Mo" lost left of "Di", as far as the
// time labels down the side leave room for their columns, or as a word of the header
// stands at the day's place, its name misread ("DI" for "Dl"); a page without either
// tells nothing of where the week begins.
std::vector<std::pair<int, Box>> withMisreadFirstDays(std::vector<std::pair<int, Box>> days,
                                                      const std::optional<int>& sideRight, const TextLine& header) {
  const auto [firstDay, firstBox] = days.front();
  const auto& [lastDay, lastBox] = days.back();
  if (firstDay == 0 || lastDay == firstDay) return days;
  double pitch = double(lastBox.centerX() - firstBox.centerX()) / (lastDay - firstDay);
  for (int day = firstDay - 1; day >= 0; --day) {
    Box before = firstBox;
    before.x -= int(std::lround(pitch * (firstDay - day)));
    bool roomBesideSide = sideRight && before.centerX() - pitch / 4 >= *sideRight;
    bool wordThere = std::any_of(header.words.begin(), header.words.end(), [&](const Word& word) {
      return std::abs(word.box.centerX() - before.centerX()) <= pitch / 4;
    });
    if (!roomBesideSide && !wordThere) break;
    days.insert(days.begin(), {day, before});
  }
  return days;
}

// The days of a header line. Its names stand evenly spaced in the week's order, so one
// misread, "Di" (Tuesday's) for "Dl", "oj" for "Dj", moves no column: the pitch and the
// first day are those under which the line's words are most like the names of their
// places' days, in the one language nearest them.
struct HeaderDays {
  std::vector<std::pair<int, Box>> days;  // from the first day like its name to the last
  double likeness = 0;                    // the sum of each place's, less the words off the row
  int namesLike = 0;                      // places whose word is a day's name or a letter off
};

// A word of a header line at the day its place stands for.
using DayPlace = std::pair<int, const Word*>;

// The words at the days of the week a pitch and a name's day set, each within a
// quarter of the pitch of its place.
std::vector<DayPlace> placedOnPitch(const std::vector<const Word*>& words, double pitch, const Word& anchor,
                                    int anchorDay) {
  std::vector<DayPlace> places;
  for (const Word* word : words) {
    double steps = (word->box.centerX() - anchor.box.centerX()) / pitch;
    int day = anchorDay + int(std::lround(steps));
    if (std::abs(steps - std::round(steps)) <= 0.25 && day >= 0 && day <= 6) places.push_back({day, word});
  }
  return places;
}

// The words between the first place and the last that stand on none: a pitch a third
// too wide leaves one, and it tells against the pitch as much as a name tells for it.
int offTheRow(const std::vector<const Word*>& words, const std::vector<DayPlace>& places) {
  if (places.empty()) return 0;
  int first = places.front().second->box.centerX();
  int last = places.back().second->box.centerX();
  return int(std::count_if(words.begin(), words.end(), [&](const Word* word) {
    bool between = word->box.centerX() > first && word->box.centerX() < last;
    return between &&
           std::none_of(places.begin(), places.end(), [&](const DayPlace& place) { return place.second == word; });
  }));
}

// How like its day's name in `language` the likest word at each day is.
std::map<int, double> dayLikeness(const std::vector<DayPlace>& places, std::string_view language) {
  std::map<int, double> perDay;
  for (const auto& [day, word] : places)
    perDay[day] = std::max(perDay[day], weekdayNameLikeness(word->text, day, language));
  return perDay;
}

// The pitches a header's names may stand at: those two names read right set, and those
// between neighbouring words, as the names between two read ones may be misread.
std::vector<double> headerPitches(const std::vector<const Word*>& words,
                                  const std::vector<std::pair<const Word*, int>>& named) {
  std::vector<double> pitches;
  for (std::size_t first = 0; first < named.size(); ++first) {
    for (std::size_t second = first + 1; second < named.size(); ++second) {
      int days = named[second].second - named[first].second;
      int pixels = named[second].first->box.centerX() - named[first].first->box.centerX();
      if (days > 0 && pixels > 0) pitches.push_back(double(pixels) / days);
    }
  }
  for (std::size_t index = 1; index < words.size(); ++index)
    pitches.push_back(words[index]->box.centerX() - words[index - 1]->box.centerX());
  return pitches;
}

std::optional<HeaderDays> headerDays(const TextLine& line) {
  int height = line.wordHeight();
  // A scrap far lower than the line's letters, as the edge of a fill reads, names no day.
  std::vector<const Word*> words;
  for (const Word& word : line.words) {
    if (word.box.height * 2 >= height) words.push_back(&word);
  }
  std::vector<std::pair<const Word*, int>> named;
  for (const Word* word : words) {
    if (std::optional<int> day = weekdayFromWord(word->text)) named.push_back({word, *day});
  }
  if (named.size() < 2) return std::nullopt;
  HeaderDays header;
  std::map<int, double> likest;
  std::string_view language;
  std::vector<DayPlace> places;
  for (double pitch : headerPitches(words, named)) {
    // Names a column apart, not a scrap read as a day beside a name ("di" right of "Lun").
    if (pitch < height * 3) continue;
    for (const auto& [anchor, anchorDay] : named) {
      std::vector<DayPlace> placed = placedOnPitch(words, pitch, *anchor, anchorDay);
      int off = offTheRow(words, placed);
      for (std::string_view code : weekdayLanguages()) {
        std::map<int, double> perDay = dayLikeness(placed, code);
        double sum = -off;
        for (const auto& [day, like] : perDay) sum += like;
        if (sum > header.likeness) header.likeness = sum, likest = std::move(perDay), language = code, places = placed;
      }
    }
  }
  std::vector<int> liked;
  for (const auto& [day, like] : likest) {
    if (like > 0) liked.push_back(day);
  }
  header.namesLike = int(liked.size());
  if (liked.size() < 2) return std::nullopt;
  auto like = [&](const DayPlace& place) { return weekdayNameLikeness(place.second->text, place.first, language); };
  // The pitch fitted on the words like their names, which a photo's slant narrows
  // along the line, places the days whose words were lost.
  double days = 0, xs = 0, daysSquared = 0, daysByX = 0, count = 0;
  for (const DayPlace& place : places) {
    if (like(place) == 0) continue;
    int x = place.second->box.centerX();
    days += place.first, xs += x, daysSquared += place.first * place.first, daysByX += place.first * x, ++count;
  }
  double pitch = (count * daysByX - days * xs) / (count * daysSquared - days * days);
  double origin = (xs - pitch * days) / count;
  for (int day = liked.front(); day <= liked.back(); ++day) {
    // A word at the day's place is its name, however misread.
    const DayPlace* at = nullptr;
    for (const DayPlace& place : places) {
      if (place.first == day && (!at || like(place) > like(*at))) at = &place;
    }
    Box box = at ? at->second->box : places.front().second->box;
    if (!at) box.x = int(std::lround(origin + pitch * day)) - box.width / 2;
    header.days.push_back({day, box});
  }
  return header;
}

}  // namespace

std::optional<Header> findHeader(const std::vector<TextLine>& lines) {
  std::optional<Header> best;
  double bestLikeness = 0;
  for (const TextLine& line : lines) {
    std::optional<HeaderDays> fitted = headerDays(line);
    if (!fitted || (best && bestLikeness >= fitted->likeness)) continue;
    bestLikeness = fitted->likeness;
    std::vector<std::pair<int, Box>> days = std::move(fitted->days);
    int namesRead = fitted->namesLike;
    std::optional<int> sideRight = sideLabelsRight(lines, line.box, days.front().second.x);
    days = withMisreadFirstDays(days, sideRight, line);
    std::vector<Column> columns;
    for (std::size_t index = 0; index < days.size(); ++index) {
      int centre = days[index].second.centerX();
      int previous = index == 0 ? centre - (days[1].second.centerX() - centre) : days[index - 1].second.centerX();
      int next = index + 1 == days.size() ? centre + (centre - previous) : days[index + 1].second.centerX();
      columns.push_back({days[index].first, (previous + centre) / 2, (centre + next) / 2});
    }
    // The first day begins right of the times down the side, which are no class, though
    // its name's pitch, a name at the left of a wide column, begins it over them.
    if (sideRight) columns.front().left = std::max(columns.front().left, *sideRight + 1);
    best = Header{line, columns, namesRead};
  }
  return best;
}

void fitColumnsToCells(std::vector<Column>& columns, const TextLine& header, const std::vector<TableCell>& cells) {
  std::vector<int> centres;
  for (const Column& column : columns) centres.push_back((column.left + column.right) / 2);
  for (std::size_t index = 0; index < columns.size(); ++index) {
    const TableCell* own = nullptr;
    for (const TableCell& cell : cells) {
      if (!cell.box.contains(centres[index], header.box.centerY())) continue;
      bool oneDay = std::count_if(centres.begin(), centres.end(),
                                  [&](int centre) { return cell.box.contains(centre, header.box.centerY()); }) == 1;
      // Nor is a piece of a band as narrow as a name, or one over the times down the
      // side as well: the day's cell is about as wide as the names' pitch.
      int pitch = columns[index].right - columns[index].left;
      bool wide = cell.box.width * 5 >= pitch * 3 && cell.box.width * 2 <= pitch * 3;
      if (oneDay && wide && (!own || cell.box.width < own->box.width)) own = &cell;
    }
    if (own) columns[index].left = own->box.x, columns[index].right = own->box.right();
  }
}

const Column* columnAt(const std::vector<Column>& columns, int x) {
  for (const Column& column : columns) {
    if (x >= column.left && x < column.right) return &column;
  }
  return nullptr;
}

}  // namespace quorvel::server::reader
