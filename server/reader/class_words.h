#pragma once
// The words that tell a class's or an exam's kind and a room apart from a subject,
// in the timetables' languages.
//
//   isClassType("Vorlesung")     // true
//   looksLikeRoom("Room 101")    // true

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::server::reader {

// A kind of class: "Lecture", "Lab", "Übung", "TD", "Clase práctica", …
bool isClassType(std::string_view text);

// A kind of class a photo read a letter or two off: "Tutorkum" for "Tutorium",
// "Serrinari" for "Seminari", "Loborotorio" for "Laboratorio", "Serninario" for
// "Seminario", "Serrunari" for "Seminari" (an "m" read as "rn" or "rr" is one letter).
// Only of the kinds of seven letters or more, with the first letter right, or of ten or
// more with it lost to a speck, "sercitazione": shorter ones are too near other words.
// A kind of five letters or more whose first letter is marked in print is read with
// that letter alone misread, its mark lost, "Obung" for "Übung"; "Tours" is no "Cours".
bool isBlurredClassType(std::string_view text);

// The kind of class a photo read a letter or two off, as printed: "Tutorkum" is
// "Tutorium", "Pritica" "Pratica", "Serninério" "Seminário" (a photo reads "m" as
// "rn"), with the accents of the spelling the read is nearest. Only of the kinds
// `isBlurredClassType` tells; none where two kinds are as near, as "Seminarl" is to
// "Seminari" and "Seminar", and for a kind read right.
std::optional<std::string> nearestClassType(std::string_view text);

// A short kind of class, "Lab", "TD", "CM", as a photo reads it where a type stands:
// its middle letter off, "Lob", or a kind of two letters with its first lost, "D". None
// for other text, or where two kinds are as near. The caller tells where a type
// stands: "Lob" may be a word of a subject.
std::optional<std::string> shortClassTypeMisread(std::string_view text);

// A kind of class as one of `languages`, a Tesseract list ("spa+eng"), spells it, where
// the page's read lost an accent the language's dictionary gives it as a word of its
// own: "Teoria" is "Teoría" in "spa" and stays in "cat", "Pratica" is "Prática" in
// "por". Other text stays as read.
std::string classTypeAsSpelt(const std::string& type, std::string_view languages);

// A kind of exam: "Written exam", "Klausur", "Partiel", "Examen final", …
bool isExamType(std::string_view text);

// A kind of exam as printed, where a photo lost its accents or read a word of seven
// letters or more a letter or two off, or one of four or more a letter off: "Prufung"
// is "Prüfung", "Mundlch" "Mündlich", "Prüfung." "Prüfung", "Wrltten exam" "Written
// exam", "Orel" "Oral", in the read's case. Other text, and a word as near two exam
// words, stays as read.
std::string examTypeAsPrinted(const std::string& text);

// A word that names a room before its number: "Room", "Raum", "Salle", "Aula", "HS".
bool isRoomWord(std::string_view word);

// The room word that `word` is one letter off, as a photo turns "Sala" into "Sata",
// with `word`'s first letter's case; none for words under four letters.
std::optional<std::string> nearRoomWord(std::string_view word);

// The letters of a room that a photo turns, mended: "Sata 3.1" and "Satã 101" are
// "Sala 3.1" and "Sala 101", "Lob 4" and "Lab4" are "Lab 4", "Al2" is "A12", "Aula BS"
// is "Aula B5", "Sala BT" is "Sala B7", "Salle A10S" is "Salle A105", "Raum O.12" is
// "Raum 0.12", "Amphi À" is "Amphi A", "HSı" is "HS 1", "Antreatro 2" is "Anfiteatro 2",
// and what a ruling left after it goes ("HS 12 :" is "HS 12"), as does a character alone
// beyond ASCII a speck reads as ("Amphi A à" is "Amphi A").
std::string mendedRoom(const std::string& room);

// The rooms of one page as the page writes them: a room a photo read with its number's
// dot lost, "Raum 214", a letter of its code read as a digit, "Sala 87", "Hall 8", or
// read twice, as itself and its digit, "Sala B87", is the page's "Raum 2.14", "Sala B7"
// or "Hall B" where the page reads that room as often at least; "Raum 305" is "Raum
// 3.05" where the page writes its other rooms of that word with a dot in that place,
// "Raum 2.14" and "Raum 0.12", and "Salle 812" is "Salle B12" where it writes them with
// a capital first, "Salle A105" and "Salle C4", and its other codes of digits alone
// begin with a capital's look-alike too, "Salle 02"; "Sala O2" is
// "Salle O2" where the page reads more classes in rooms "Salle", as a photo reads that
// word "Sale" or "Sole", which the room word's mend takes for "Sala". The others stay
// as read: "Room 305" beside "Room 2.14" and "Room 101", and a number of two digits
// beside one room with a dot, "Aula 12" beside "Aula 1.2".
std::vector<std::string> roomsAsThePageWritesThem(const std::vector<std::string>& rooms);

// A line run into one by a photo, cut where a room named by its word begins: "Marketing
// Sola 204 Pritica" is "Marketing", "Sola 204" and "Pritica". The room is its word, as
// read, and the code after it, without a kind of class a dash joined to it ("HS 1-Übung"
// is "HS 1" and "Übung"); without one, the text is all `after`. "Aula Magna" and
// "Hall B" are rooms only as parts of their own, as "Salle" in a subject is no room.
struct RoomWithin {
  std::string before;
  std::string room;
  std::string after;
  bool operator==(const RoomWithin&) const = default;
};
RoomWithin roomWithin(const std::string& text);
// A subject a photo ran its cell's room into: it ends in a room the page writes for
// other classes, as read or a letter off, its code's last character right
// ("Microeconomics HalB" beside "Hall B"), or in a room word of four letters or more,
// read right or a letter off, and a capital ("Philosophy Holl B"), then a kind of class
// or none ("Chimie Amphu A TD"). The subject is what comes before, without a kind a
// photo misread ("Storia Laboratono Aula Magna"), the room the page's or the word's,
// the type the kind after it. None where the subject holds no such room: "Physics Lab"
// beside "Lab 4", "Vitamin A".
struct RoomInSubject {
  std::string subject;
  std::string room;
  std::string type;
  bool operator==(const RoomInSubject&) const = default;
};
std::optional<RoomInSubject> roomInSubject(const std::string& subject, const std::vector<std::string>& pageRooms);

// Whether `next`, one word, is the code of a room whose word ends `line`, so the two are
// one room a cell's line wrapped: "Aula" over "2", "Prática · Sala" over "B7", "Cours ·
// Amphi" over "A". A capital alone completes a room word of four letters or more read
// right only: "HS" over "A" is no room.
bool completesRoom(const std::string& line, const std::string& next);

// The text without the marks a speck or a ruling left at its ends: a letter or dash
// alone before a capital, "a Droit civil", "— Biología", and a lower-case letter alone
// after the last word, "Cálculo y".
std::string withoutStrayMarks(const std::string& text);

// The text without the punctuation, quotes, dots and ruling bars a photo left around it:
// "Seminar:", "Algorithmen /", "‘Sociology", "‚Analysis", ". Derecho", "·Sala".
std::string withoutScraps(const std::string& text);

// A room or place: "Room 101", "Raum 2.14", "Aula 3", "Salle B12", "HS 1", "A-204".
bool looksLikeRoom(std::string_view text);

// A teacher's title, as it stands before a name: "Dr.", "Prof.", "Dott.", "Mme", "Sra.".
bool isPersonTitle(std::string_view word);

// A title as a photo's blur reads it, "Prot." for "Prof.", "Or" or "De" for "Dr", with
// any quote mark a speck before it read as: a teacher's only before a name.
bool isBlurredTitle(std::string_view word);

// A teacher's name under a class: a title and a name, "Dr. Weber", "Prof. Rossi".
bool looksLikeTeacher(std::string_view text);

// The text without the teacher a blurred photo ran into its line's end: "Biologia
// Prot Puig" is "Biologia", as "Or Weber" and "Prot Puig" are titles a photo turned.
std::string withoutTeacher(const std::string& text);

// The subject with each word a photo misread by a letter spelt as one of `languages`,
// a Tesseract list ("deu+eng"), spells it: "Anatysis" is "Analysis", "Estodística"
// "Estadística". Codes and short words stay as read, "INF", "TD", "Cul", as does a word
// two words are as near: "Dota" may be "Data" or "Dote".
std::string spelledSubject(const std::string& subject, std::string_view languages);

// Text that can name a subject: it holds a run of at least three letters. What a photo's
// shadow or speck reads as, "j", "—", "sy", never does.
bool canBeSubject(std::string_view text);

}  // namespace quorvel::server::reader
