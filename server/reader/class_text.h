#pragma once
// The fields of one class from the parts of its text, and the rooms of a page's classes
// mended against one another, as a photo misreads them in one cell and not in others.

#include "server/reader/scan_reader.h"

#include <string>
#include <vector>

namespace quorvel::server::reader {

// One class from the text of a cell or of a list line with its times taken out:
// the parts are split at commas and line ends, and each is a room, a type or the subject.
struct ClassText {
  std::string subject;
  std::string room;
  std::string type;
  bool operator==(const ClassText&) const = default;
};
ClassText splitClassText(const std::vector<std::string>& parts);
// As above, with the number of the line each part stands on, a line a subject wrapped
// onto taking that of the line above: the subject runs on over its own line only. A
// line of its own under it, a teacher's a photo garbled ("Prol Silva"), is none of it.
ClassText splitClassText(const std::vector<std::string>& parts, const std::vector<int>& lines);

// A page's rooms mostly share their word, "Aula 12", "Aula B5": a room whose word a
// photo garbled into none, at most two letters off the shared one, "Auto 7" or "Aa 2",
// takes it. A room word of its own stays, as "Sala 4" beside "Aula 12" does.
void mendRoomWords(std::vector<ReadClass>& classes);

// A room a photo misread in one cell, "Raum 214", is the one the page writes in others.
void mendRoomCodes(std::vector<ReadClass>& classes);

// A room a photo ran into a class's subject is one the page writes for other classes.
void mendRoomsInSubjects(std::vector<ReadClass>& classes);

}  // namespace quorvel::server::reader
