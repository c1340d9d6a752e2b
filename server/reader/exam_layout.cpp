#include "server/reader/exam_layout.h"

#include "server/reader/class_words.h"
#include "server/reader/clock_times.h"
#include "server/reader/course_codes.h"
#include "server/reader/page_language.h"
#include "server/reader/spelling_dictionaries.h"
#include "server/reader/text_folding.h"
#include "server/reader/weekday_names.h"
#include "server/reader/written_dates.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <sstream>

namespace quorvel::server::reader {
namespace {

enum class Field { Date, Time, Code, Subject, Type, Room, Notes };

struct HeaderWord {
  std::string_view word;  // folded
  Field field;
};

constexpr auto headerWords = std::to_array<HeaderWord>({
    HeaderWord{"date", Field::Date},
    {"datum", Field::Date},
    {"fecha", Field::Date},
    {"data", Field::Date},
    {"day", Field::Date},
    {"time", Field::Time},
    {"zeit", Field::Time},
    {"uhrzeit", Field::Time},
    {"heure", Field::Time},
    {"horaire", Field::Time},
    {"hora", Field::Time},
    {"horario", Field::Time},
    {"ora", Field::Time},
    {"orario", Field::Time},
    {"code", Field::Code},
    {"codigo", Field::Code},
    {"codice", Field::Code},
    {"codi", Field::Code},
    {"course", Field::Subject},
    {"subject", Field::Subject},
    {"module", Field::Subject},
    {"modul", Field::Subject},
    {"fach", Field::Subject},
    {"kurs", Field::Subject},
    {"lehrveranstaltung", Field::Subject},
    {"matiere", Field::Subject},
    {"asignatura", Field::Subject},
    {"materia", Field::Subject},
    {"disciplina", Field::Subject},
    {"insegnamento", Field::Subject},
    {"assignatura", Field::Subject},
    {"unidade", Field::Subject},
    {"type", Field::Type},
    {"art", Field::Type},
    {"tipo", Field::Type},
    {"tipus", Field::Type},
    {"prufungsart", Field::Type},
    {"epreuve", Field::Type},
    {"room", Field::Room},
    {"raum", Field::Room},
    {"salle", Field::Room},
    {"aula", Field::Room},
    {"sala", Field::Room},
    {"ort", Field::Room},
    {"location", Field::Room},
    {"lieu", Field::Room},
    {"notes", Field::Notes},
    {"note", Field::Notes},
    {"remarks", Field::Notes},
    {"bemerkungen", Field::Notes},
    {"hinweise", Field::Notes},
    {"remarques", Field::Notes},
    {"notas", Field::Notes},
    {"observaciones", Field::Notes},
    {"observacions", Field::Notes},
    {"observacoes", Field::Notes},
});

std::optional<Field> headerField(const std::string& word) {
  std::string folded = foldWord(word);
  for (const HeaderWord& entry : headerWords) {
    if (entry.word == folded) return entry.field;
  }
  return std::nullopt;
}

// The heading a photo read a letter off, "Hera" for "Hora", or two off one of six
// letters or more, "Coune" for "Course", with its first letter right: the nearest, and
// none where two fields' are as near ("Fech", "Fach" or "Fecha").
std::optional<Field> nearHeaderField(const std::string& word) {
  std::string folded = foldWord(word);
  if (folded.size() < 4) return std::nullopt;
  std::optional<Field> nearest;
  std::size_t best = 3;
  for (const HeaderWord& entry : headerWords) {
    if (entry.word.size() < 4 || entry.word[0] != folded[0]) continue;
    std::size_t apart = lettersApart(folded, entry.word);
    if (apart > (entry.word.size() >= 6 ? 2u : 1u) || apart > best) continue;
    if (apart == best && nearest != entry.field) nearest.reset();
    else nearest = entry.field;
    best = apart;
  }
  return nearest;
}

struct HeaderColumn {
  Field field;
  int left;
};

enum class Headings { AsPrinted, AlsoMisread };

std::vector<HeaderColumn> columnsOf(const TextLine& line, Headings headings) {
  std::vector<HeaderColumn> columns;
  for (const Word& word : line.words) {
    std::optional<Field> field = headerField(word.text);
    auto named = [&](Field field) {
      return std::any_of(columns.begin(), columns.end(),
                         [&](const HeaderColumn& column) { return column.field == field; });
    };
    if (!field && headings == Headings::AlsoMisread) {
      field = nearHeaderField(word.text);
      if (field && named(*field)) field.reset();
    }
    if (field && (columns.empty() || columns.back().field != *field)) columns.push_back({*field, word.box.x});
  }
  return columns;
}

// A line naming at least three fields; its words' left edges start the columns. A
// heading a photo misread counts beside two fields named as printed, as a row's words
// may be as near one, and where it gives the subjects' column: without it the rows read
// better by their form.
std::optional<std::vector<HeaderColumn>> headerOf(const TextLine& line) {
  std::vector<HeaderColumn> columns = columnsOf(line, Headings::AsPrinted);
  std::vector<Field> printed;
  for (const HeaderColumn& column : columns) {
    if (std::find(printed.begin(), printed.end(), column.field) == printed.end()) printed.push_back(column.field);
  }
  if (printed.size() >= 2) {
    std::vector<HeaderColumn> misread = columnsOf(line, Headings::AlsoMisread);
    bool subjects = std::any_of(misread.begin(), misread.end(),
                                [](const HeaderColumn& column) { return column.field == Field::Subject; });
    if (misread.size() > columns.size() && subjects) columns = misread;
  }
  if (columns.size() < 3) return std::nullopt;
  return columns;
}

// What a column of cells holds, told from the cells themselves: dates, times, course
// codes, exam types or rooms; otherwise subjects.
Field fieldOfCells(const std::vector<std::string>& cells) {
  std::map<Field, int> votes;
  for (const std::string& cell : cells) {
    // "Raum 1.05" is no date.
    if (isRoomWord(cell.substr(0, cell.find(' ')))) ++votes[Field::Room];
    else if (!findDates(cell).empty()) ++votes[Field::Date];
    else if (!findTimes(cell).empty()) ++votes[Field::Time];
    else if (findCourseCode(cell)) ++votes[Field::Code];
    else if (isExamType(cell)) ++votes[Field::Type];
    else if (looksLikeRoom(cell)) ++votes[Field::Room];
    else ++votes[Field::Subject];
  }
  Field most = Field::Subject;
  for (auto [field, count] : votes) {
    if (count > votes[most]) most = field;
  }
  return most;
}

// The header with the columns whose headings were not read, a short heading on a dark
// band lost on a photo: cells that start at one place in most rows below the header,
// away from every heading, are a column of their own, of the field their cells tell
// and no heading names.
void completeHeader(std::vector<HeaderColumn>& header, const std::vector<TextLine>& rows) {
  struct Start {
    int left;
    int height;
    std::string text;
  };
  std::vector<Start> starts;
  for (const TextLine& row : rows) {
    for (const TextLine& cell : splitPhrases(row, 1.2)) {
      starts.push_back({cell.words.front().box.x, row.wordHeight(), cell.text()});
    }
  }
  std::sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return a.left < b.left; });
  for (std::size_t first = 0; first < starts.size();) {
    std::size_t end = first + 1;
    while (end < starts.size() && starts[end].left - starts[end - 1].left <= starts[end].height) ++end;
    const Start& start = starts[first];
    bool underHeading = std::any_of(header.begin(), header.end(), [&](const HeaderColumn& column) {
      return std::abs(column.left - start.left) <= 2 * start.height;
    });
    if (!underHeading && (end - first) * 2 > rows.size()) {
      std::vector<std::string> cells;
      for (std::size_t at = first; at < end; ++at) cells.push_back(starts[at].text);
      Field field = fieldOfCells(cells);
      bool named =
          std::any_of(header.begin(), header.end(), [&](const HeaderColumn& column) { return column.field == field; });
      if (!named) {
        header.push_back({field, start.left});
        std::sort(header.begin(), header.end(),
                  [](const HeaderColumn& a, const HeaderColumn& b) { return a.left < b.left; });
      }
    }
    first = end;
  }
}

