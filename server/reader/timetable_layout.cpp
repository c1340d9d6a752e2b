#include "server/reader/timetable_layout.h"

#include "server/reader/class_text.h"
#include "server/reader/class_words.h"
#include "server/reader/clock_times.h"
#include "server/reader/layout_words.h"
#include "server/reader/page_language.h"
#include "server/reader/text_folding.h"
#include "server/reader/time_axis.h"
#include "server/reader/timetable_header.h"
#include "server/reader/weekday_names.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace quorvel::server::reader {
namespace {

std::string trimmed(std::string text) {
  auto keep = [](unsigned char c) {
    return !std::isspace(c) && c != ',' && c != ';' && c != '|' && c != '-' && c != ':';
  };
  std::size_t first = 0;
  while (first < text.size() && !keep(static_cast<unsigned char>(text[first]))) ++first;
  std::size_t last = text.size();
  while (last > first && !keep(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

// A dot, bullet or dash between spaces joins a class's fields in one run, "CM · Amphi
// A", as the engine reads the dot or as a colon, "Raum 3.05 : Seminar", and a photo
// turns commas into full stops: a comma for what follows.
std::string withRunSeparatorsAsCommas(std::string text) {
  for (std::string_view separator :
       {" \u00b7 ", " \u2022 ", " - ", " \u2013 ", " \u2014 ", " . ", " : ", " + ", " * ", " « ", " » ", ". "}) {
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, at)) {
      // The full stop of a teacher's title, "Dr. Weber", parts nothing.
      std::size_t wordStart = text.rfind(' ', at == 0 ? 0 : at - 1);
      wordStart = wordStart == std::string::npos ? 0 : wordStart + 1;
      std::string_view word = std::string_view(text).substr(wordStart, at + 1 - wordStart);
      if (separator == ". " && (isPersonTitle(word) || isBlurredTitle(word))) {
        at += separator.size();
        continue;
      }
      text.replace(at, separator.size(), ", ");
    }
  }
  return text;
}

std::vector<std::string> splitAtCommas(const std::string& run) {
  std::string text = withRunSeparatorsAsCommas(run);
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find_first_of(",;|", at);
    if (end == std::string::npos) end = text.size();
    std::string part = trimmed(text.substr(at, end - at));
    if (!part.empty()) parts.push_back(part);
    at = end + 1;
  }
  return parts;
}

// The text with every found time cut out.
std::string withoutTimes(const std::string& text, const std::vector<FoundTime>& times) {
  std::string rest;
  std::size_t at = 0;
  for (const FoundTime& time : times) {
    rest += text.substr(at, time.position - at);
    rest += ',';
    at = time.position + time.length;
  }
  rest += text.substr(std::min(at, text.size()));
  return rest;
}

struct Block {
  Box box;
  std::vector<TextLine> lines;
  std::optional<std::string> colorHex;
  bool cell = false;  // the box is a cell's, not only its words'
  int wrapRight = 0;  // where the block's lines wrap, at the least; 0 when unknown
};

// Where the lines of text at `text` wrap in `space`, a cell or the narrowest a class's
// cell can be: as far from its right edge as the text stands from its left.
int wrapRightIn(const Box& space, const Box& text) { return space.right() - std::max(0, text.x - space.x); }

// The colour of the block a class's words lie in, read by their words alone as the
// block is over two days, of two classes of one colour touching.
std::optional<std::string> looseColour(const std::vector<TableCell>& cells, const Box& words) {
  const TableCell* cell = cellAround(cells, words);
  return cell ? cell->colorHex : std::nullopt;
}

// Whether `text` is a kind of class and a room whose dot between them a photo lost,
// "Prática Saia 12", "Tutorium HS 1".
bool typeAndRoomRunOn(const std::string& text) {
  RoomWithin parts = roomWithin(text);
  return !parts.room.empty() && parts.after.empty() && (isClassType(parts.before) || isBlurredClassType(parts.before));
}

// A line that can begin a class: a subject, not the room, type, teacher or times of
// the class above ("Lab 4" level with a half hour's label), nor its type and room run
// on one line ("Tutorium · HS 1", its dot lost or not).
bool canBeginAClass(const std::string& text) {
  auto canBegin = [](const std::string& part) {
    return canBeSubject(part) && !looksLikeRoom(part) && !isClassType(part) && !isBlurredClassType(part) &&
           !typeAndRoomRunOn(part) && !looksLikeTeacher(part) && findTimes(part).empty();
  };
  std::vector<std::string> parts = splitAtCommas(text);
  return canBegin(text) && !parts.empty() && canBegin(parts.front());
}

std::vector<FoundTime> lineTimes(const std::string& text);

// Whether `line` stands inside the range a class's lines so far print, "16h30 - 17h30"
// over a type and room level with the 17:00 label: the class runs on over it.
bool withinOwnRange(const std::vector<TextLine>& run, const TextLine& line, const TimeAxis& axis) {
  int at = axis.timeAt(line.box.y, Edge::OfText).first;
  return std::any_of(run.begin(), run.end(), [&](const TextLine& held) {
    std::vector<FoundTime> times = lineTimes(held.text());
    return std::any_of(times.begin(), times.end(),
                       [&](const FoundTime& time) { return time.end && time.start < at && at < *time.end; });
  });
}

// A day's run of lines cut into the classes it holds: where a subject stands `shift`
// under a time label down the side, as classes one under another with no gap between
// begin a row each, rows growing to hold their lines; and where an empty gap opens
// wider than `gapLines` letters.
std::vector<std::vector<TextLine>> classRuns(const std::vector<TextLine>& lines, const TimeAxis& axis, int shift,
                                             double gapLines) {
  std::vector<std::vector<TextLine>> runs;
  int bottom = 0;
  for (const TextLine& line : lines) {
    bool gap = !runs.empty() && line.box.y - bottom > line.wordHeight() * gapLines;
    bool rowBegins = !runs.empty() && axis.labelAt(line.box.y - shift, line.wordHeight() / 3) &&
                     canBeginAClass(line.text()) && !withinOwnRange(runs.back(), line, axis);
    if (runs.empty() || gap || rowBegins) runs.emplace_back(), bottom = line.box.bottom();
    runs.back().push_back(line);
    bottom = std::max(bottom, line.box.bottom());
  }
  return runs;
}

// The blocks of a cell's lines, a class each: classes of one colour one after another
// make one fill, and a ruling a photo lost one cell. A later class's subject stands to
// its label as the cell's first line does: level with it, or as far under it as the
// first line stands under the cell's top, where the labels are cells of their own. Each
// class's part of the cell begins as far above its first line, and ends where the next
// begins.
std::vector<Block> cellBlocks(const TableCell& cell, const std::vector<TextLine>& lines, const TimeAxis& axis) {
  const TextLine& first = lines.front();
  int lead = std::max(0, first.box.y - cell.box.y);
  int shift = axis.labelAt(first.box.y, first.wordHeight() / 3) ? 0 : lead;
  std::vector<std::vector<TextLine>> runs = classRuns(lines, axis, shift, std::numeric_limits<double>::infinity());
  std::vector<Block> blocks;
  for (std::size_t index = 0; index < runs.size(); ++index) {
    int top = index == 0 ? cell.box.y : runs[index].front().box.y - lead;
    int bottom = index + 1 < runs.size() ? runs[index + 1].front().box.y - lead : cell.box.bottom();
    blocks.push_back({{cell.box.x, top, cell.box.width, bottom - top}, std::move(runs[index]), cell.colorHex, true});
  }
  return blocks;
}

// The classes' blocks of text: the cells holding words, or, on a page without cells,
// the words of a column, each cut into the classes it holds.
std::vector<Block> classBlocks(const std::vector<Word>& words, const std::vector<TableCell>& cells,
                               const std::vector<Column>& columns, int below, const TimeAxis& axis) {
  std::map<const TableCell*, std::vector<Word>> byCell;
  std::map<int, std::vector<Word>> loose;
  for (const Word& word : words) {
    if (word.box.centerY() <= below || !columnAt(columns, word.box.centerX())) continue;
    // A class is on one day: a block of one colour over two days' columns is two
    // classes of that colour touching, read by their words.
    const TableCell* cell = cellAround(cells, word.box);
    if (cell && columnAt(columns, cell->box.x + cell->box.width / 4) !=
                    columnAt(columns, cell->box.right() - cell->box.width / 4))
      cell = nullptr;
    if (cell) byCell[cell].push_back(word);
    else loose[columnAt(columns, word.box.centerX())->day].push_back(word);
  }
  std::vector<Block> blocks;
  for (auto& [cell, cellWords] : byCell) {
    for (Block& block : cellBlocks(*cell, groupLines(cellWords), axis)) blocks.push_back(std::move(block));
  }
  for (auto& [day, columnWords] : loose) {
    for (std::vector<TextLine>& run : classRuns(groupLines(columnWords), axis, 0, 1.2)) {
      Box box = run.front().box;
      for (const TextLine& line : run) box = box.united(line.box);
      blocks.push_back({box, std::move(run)});
    }
  }
  for (Block& block : blocks) {
    if (!block.colorHex) block.colorHex = looseColour(cells, block.box);
    const Column* column = columnAt(columns, block.box.centerX());
    if (!block.cell && !column) continue;
    Box space = block.cell ? block.box : Box{column->left, block.box.y, column->right - column->left, block.box.height};
    block.wrapRight = wrapRightIn(space, block.lines.front().box);
  }
  return blocks;
}

// The times of a line of a class, where two lone times in order are one range whose
// dash a photo lost or read as a tilde: when only such specks lie between them,
// "Chemistry 13:00 ~ 16:00", or when the line holds nothing else, "12:00 13:00 :".
// A line of one range alone, a card's, is read as a time column's cell is: its dash
// read as a tilde and the colons of one or both ends lost, "1200 ~ 1400", it stands
// beside no room's number.
std::vector<FoundTime> lineTimes(const std::string& text) {
  std::vector<FoundTime> times = findTimes(text);
  if (std::none_of(times.begin(), times.end(), [](const FoundTime& time) { return time.end.has_value(); })) {
    std::vector<FoundTime> alone = findTimes(text, TimeText::TimesOnly);
    if (alone.size() == 1 && alone.front().end && onlySpecks(withoutTimes(text, alone))) return alone;
  }
  std::vector<std::string> beside = splitAtCommas(withoutTimes(text, times));
  bool timesAlone =
      std::none_of(beside.begin(), beside.end(), [](const std::string& part) { return canBeSubject(part); });
  std::vector<FoundTime> joined;
  for (std::size_t index = 0; index < times.size(); ++index) {
    const FoundTime& time = times[index];
    if (index + 1 < times.size() && !time.end && !times[index + 1].end && times[index + 1].start > time.start) {
      const FoundTime& next = times[index + 1];
      std::size_t end = time.position + time.length;
      bool specksBetween =
          text.find_first_not_of(" ~-|", end) >= next.position || text.substr(end, next.position - end) == " — ";
      if (specksBetween || (timesAlone && times.size() == 2)) {
        joined.push_back({time.start, next.start, time.position, next.position + next.length - time.position});
        ++index;
        continue;
      }
    }
    joined.push_back(time);
  }
  return joined;
}

// The times of a class's line that are no room's number: a lone time after a room's
// word, "Raum 2.14", is the room. The rest, what a photo left of a range, is no part
// of the subject.
std::vector<FoundTime> notOfRooms(const std::string& text, const std::vector<FoundTime>& times) {
  std::vector<FoundTime> kept;
  for (const FoundTime& time : times) {
    std::size_t wordEnd = text.find_last_not_of(' ', time.position == 0 ? std::string::npos : time.position - 1);
    std::size_t wordStart = wordEnd == std::string::npos ? 0 : text.rfind(' ', wordEnd);
    wordStart = wordStart == std::string::npos ? 0 : wordStart + 1;
    bool afterRoomWord = time.position > 0 && wordEnd != std::string::npos &&
                         isRoomWord(std::string_view(text).substr(wordStart, wordEnd + 1 - wordStart));
    if (time.end || !afterRoomWord) kept.push_back(time);
  }
  return kept;
}

// The first of `ranges` that runs forward: "14:00 - 14:00" is a misread end, and the
// class's cell or row tells its times better.
std::optional<FoundTime> forwardRange(const std::vector<FoundTime>& ranges) {
  for (const FoundTime& range : ranges) {
    if (*range.end > range.start) return range;
  }
  return std::nullopt;
}

// A block's line of text, with the number of the line it runs on from: its own, or that
// of the line above where its first word would not have fit there, as a subject wraps.
struct BlockText {
  std::string text;
  int line = 0;
};

// The texts of a block's lines, a time range or a room wrapped over two lines of a
// narrow cell joined again: "9:00 AM –" over "10:00 AM", "8:00 AM – 9:00" over "AM",
// or "Prática · Sala" over "B7" (before the times are taken out, which a room's code
// alone could pass for).
std::vector<BlockText> blockTexts(const Block& block) {
  std::vector<BlockText> texts;
  bool open = false;  // the last line ends in a dash
  for (std::size_t index = 0; index < block.lines.size(); ++index) {
    const TextLine& line = block.lines[index];
    std::string text = line.text();
    std::string first = foldWord(line.words.front().text);
    bool meridiem = first == "am" || first == "pm" || first == "a.m" || first == "p.m";
    if (!texts.empty() && (open || meridiem || completesRoom(texts.back().text, text))) {
      texts.back().text += " " + text;
    } else {
      // With a letter's height to spare for the space and a photo's uneven edges.
      bool wouldHaveFit =
          index > 0 && block.wrapRight > 0 &&
          block.lines[index - 1].box.right() + line.wordHeight() + line.words.front().box.width <= block.wrapRight;
      int number = texts.empty() ? 0 : texts.back().line + (wouldHaveFit ? 1 : 0);
      texts.push_back({text, number});
    }
    const std::string& last = line.words.back().text;
    open = last == "-" || last == "\u2013" || last == "\u2014" || last.ends_with("-") || last.ends_with("\u2013");
  }
  return texts;
}

// A photo's speckle or shading read as words, "eae", "Pak ss": a block with no word of
// letters the engine was sure of, naming no kind of class either, is no class.
bool onlySpeckle(const Block& block, const ClassText& fields) {
  if (!fields.type.empty()) return false;
  for (const TextLine& line : block.lines) {
    for (const Word& word : line.words) {
      if (word.confidence >= unsureConfidence && canBeSubject(word.text)) return false;
    }
  }
  return true;
}

// A grid's class from the text of its block: its fields and its own range, if it has
// one; none when the text names no subject.
std::optional<std::pair<ReadClass, std::optional<FoundTime>>> classText(const Block& block) {
  ReadClass item;
  item.colorHex = block.colorHex;
  std::vector<std::string> parts;
  std::vector<int> partLines;
  std::optional<FoundTime> span;
  for (const auto& [text, line] : blockTexts(block)) {
    std::vector<FoundTime> times = lineTimes(text), ranges;
    for (const FoundTime& time : times) {
      if (time.end) ranges.push_back(time);
    }
    if (!span) span = forwardRange(ranges), item.flagged = span && mendLostTens(*span);
    for (std::string& part : splitAtCommas(withoutTimes(text, notOfRooms(text, times)))) {
      parts.push_back(part), partLines.push_back(line);
    }
  }
  for (const TextLine& line : block.lines) item.flagged = item.flagged || line.confidence() < unsureConfidence;
  ClassText fields = splitClassText(parts, partLines);
  if (!canBeSubject(fields.subject) || onlySpeckle(block, fields)) return std::nullopt;
  item.subject = fields.subject;
  item.room = fields.room;
  item.type = fields.type;
  return std::pair{item, span};
}

// Where a block stands on the time axis: its box, or, for a cell on an axis whose
// labels stand where their text does, its box moved down by the cell's padding over its
// text (a line's height at most, as text set lower in its cell is no padding), as the
// labels' own text stands under their rows' tops. A fill at half past would begin ten
// minutes early otherwise.
Box onAxis(const Block& block, const TimeAxis& axis) {
  Box box = block.box;
  if (!block.cell || !axis.placedByText()) return box;
  const TextLine& first = block.lines.front();
  box.y += std::clamp(first.box.y - block.box.y, 0, first.wordHeight());
  return box;
}

std::optional<ReadClass> classOfBlock(const Block& block, const std::vector<Column>& columns, const TimeAxis& axis) {
  const Column* column = columnAt(columns, block.box.centerX());
  if (!column) return std::nullopt;
  auto text = classText(block);
  if (!text) return std::nullopt;
  auto& [item, span] = *text;
  item.day = column->day;
  const Edge edge = block.cell ? Edge::OfCell : Edge::OfText;
  const Box box = onAxis(block, axis);
  if (span) {
    // A start a photo misread a row or more early, "10:00" of "14:00", stands above the
    // block's top: the row the block begins on tells it.
    int start = span->start;
    if (axis.usable() && axis.rowMinutes() > 0) {
      int top = axis.timeAt(box.y, edge).first;
      if (start + axis.rowMinutes() <= top && top < *span->end) {
        start = top;
        item.flagged = true;
      }
    }
    item.start = formatClockTime(start);
    item.end = formatClockTime(*span->end);
  } else if (axis.usable()) {
    auto [start, startSure] = axis.timeAt(box.y, edge);
    auto [end, endSure] = axis.timeAt(box.bottom(), edge);
    // A block of text shorter than its row, on a page without cells: the row at least.
    if (end <= start) end = start + axis.rowMinutes(), endSure = false;
    // Carried on past misread labels, the axis can run out of the day: no time to show.
    if (end <= start || start < 0 || end > 24 * 60) return std::nullopt;
    item.start = formatClockTime(start);
    item.end = formatClockTime(end);
    item.flagged = item.flagged || !startSure || !endSure;
  } else {
    return std::nullopt;
  }
  return item;
}

std::vector<ReadClass> readGrid(const std::vector<Word>& words, const std::vector<TableCell>& cells,
                                const std::vector<TextLine>& lines, const TextLine& header,
                                std::vector<Column> columns) {
  fitColumnsToCells(columns, header, cells);
  TimeAxis axis = readTimeAxis(lines, header, columns.front().left, cells);
  std::vector<ReadClass> classes;
  for (const Block& block : classBlocks(words, cells, columns, header.box.bottom(), axis)) {
    if (auto item = classOfBlock(block, columns, axis)) classes.push_back(*item);
  }
  return classes;
}

// The words of a card's line without the scraps its coloured bar or the photo's dark
// edge read as left of where the card's text begins, `left`: a letter or mark, "R
// Mechanik", "ì", "7", or words the engine was unsure of, "de Comptabilitat".
std::vector<Word> withoutBarScraps(const std::vector<Word>& words, int left) {
  std::vector<Word> kept;
  for (const Word& word : words) {
    bool scrap = kept.empty() && word.box.right() <= left &&
                 (foldWord(word.text).size() <= 1 || word.confidence < unsureConfidence);
    if (!scrap) kept.push_back(word);
  }
  return kept;
}

// A line of a sliver alone, far narrower than its letters would make it, as the dark
// top edge of a card reads, "fr" six pixels wide: no word at all.
bool onlyASliver(const TextLine& line) {
  const Word& word = line.words.front();
  return line.words.size() == 1 && word.text.size() >= 2 && word.box.width * 5 < word.box.height * 3;
}

// The word of a line that holds one alone, as a day's heading does: the line's only
// word, or its only full weekday name beside scraps the engine was unsure of, as the
// photo's dark edge beside it reads ("2, Es Divendres"); none otherwise.
const Word* wordAlone(const TextLine& line) {
  if (line.words.size() == 1) return &line.words.front();
  const Word* sure = nullptr;
  for (const Word& word : line.words) {
    if (word.confidence < unsureConfidence) continue;
    if (sure) return nullptr;
    sure = &word;
  }
  return sure && isFullWeekdayName(sure->text) ? sure : nullptr;
}

// "Mon 09:00–10:30 Mathematics, Room 101, Lecture"; a line with only a weekday name
// sets the day of the lines under it. A line with only a time range starts a card of
// a phone app: the subject, room and type follow on the lines under it.
std::vector<ReadClass> readList(const std::vector<TextLine>& lines) {
  std::vector<ReadClass> classes;
  std::optional<int> currentDay;
  struct Pending {
    ReadClass item;
    int left = 0;                         // where the card's text begins, right of its coloured bar
    std::vector<std::string> firstParts;  // of the card's first line under its times
    std::vector<std::string> parts;
    bool fieldsLine = false;  // a later line holds parts apart, "Aulo Magna » Loboratorio"
  };
  std::optional<Pending> card;
  auto finishCard = [&] {
    if (!card) return;
    ClassText fields = splitClassText(card->parts);
    // The subject is a card's line of its own: the room and type a photo garbled on the
    // line under it, "Aulo Magna · Lezione", join it only as they fail to read as such.
    ClassText first = splitClassText(card->firstParts);
    bool roomOrType = !fields.room.empty() || !fields.type.empty() || card->fieldsLine;
    if (roomOrType && canBeSubject(first.subject) && fields.subject.starts_with(first.subject))
      fields.subject = first.subject;
    if (canBeSubject(fields.subject)) {
      card->item.subject = fields.subject, card->item.room = fields.room, card->item.type = fields.type;
      classes.push_back(card->item);
    }
    card.reset();
  };
  for (const TextLine& line : lines) {
    if (onlyASliver(line)) continue;
    std::string text = line.text();
    std::vector<FoundTime> times = lineTimes(text);
    // A line of times names its day, if any, with the word it begins with.
    const Word* alone = times.empty() ? wordAlone(line) : line.words.size() == 1 ? &line.words.front() : nullptr;
    const Word& first = alone ? *alone : line.words.front();
    std::optional<int> day = weekdayFromWord(first.text);
    // A line of one name alone is a day's heading, where a photo's blur leaves a name a
    // letter off, "Dimecrez"; an abbreviation alone heads a day only after the days
    // before it, as a card's coloured edge reads as "di" or "Mo" beside the headings.
    bool heading = alone && (isFullWeekdayName(first.text) || (day && (!currentDay || *day > *currentDay)));
    if (alone && !day) {
      day = weekdayFromBlurredName(first.text);
      // A word alone where a day's heading is due, after a class's lines rather than
      // as a card's subject under its times, is held to the next days' names.
      bool headingDue = !card || card->parts.size() >= 2;
      if (!day && headingDue) day = weekdayInOrder(first.text, currentDay);
      heading = day.has_value();
    }
    if (times.empty() || !times.front().end) {
      if (heading || (day && isFullWeekdayName(first.text))) {
        finishCard();
        currentDay = day;
      } else if (card && !(day && alone)) {
        std::vector<Word> kept = withoutBarScraps(line.words, card->left);
        if (kept.empty()) continue;
        std::vector<std::string> parts = splitAtCommas(lineOf(kept).text());
        if (card->parts.empty()) card->firstParts = parts;
        else card->fieldsLine = card->fieldsLine || parts.size() > 1;
        card->parts.insert(card->parts.end(), parts.begin(), parts.end());
        card->item.flagged = card->item.flagged || line.confidence() < unsureConfidence;
      }
      continue;
    }
    finishCard();
    std::string rest = withoutTimes(text, {times.front()});
    if (day) rest = rest.substr(std::min(rest.size(), first.text.size()));
    ReadClass item;
    item.day = day.value_or(currentDay.value_or(0));
    bool mended = mendLostTens(times.front());
    item.flagged = (!day && !currentDay) || line.confidence() < unsureConfidence || mended;
    item.start = formatClockTime(times.front().start);
    item.end = formatClockTime(*times.front().end);
    if (day) currentDay = day;
    // Only a scrap beside the range, as a card's coloured edge reads: the subject
    // follows on the lines under it.
    ClassText fields = splitClassText(splitAtCommas(rest));
    if (!canBeSubject(fields.subject)) {
      auto digits = std::find_if(line.words.begin(), line.words.end(), [](const Word& word) {
        return std::any_of(word.text.begin(), word.text.end(), [](unsigned char c) { return std::isdigit(c); });
      });
      card = Pending{item, digits == line.words.end() ? line.box.x : digits->box.x, {}, {}};
      continue;
    }
    item.subject = fields.subject;
    item.room = fields.room;
    item.type = fields.type;
    classes.push_back(item);
  }
  finishCard();
  return classes;
}

// The tops of a grid's rows under `headerBottom`, from the cells right of `firstColumn`
// (the empty slots of a ruled grid and the classes' fills), each with its row's
// number from the first, and the rows' pitch; none without two rows on one pitch.
std::pair<std::vector<std::pair<int, int>>, int> rowTops(const std::vector<TableCell>& cells, int headerBottom,
                                                         int firstColumn, int columnPitch) {
  std::vector<int> tops, heights;
  for (const TableCell& cell : cells) {
    if (cell.box.y < headerBottom || cell.box.x < firstColumn - columnPitch / 2) continue;
    tops.push_back(cell.box.y), heights.push_back(cell.box.height);
  }
  if (tops.size() < 2) return {};
  std::sort(tops.begin(), tops.end());
  std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
  int height = heights[heights.size() / 2];
  // A photo's slant leaves a row's cells a few pixels apart: one top per row.
  std::vector<int> rows;
  for (int top : tops) {
    if (rows.empty() || top - rows.back() > height / 4) rows.push_back(top);
  }
  std::vector<int> gaps;
  for (std::size_t index = 1; index < rows.size(); ++index) {
    if (rows[index] - rows[index - 1] < height * 3 / 2) gaps.push_back(rows[index] - rows[index - 1]);
  }
  if (gaps.empty()) return {};
  std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
  int pitch = gaps[gaps.size() / 2];
  std::vector<std::pair<int, int>> numbered;
  for (int top : rows) {
    double steps = double(top - rows.front()) / pitch;
    if (std::abs(steps - std::round(steps)) < 0.25) numbered.push_back({int(std::lround(steps)), top});
  }
  return {numbered, pitch};
}

// The weekdays down a ruled grid whose names did not read, as a photo leaves white
// names on a dark band: its rows, as the cells stand, are the days, from the one name
// read down, or from Monday on a grid of five to seven rows right under the header.
// Each day's box is the top of its row.
std::vector<std::pair<int, Box>> unreadSideDays(const std::vector<std::pair<int, Box>>& read,
                                                const std::vector<TableCell>& cells, int headerBottom, int firstColumn,
                                                int columnPitch) {
  auto [rows, pitch] = rowTops(cells, headerBottom, firstColumn, columnPitch);
  if (rows.empty()) return read;
  int first = rows.front().second, count = rows.back().first + 1;
  int firstDay = 0;
  if (!read.empty()) {
    const auto& [day, label] = read.front();
    firstDay = day - int(std::floor(double(label.centerY() - first) / pitch));
  } else if (count < 5 || count > 7 || first - headerBottom > pitch) {
    return read;
  }
  if (firstDay < 0 || firstDay + count > 7) return read;
  std::vector<std::pair<int, Box>> days;
  for (int row = 0; row < count; ++row) {
    days.push_back({firstDay + row, Box{firstColumn - 1, first + row * pitch, 1, std::max(1, pitch / 8)}});
  }
  return days;
}

// The weekdays down a grid's side, top to bottom, each with its label, from the first
// words of the lines under the header left of the first column. The names read stand
// on one even scale down the side: one a photo misread as another day's, "Dim:" (a
// Sunday) of "Dimarts", is off it. Such a name, like one a photo garbled ("bretag" for
// "Freitag"), takes the day its place gives, as the days step evenly down from the
// names on the scale; a day whose label was lost is put back between its neighbours.
std::vector<std::pair<int, Box>> sideDays(const std::vector<TextLine>& lines, const std::vector<TableCell>& cells,
                                          int headerBottom, int firstColumn, int columnPitch) {
  std::vector<std::pair<std::optional<int>, Box>> labels;
  for (const TextLine& line : lines) {
    const Word& first = line.words.front();
    if (line.box.y <= headerBottom || first.box.right() > firstColumn) continue;
    labels.push_back({weekdayFromBlurredName(first.text), first.box});
  }
  std::vector<std::pair<int, int>> places;  // of the names read, each its row and day
  std::vector<std::size_t> named;           // their labels
  std::vector<int> unread, heights;
  for (std::size_t index = 0; index < labels.size(); ++index) {
    const auto& [day, box] = labels[index];
    if (day) places.push_back({box.centerY(), *day}), named.push_back(index);
    else unread.push_back(box.centerY());
    heights.push_back(box.height);
  }
  std::vector<std::pair<int, Box>> read;
  if (!named.empty()) {
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    // A day's row holds a class of a line or more under its label's.
    EvenScale scale = evenScale(places, 0.25, unread, heights[heights.size() / 2] * 2);
    // Without two names on a scale, the first read is the one to go by.
    if (scale.agreeing.size() < 2) scale.agreeing = {0};
    std::vector<bool> onScale(named.size(), false);
    for (std::size_t index : scale.agreeing) onScale[index] = true;
    for (std::size_t index = 0; index < named.size(); ++index) {
      auto& [day, box] = labels[named[index]];
      if (onScale[index]) read.push_back({*day, box});
      else day.reset();
    }
  }
  if (read.size() < 2) return unreadSideDays(read, cells, headerBottom, firstColumn, columnPitch);
  std::vector<double> pitches;  // pixels per day between names read one after another
  for (std::size_t index = 1; index < read.size(); ++index) {
    pitches.push_back(double(read[index].second.centerY() - read[index - 1].second.centerY()) /
                      (read[index].first - read[index - 1].first));
  }
  std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
  double pitch = pitches[pitches.size() / 2];
  if (pitch <= 0) return read;
  const auto& [fromDay, fromBox] = read.front();
  std::map<int, Box> days(read.begin(), read.end());
  for (const auto& [day, box] : labels) {
    double steps = (box.centerY() - fromBox.centerY()) / pitch;
    int placed = fromDay + int(std::lround(steps));
    if (!day && std::abs(steps - std::round(steps)) < 0.25 && placed >= 0 && placed < 7) days.try_emplace(placed, box);
  }
  std::vector<std::pair<int, Box>> complete;
  for (const auto& [day, box] : days) {
    if (!complete.empty()) {
      const auto& [previousDay, previousBox] = complete.back();
      Box previous = previousBox;
      for (int missing = previousDay + 1; missing < day; ++missing) {
        Box between = previous;
        between.y += (box.y - previous.y) * (missing - previousDay) / (day - previousDay);
        complete.push_back({missing, between});
      }
    }
    complete.push_back({day, box});
  }
  // The first names lost, white on a dark band, leave their rows over the first read,
  // under the header: the days before it, as far as those rows go.
  for (int day = complete.front().first - 1; day >= 0; --day) {
    Box before = complete.front().second;
    before.y -= int(std::lround(pitch));
    if (before.y <= headerBottom) break;
    complete.insert(complete.begin(), {day, before});
  }
  return complete;
}

// The blocks of a cell of a grid with the days down its side, a class each: classes of
// one colour side by side make one fill, and a ruling a photo lost one cell. A paper gap
// wider than a letter running down through all the cell's lines, with a line that can
// begin a class right of it, parts two classes; a class's own words stand closer. Each
// class's part of the cell begins as far left of its text as the cell's first text
// stands from the cell's left, and ends where the next begins.
std::vector<Block> cellBlocksAcross(const TableCell& cell, std::vector<Word> words) {
  std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.box.x < b.box.x; });
  int letters = lineOf(words).wordHeight();
  std::vector<std::vector<Word>> parts;
  int reach = 0;
  for (const Word& word : words) {
    if (parts.empty() || word.box.x > reach + letters) parts.emplace_back();
    parts.back().push_back(word);
    reach = std::max(reach, word.box.right());
  }
  // A part whose first line begins no class, a room or type set apart, stays with the
  // class left of it.
  std::vector<std::vector<Word>> classes;
  for (std::vector<Word>& part : parts) {
    std::vector<TextLine> lines = groupLines(part);
    if (!classes.empty() && (lines.empty() || !canBeginAClass(lines.front().text())))
      classes.back().insert(classes.back().end(), part.begin(), part.end());
    else classes.push_back(std::move(part));
  }
  // The words are in order across: a part's first is its leftmost.
  int lead = std::max(0, classes.front().front().box.x - cell.box.x);
  std::vector<Block> blocks;
  for (std::size_t index = 0; index < classes.size(); ++index) {
    int from = index == 0 ? cell.box.x : classes[index].front().box.x - lead;
    int to = index + 1 < classes.size() ? classes[index + 1].front().box.x - lead : cell.box.right();
    blocks.push_back(
        {{from, cell.box.y, to - from, cell.box.height}, groupLines(std::move(classes[index])), cell.colorHex, true});
  }
  std::erase_if(blocks, [](const Block& block) { return block.lines.empty(); });
  return blocks;
}

