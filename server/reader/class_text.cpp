#include "server/reader/class_text.h"

#include "platform/text/graphemes.h"
#include "server/reader/class_words.h"
#include "server/reader/text_folding.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

namespace quorvel::server::reader {
namespace {

// A type and a room read as one run with their dot lost, "CM Amphi A" or "Raum 2.14
// Übung": the two, in their order; the part alone otherwise. Split from the right, as
// "Lab 4 Lab" is a room and a type. A word that names a room as well as a type is the
// room when its number follows: "Lab 4" is one room.
std::vector<std::string> typeAndRoomApart(const std::string& part) {
  if (isClassType(part)) return {part};
  for (std::size_t space = part.rfind(' '); space != std::string::npos && space > 0;
       space = part.rfind(' ', space - 1)) {
    std::string first = part.substr(0, space), second = part.substr(space + 1);
    if (isClassType(first) && isRoomWord(first)) continue;
    if ((isClassType(first) && looksLikeRoom(second)) || (looksLikeRoom(first) && isClassType(second))) {
      return {first, second};
    }
  }
  return {part};
}

// Whether `text` reads as a kind of class, right or a letter or two off.
bool readsAsKind(const std::string& text) { return isClassType(text) || isBlurredClassType(text); }

// A kind a photo read with a space inside it, "Esercita rione", at a part's end: what
// came before it, then the kind's letters as one word; a kind with a speck after it is
// the kind. The part alone otherwise, as where either word is a kind of its own.
std::vector<std::string> kindRejoined(const std::string& part) {
  std::size_t last = part.rfind(' ');
  if (last == std::string::npos || last == 0 || isClassType(part)) return {part};
  // A speck after the kind reads as a letter alone beyond ASCII: "Laboratorio è".
  std::string tail = part.substr(last + 1);
  if (static_cast<unsigned char>(tail[0]) >= 0x80 && text::graphemeCount(tail) == 1 &&
      isClassType(part.substr(0, last)))
    return {part.substr(0, last)};
  std::size_t before = part.rfind(' ', last - 1);
  std::size_t start = before == std::string::npos ? 0 : before + 1;
  std::string first = part.substr(start, last - start), second = part.substr(last + 1);
  if (first.empty() || second.empty() || readsAsKind(first) || readsAsKind(second) || !readsAsKind(first + second))
    return {part};
  if (start == 0) return {first + second};
  return {part.substr(0, before), first + second};
}

// Whether `next`, the part after a teacher's `title`, is the teacher's name: a capital
// first, and no kind or room.
bool namesTeacher(const std::string& title, const std::string& next) {
  return std::isupper(static_cast<unsigned char>(next[0])) && !isClassType(next) && !looksLikeRoom(next) &&
         looksLikeTeacher(title + " " + next);
}

}  // namespace

ClassText splitClassText(const std::vector<std::string>& runs) {
  return splitClassText(runs, std::vector<int>(runs.size(), 0));
}

ClassText splitClassText(const std::vector<std::string>& runs, const std::vector<int>& lines) {
  std::vector<std::string> parts;
  std::vector<bool> beforeRoom;  // a part a room followed on its line
  std::vector<int> partLines;
  for (std::size_t at = 0; at < runs.size(); ++at) {
    std::string run = runs[at];
    int line = lines[at];
    if (at + 1 < runs.size() && completesRoom(run, runs[at + 1])) run += " " + runs[++at];
    RoomWithin cut = roomWithin(run);
    if (!cut.before.empty()) parts.push_back(cut.before), beforeRoom.push_back(true), partLines.push_back(line);
    if (!cut.room.empty()) parts.push_back(cut.room), beforeRoom.push_back(false), partLines.push_back(line);
    for (std::string& apart : typeAndRoomApart(cut.after)) {
      for (std::string& part : kindRejoined(apart)) {
        if (!part.empty()) parts.push_back(std::move(part)), beforeRoom.push_back(false), partLines.push_back(line);
      }
    }
  }
  int subjectLine = 0;
  ClassText fields;
  bool typeMisread = false;
  // A room named by its word, "Aula 204", is the room rather than a bare code read
  // before it, as a photo leaves of a cell's misread times: "11800", "1Sh00", "00 PM".
  auto named = [](const std::string& room) { return isRoomWord(room.substr(0, room.find(' '))); };
  for (std::size_t at = 0; at < parts.size(); ++at) {
    std::string run = parts[at];
    std::size_t here = at;
    // The teacher, on a line of the cell of their own, is no part of the class's fields;
    // nor when the full stop of a blurred title or a comma after a title parted the name
    // from it, "Prot." "Puig", "Prof, Dubois", or ran the title into the subject's line.
    if (looksLikeTeacher(run)) continue;
    if (at + 1 < parts.size() && (isBlurredTitle(run) || isPersonTitle(run)) && namesTeacher(run, parts[at + 1])) {
      ++at;
      continue;
    }
    std::size_t lastSpace = run.rfind(' ');
    if (lastSpace != std::string::npos && at + 1 < parts.size() && isPersonTitle(run.substr(lastSpace + 1)) &&
        namesTeacher(run.substr(lastSpace + 1), parts[at + 1])) {
      run.erase(lastSpace);
      ++at;
    }
    std::string part = withoutScraps(withoutTeacher(run));
    if (part.empty()) continue;
    // A kind a photo misread is no more of the subject than one read right; it is the
    // type where it is nearer one kind than any other, and a kind read right after it is.
    if (canBeSubject(fields.subject) && !isClassType(part) && isBlurredClassType(part)) {
      std::optional<std::string> kind = nearestClassType(part);
      if (fields.type.empty() && kind) fields.type = *kind, typeMisread = true;
      continue;
    }
    // A short kind misread where a type stands, after the room or on a line under the
    // subject's: "Lob", "D" for "TD".
    std::optional<std::string> shortKind =
        fields.type.empty() && !fields.subject.empty() && (!fields.room.empty() || partLines[here] != subjectLine)
            ? shortClassTypeMisread(part)
            : std::nullopt;
    if (shortKind) {
      fields.type = *shortKind;
      continue;
    }
    // What a photo left before a room on a line under the subject's is no part of it:
    // "ARG Sala 4".
    if (beforeRoom[here] && !fields.subject.empty() && !isClassType(part)) continue;
    std::string room = mendedRoom(part);
    if ((fields.type.empty() || typeMisread) && isClassType(part)) {
      fields.type = part, typeMisread = false;
    } else if (!fields.room.empty() && !named(fields.room) && named(room) && looksLikeRoom(room)) {
      fields.room = room;
    } else if (fields.room.empty() && looksLikeRoom(room) && !fields.subject.empty()) {
      fields.room = room;
    } else if (fields.subject.empty()) {
      fields.subject = part;
      subjectLine = partLines[here];
    } else if (fields.room.empty() && looksLikeRoom(room)) {
      fields.room = room;
    } else if (fields.room.empty() && !isClassType(part) && partLines[here] == subjectLine) {
      fields.subject += ' ' + part;
    }
  }
  fields.subject = withoutStrayMarks(fields.subject);
  return fields;
}

void mendRoomWords(std::vector<ReadClass>& classes) {
  std::map<std::string, std::size_t> counts;
  std::size_t named = 0;  // rooms with a room word
  for (const ReadClass& item : classes) {
    std::string first = item.room.substr(0, item.room.find(' '));
    if (isRoomWord(first)) ++counts[first], ++named;
  }
  auto shared =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  if (shared == counts.end() || shared->second < 3 || shared->second * 2 <= named) return;
  for (ReadClass& item : classes) {
    std::size_t space = item.room.find(' ');
    if (space == std::string::npos || item.room.find(' ', space + 1) != std::string::npos) continue;
    std::string first = item.room.substr(0, space);
    if (isRoomWord(first) || lettersApart(foldWord(first), foldWord(shared->first)) > 2) continue;
    item.room = shared->first + item.room.substr(space);
  }
}

void mendRoomCodes(std::vector<ReadClass>& classes) {
  std::vector<std::string> rooms;
  for (const ReadClass& item : classes) rooms.push_back(item.room);
  rooms = roomsAsThePageWritesThem(rooms);
  for (std::size_t at = 0; at < rooms.size(); ++at) classes[at].room = rooms[at];
}

void mendRoomsInSubjects(std::vector<ReadClass>& classes) {
  std::vector<std::string> rooms;
  for (const ReadClass& item : classes) {
    if (!item.room.empty()) rooms.push_back(item.room);
  }
  for (ReadClass& item : classes) {
    if (!item.room.empty()) continue;
    if (std::optional<RoomInSubject> found = roomInSubject(item.subject, rooms)) {
      item.subject = found->subject, item.room = found->room;
      if (item.type.empty()) item.type = found->type;
    }
  }
}

}  // namespace quorvel::server::reader