std::string cut(const std::string& text, std::size_t position, std::size_t length) {
  return text.substr(0, position) + " " + text.substr(std::min(text.size(), position + length));
}

std::string tidy(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == ' ' && (result.empty() || result.back() == ' ')) continue;
    result += c;
  }
  while (!result.empty() &&
         (result.back() == ' ' || result.back() == ',' || result.back() == '-' || result.back() == '|')) {
    result.pop_back();
  }
  std::size_t first = result.find_first_not_of(" ,-|");
  return first == std::string::npos ? std::string() : result.substr(first);
}

struct Row {
  ReadExam exam;
  FoundDate date;
};

// The dates of a row's text. A weekday that is also a month's short name reads as a
// date without its year, "Mar 26" of "Mar 26/01/2027": the date past the weekday stands.
std::vector<FoundDate> datesOf(const std::string& text) {
  std::vector<FoundDate> dates = findDates(text);
  if (dates.empty() || dates.front().year) return dates;
  std::size_t space = text.find(' ', dates.front().position);
  if (space == std::string::npos || space >= dates.front().position + dates.front().length) return dates;
  std::vector<FoundDate> past = findDates(text.substr(space + 1));
  if (past.empty() || !past.front().year || past.front().position != 0) return dates;
  for (FoundDate& date : past) date.position += space + 1;
  return past;
}