// Days down the side and times across the top: a line of at least three single times,
// hardly any read as ranges, over lines that start with weekday names, one under
// another. A class spans the hours of the columns its cell covers; without ruling,
// those its text covers.
std::vector<ReadClass> readDaysDown(const std::vector<Word>& words, const std::vector<TextLine>& lines,
                                    const std::vector<TableCell>& cells) {
  const TextLine* header = nullptr;
  std::vector<std::pair<int, int>> marks;  // left edge of a column, its minutes
  for (const TextLine& line : lines) {
    std::vector<std::pair<Box, int>> labels = hourLabels(line);
    std::vector<FoundTime> times = findTimes(line.text());
    // A line of classes' ranges is no header; one label of many misread as a range,
    // "10-11) AM" of "10:00 AM", leaves the line a header still.
    auto ranges = std::count_if(times.begin(), times.end(), [](auto& time) { return time.end.has_value(); });
    if (labels.size() < 3 || std::size_t(ranges) * 3 >= labels.size()) continue;
    // The right edge of the days' names under the header, left of its first label.
    int sideRight = 0;
    for (const TextLine& below : lines) {
      const Word& first = below.words.front();
      if (below.box.y > line.box.bottom() && first.box.right() < labels.front().first.x &&
          weekdayFromBlurredName(first.text))
        sideRight = std::max(sideRight, first.box.right());
    }
    header = &line;
    marks = hourColumns(evenHourLabels(line, labels, sideRight), cells);
    break;
  }
  if (!header || marks.size() < 2) return {};
  int step = marks[1].second - marks[0].second;
  int pitch = (marks.back().first - marks.front().first) / int(marks.size() - 1);
  std::vector<std::pair<int, Box>> days = sideDays(lines, cells, header->box.bottom(), marks.front().first, pitch);
  if (days.size() < 2) return {};
  auto columnAtX = [&](int x) {
    std::size_t found = 0;
    for (std::size_t index = 0; index < marks.size(); ++index) {
      if (x >= marks[index].first) found = index;
    }
    return found;
  };
  auto columnEnd = [&](std::size_t column) {
    return column + 1 < marks.size() ? marks[column + 1].second : marks[column].second + step;
  };
  // A day's row begins a label's height above its label; a label put back from a speck
  // has no height of its own, and takes that of the labels read.
  std::vector<int> heights;
  for (const auto& [day, label] : days) heights.push_back(label.height);
  std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
  int labelHeight = heights[heights.size() / 2];
  auto dayAtY = [&](int y) {
    std::optional<int> found;
    for (const auto& [day, label] : days) {
      if (y >= label.y - std::max(label.height, labelHeight)) found = day;
    }
    return found;
  };
  // The classes' blocks: their cells, or the words of a day's row that overlap.
  std::map<const TableCell*, std::vector<Word>> byCell;
  std::map<int, std::vector<Word>> loose;
  for (const Word& word : words) {
    if (word.box.y <= header->box.bottom() || word.box.x < marks.front().first || !dayAtY(word.box.y)) continue;
    const TableCell* cell = cellAround(cells, word.box);
    // A class is on one day: a block of one colour over two days' rows is two classes
    // of that colour touching, read by their words.
    bool oneDay =
        cell && dayAtY(cell->box.y + cell->box.height / 4) == dayAtY(cell->box.bottom() - cell->box.height / 4);
    if (oneDay && cell->box.x >= marks.front().first - 4) byCell[cell].push_back(word);
    else loose[*dayAtY(word.box.y)].push_back(word);
  }
  std::vector<Block> blocks;
  for (auto& [cell, cellWords] : byCell) {
    for (Block& block : cellBlocksAcross(*cell, std::move(cellWords))) blocks.push_back(std::move(block));
  }
  for (auto& [day, rowWords] : loose) {
    std::sort(rowWords.begin(), rowWords.end(), [](const Word& a, const Word& b) { return a.box.x < b.box.x; });
    // Words apart by more than their height are two classes; a dash's own height, under
    // half a letter's, is no measure: it takes the row's letters'.
    int letterHeight = lineOf(rowWords).wordHeight();
    std::vector<std::vector<Word>> groups;
    int reach = 0;
    for (const Word& word : rowWords) {
      int apart = word.box.height * 2 < letterHeight ? letterHeight : word.box.height;
      if (groups.empty() || word.box.x > reach + apart) groups.emplace_back();
      groups.back().push_back(word);
      reach = groups.back().size() == 1 ? word.box.right() : std::max(reach, word.box.right());
    }
    for (std::vector<Word>& group : groups) {
      TextLine all = lineOf(group);
      blocks.push_back({all.box, groupLines(std::move(group)), looseColour(cells, all.box)});
    }
  }
  // A class's cell is at least the hour its text begins in.
  for (Block& block : blocks) {
    std::size_t column = columnAtX(block.box.x);
    int right = column + 1 < marks.size() ? marks[column + 1].first : marks[column].first + pitch;
    Box hour{marks[column].first, block.box.y, right - marks[column].first, block.box.height};
    block.wrapRight = wrapRightIn(block.cell ? block.box : hour, block.lines.front().box);
  }
  std::vector<ReadClass> classes;
  for (const Block& block : blocks) {
    // The row a cell's text stands in: a cell's top can stand above where its day's label
    // tells the row begins, as far as the cell's padding over its text.
    std::optional<int> day = dayAtY(block.lines.front().box.y);
    auto text = day ? classText(block) : std::nullopt;
    if (!text) continue;
    auto& [item, span] = *text;
    item.day = *day;
    // A cell spans whole columns: its first and last are those its ends' halves of a
    // column lie in, as the columns' edges taken from the labels can be a little off.
    // A block of words begins near its column's left edge and may end anywhere in its last.
    int inset = block.cell ? pitch / 2 : pitch / 4;
    std::size_t first = columnAtX(block.box.x + inset);
    std::size_t last = columnAtX(block.box.right() - (block.cell ? inset : 2));
    // A start a photo misread an hour or more early, "12:00" of "13:00", lies left of
    // the column the block begins in: the column tells it.
    int start = span ? span->start : marks[first].second;
    if (span && start + step <= marks[first].second && marks[first].second < *span->end) {
      start = marks[first].second;
      item.flagged = true;
    }
    item.start = formatClockTime(start);
    item.end = formatClockTime(span ? *span->end : columnEnd(std::max(first, last)));
    classes.push_back(item);
  }
  return classes;
}

}  // namespace

TimetableReading readTimetableLayout(const std::vector<Word>& words, const std::vector<TableCell>& cells) {
  std::vector<TextLine> lines = groupLines(words);
  TimetableReading reading;
  std::optional<Header> header = findHeader(lines);
  // Two names on a line, "Montag" and a scrap read as "Sa", are a weaker header than
  // days named down the side under a line of hours.
  if (!header || header->namesRead < 3) reading.classes = readDaysDown(words, lines, cells);
  if (header && reading.classes.empty()) reading.classes = readGrid(words, cells, lines, header->line, header->columns);
  if (!header && reading.classes.empty()) reading.classes = readList(lines);
  mendRoomWords(reading.classes);
  mendRoomCodes(reading.classes);
  mendRoomsInSubjects(reading.classes);
  // Spelt in the page's languages only where its words tell them: "Derecho" is no
  // misread English word.
  if (std::optional<std::string> languages = readingLanguages(words)) {
    for (ReadClass& item : reading.classes) {
      item.subject = spelledSubject(item.subject, *languages);
      item.type = classTypeAsSpelt(item.type, *languages);
    }
  }
  std::sort(reading.classes.begin(), reading.classes.end(), [](const ReadClass& a, const ReadClass& b) {
    return std::tie(a.day, a.start, a.subject) < std::tie(b.day, b.start, b.subject);
  });
  reading.classes.erase(std::unique(reading.classes.begin(), reading.classes.end()), reading.classes.end());
  for (const ReadClass& item : reading.classes) reading.hasColors = reading.hasColors || item.colorHex.has_value();
  return reading;
}

}  // namespace quorvel::server::reader