void append(std::string& text, const std::string& word) { text += (text.empty() ? "" : " ") + word; }

// An exam row holds one range: a second time after a first read alone is its end, the
// range's dash read as "~" or a stop ("09:00 ~ 10:00").
void takeTimes(std::string& text, ReadExam& exam) {
  std::vector<FoundTime> times = findTimes(text, TimeText::TimesOnly);
  if (times.empty()) return;
  const FoundTime& first = times.front();
  exam.start = formatClockTime(first.start);
  if (first.end) {
    exam.end = formatClockTime(*first.end);
    text = cut(text, first.position, first.length);
    return;
  }
  if (times.size() < 2 || times[1].end) {
    text = cut(text, first.position, first.length);
    return;
  }
  exam.end = formatClockTime(times[1].start);
  // Read out of order, the end before the start: a range runs forwards.
  if (times[1].start < first.start) std::swap(exam.start, exam.end);
  text = cut(text, first.position, times[1].position + times[1].length - first.position);
}

// Takes a type and a room that ended up at the end of the subject, as they do when
// their columns' headings were not read: "Analysis II Klausur HS 1".
void peelSubject(ReadExam& exam) {
  std::vector<std::string> words;
  std::istringstream stream(exam.subject);
  for (std::string word; stream >> word;) words.push_back(word);
  std::size_t end = words.size();
  for (std::size_t at = 1; at < words.size(); ++at) {
    if (exam.room.empty() && isRoomWord(words[at]) && at + 1 < words.size()) {
      exam.room = words[at] + " " + words[at + 1];
      end = std::min(end, at);
      ++at;
    } else if (exam.type.empty() && isExamType(words[at])) {
      exam.type = examTypeAsPrinted(words[at]);
      end = std::min(end, at);
    }
  }
  if (end == words.size()) return;
  exam.subject.clear();
  for (std::size_t at = 0; at < end; ++at) exam.subject += (at ? " " : "") + words[at];
}

// The exam's type from its column's text, as printed: a photo's "Mundlch" is
// "Mündlich". A room the column ran into it, "Scritto Aula 2", is the room's, where
// the room's own column read none.
void takeType(const std::string& text, ReadExam& exam) {
  RoomWithin within = roomWithin(tidy(text));
  if (!within.room.empty() && exam.room.empty()) exam.room = mendedRoom(within.room);
  std::string type = within.room.empty() ? within.after : tidy(within.before + " " + within.after);
  exam.type = examTypeAsPrinted(type);
}

// A line of a table with a header: each word goes to the column it starts under. Cells
// set apart by spaces rather than in columns drift from their headings (a long date
// pushes the rest right); when two cells fall under one heading and the line has one
// cell per heading, the cells take the headings in order.
std::optional<Row> rowUnderHeader(const TextLine& line, const std::vector<HeaderColumn>& header) {
  std::map<Field, std::string> fields;
  for (const Word& word : line.words) {
    Field field = header.front().field;
    for (const HeaderColumn& column : header) {
      if (word.box.centerX() >= column.left - line.wordHeight()) field = column.field;
    }
    append(fields[field], word.text);
  }
  const std::vector<TextLine> cells = splitPhrases(line, 1.2);
  if (fields.size() < header.size() && cells.size() == header.size()) {
    fields.clear();
    for (std::size_t index = 0; index < cells.size(); ++index) {
      for (const Word& word : cells[index].words) append(fields[header[index].field], word.text);
    }
  }
  // When the date's heading was not read, the dates stand under the heading beside it.
  Field dateField = Field::Date;
  std::vector<FoundDate> dates = datesOf(fields[Field::Date]);
  for (auto at = fields.begin(); dates.empty() && at != fields.end(); ++at) {
    dates = datesOf(at->second);
    dateField = at->first;
  }
  // Under the date's own heading, a day and month a photo read without their mark.
  std::optional<FoundDate> unmarked = dateWithoutItsMark(fields[Field::Date]);
  if (dates.empty() && unmarked) dates = {*unmarked}, dateField = Field::Date;
  if (dates.empty()) return std::nullopt;
  Row row;
  row.date = dates.front();
  std::string rest = cut(fields[dateField], row.date.position, row.date.length);
  if (dateField == Field::Date) fields[Field::Time] += " " + rest;
  else fields[dateField] = rest;
  takeTimes(fields[Field::Time], row.exam);
  row.exam.code = mendedCourseCode(tidy(fields[Field::Code]));
  row.exam.subject = tidy(fields[Field::Subject]);
  row.exam.room = mendedRoom(tidy(fields[Field::Room]));
  takeType(fields[Field::Type], row.exam);
  row.exam.notes = tidy(fields[Field::Notes]);
  return row;
}

// The text with the word that ends at `end` taken out when it names a weekday: the
// day a date is printed with, "Dimarts, 4 d'agost", which is no subject.
std::string withoutWeekdayBefore(const std::string& text, std::size_t end) {
  if (end == 0) return text;
  std::size_t wordEnd = text.find_last_not_of(" ,", end - 1);
  if (wordEnd == std::string::npos) return text;
  std::size_t wordStart = text.find_last_of(' ', wordEnd);
  wordStart = wordStart == std::string::npos ? 0 : wordStart + 1;
  if (!weekdayFromWord(text.substr(wordStart, wordEnd + 1 - wordStart))) return text;
  return cut(text, wordStart, end - wordStart);
}

// A line without a header: the date, the times and the code are found by their form,
// the rest is split at wide gaps into the subject, the type, the room and notes.
std::optional<Row> rowByForm(const TextLine& line) {
  std::string text = line.text();
  std::vector<FoundDate> dates = datesOf(text);
  if (dates.empty()) return std::nullopt;
  Row row;
  row.date = dates.front();
  text = withoutWeekdayBefore(cut(text, row.date.position, row.date.length), row.date.position);
  takeTimes(text, row.exam);
  if (auto code = findCourseCode(text)) {
    row.exam.code = code->code;
    text = cut(text, code->position, code->length);
  }
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find_first_of(",|;", at);
    std::size_t wide = text.find("  ", at);
    if (wide < end) end = wide;
    if (end == std::string::npos) end = text.size();
    std::string part = tidy(text.substr(at, end - at));
    if (!part.empty()) parts.push_back(part);
    at = end + 1;
  }
  for (const std::string& part : parts) {
    if (row.exam.type.empty() && isExamType(part)) row.exam.type = examTypeAsPrinted(part);
    else if (row.exam.subject.empty()) row.exam.subject = part;
    else if (row.exam.room.empty() && looksLikeRoom(mendedRoom(part))) row.exam.room = mendedRoom(part);
    else row.exam.notes += (row.exam.notes.empty() ? "" : " ") + part;
  }
  return row;
}

// The lines with a date after the header at `header`, up to the next header.
std::vector<TextLine> datedRowsAfter(const std::vector<TextLine>& lines, std::size_t header) {
  std::vector<TextLine> rows;
  for (std::size_t at = header + 1; at < lines.size() && !headerOf(lines[at]); ++at) {
    if (!findDates(lines[at].text()).empty()) rows.push_back(lines[at]);
  }
  return rows;
}

// The year of a session's title, "Convocatoria de octubre 2027": a month name and a
// year on a line that holds no date.
std::optional<int> sessionYear(const TextLine& line) {
  if (!findDates(line.text()).empty()) return std::nullopt;
  bool month = false;
  std::optional<int> year;
  for (const Word& word : line.words) {
    month = month || monthFromWord(foldWord(word.text)).has_value();
    std::string digits = foldWord(word.text);
    if (digits.size() == 4 && digits.find_first_not_of("0123456789") == std::string::npos && digits.starts_with("20")) {
      year = std::stoi(digits);
    }
  }
  return month ? year : std::nullopt;
}

// The year most dates in `years` give; none when none gives one.
std::optional<int> mostSeen(const std::map<int, int>& years) {
  std::optional<int> usual;
  int count = 0;
  for (auto [year, seen] : years) {
    if (seen > count) usual = year, count = seen;
  }
  return usual;
}

// The codes of one calendar share a shape, "MAT201" as "BIO102": a code of another
// shape, or of none, is read again as one of the shape most of them have, its misread
// letters and digits put back ("B10102" as "BIO102"). Codes that cannot be one stay.
void mendCodesToTheirShape(std::vector<Row>& rows) {
  std::vector<std::string> codes;
  for (const Row& row : rows) codes.push_back(row.exam.code);
  std::optional<CodeShape> common = commonCodeShape(codes);
  if (!common) return;
  for (Row& row : rows) {
    if (row.exam.code.empty() || codeShapeOf(row.exam.code) == common) continue;
    if (std::optional<std::string> code = codeOfShape(row.exam.code, *common)) row.exam.code = *code;
  }
}

// A room a photo misread in one row, "Sala 87", is the one the calendar writes in others.
void mendRoomCodes(std::vector<Row>& rows) {
  std::vector<std::string> rooms;
  for (const Row& row : rows) rooms.push_back(row.exam.room);
  rooms = roomsAsThePageWritesThem(rooms);
  for (std::size_t at = 0; at < rooms.size(); ++at) rows[at].exam.room = rooms[at];
}

}  // namespace

std::vector<ReadExam> readExamLayout(const std::vector<std::vector<Word>>& pages, int thisYear) {
  // A date printed without its year takes it from the dated rows of its own page, then
  // from the page's session title, then from the other pages.
  struct PageYears {
    std::map<int, int> seen;
    std::optional<int> session;
  };
  std::vector<Row> rows;
  std::vector<std::size_t> pageOfRow;
  std::vector<PageYears> pageYears(pages.size());
  std::map<int, int> yearsSeen;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    const std::vector<Word>& words = pages[page];
    std::optional<std::vector<HeaderColumn>> header;
    const std::vector<TextLine> lines = groupLines(words);
    std::optional<std::string> languages = readingLanguages(words);
    std::vector<Row> pageRows;
    for (std::size_t index = 0; index < lines.size(); ++index) {
      const TextLine& line = lines[index];
      if (!pageYears[page].session) pageYears[page].session = sessionYear(line);
      if (auto found = headerOf(line)) {
        header = found;
        completeHeader(*header, datedRowsAfter(lines, index));
        continue;
      }
      // Phrases in a line without a header are told apart by wide gaps.
      std::optional<Row> row;
      if (header) {
        row = rowUnderHeader(line, *header);
      } else {
        TextLine spaced = line;
        std::vector<TextLine> phrases = splitPhrases(line, 1.2);
        spaced.words.clear();
        for (std::size_t index = 0; index < phrases.size(); ++index) {
          for (Word word : phrases[index].words) spaced.words.push_back(word);
          if (index + 1 < phrases.size()) spaced.words.back().text += " ";
        }
        row = rowByForm(spaced);
      }
      if (!row) continue;
      peelSubject(row->exam);
      // The marks a speck left round the subject go, "\"Data Structures"; a subject all
      // marks stays, as its row's other fields may still be right.
      if (std::string subject = withoutScraps(row->exam.subject); !subject.empty()) row->exam.subject = subject;
      // Spelt in the page's languages only where its words tell them.
      if (languages) row->exam.subject = spelledSubject(row->exam.subject, *languages);
      row->exam.flagged = line.confidence() < unsureConfidence;
      if (row->exam.flagged) row->exam.flagReason = "Some words were hard to read.";
      if (row->date.year) ++yearsSeen[*row->date.year], ++pageYears[page].seen[*row->date.year];
      pageRows.push_back(*row);
    }
    mendCodesToTheirShape(pageRows);
    // A code's letters are put back from its subject only where the subject's first word
    // is one of the page's languages: "Aigorithenen", misread itself, says nothing of
    // "ALG101".
    for (Row& row : pageRows) {
      std::string first = row.exam.subject.substr(0, row.exam.subject.find(' '));
      if (!languages || !spelledInOneOf(first, *languages)) continue;
      if (std::optional<std::string> code = codeOfSubject(row.exam.code, row.exam.subject)) row.exam.code = *code;
    }
    rows.insert(rows.end(), pageRows.begin(), pageRows.end());
    pageOfRow.insert(pageOfRow.end(), pageRows.size(), page);
  }
  mendRoomCodes(rows);
  int usualYear = mostSeen(yearsSeen).value_or(thisYear);
  std::vector<ReadExam> exams;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    Row& row = rows[index];
    const PageYears& years = pageYears[pageOfRow[index]];
    if (!row.date.year) {
      row.exam.flagged = true;
      row.exam.flagReason = "The year is not printed; check the date.";
      row.date.year = mostSeen(years.seen).value_or(years.session.value_or(usualYear));
    }
    row.exam.date = formatDay(*row.date.year, row.date.month, row.date.day);
    if (row.exam.subject.empty() && !row.exam.code.empty()) row.exam.subject = row.exam.code;
    if (row.exam.subject.empty()) continue;
    exams.push_back(row.exam);
  }
  return exams;
}

}  // namespace quorvel::server::reader
