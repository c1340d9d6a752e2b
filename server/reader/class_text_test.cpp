// The fields of a class from the parts of its text.
#include "server/reader/class_text.h"

#include <gtest/gtest.h>

#include <span>

namespace quorvel::server::reader {
namespace {

// A cell's parts as read, and the fields they give.
struct ClassTextCase {
  std::vector<std::string> parts;
  ClassText fields;
};

void expectClassTexts(std::span<const ClassTextCase> cases) {
  auto fieldsOf = [](const ClassText& fields) {
    return std::vector<std::string>{fields.subject, fields.room, fields.type};
  };
  for (const ClassTextCase& item : cases)
    EXPECT_EQ(fieldsOf(splitClassText(item.parts)), fieldsOf(item.fields)) << ::testing::PrintToString(item.parts);
}

TEST(ClassText, PartsBecomeSubjectRoomAndType) {
  EXPECT_EQ(splitClassText({"Linear", "Algebra", "Room 4", "Seminar"}),
            (ClassText{"Linear Algebra", "Room 4", "Seminar"}));
  EXPECT_EQ(splitClassText({"Lecture", "Physics"}), (ClassText{"Physics", "", "Lecture"}));
  EXPECT_EQ(splitClassText({"B12"}), (ClassText{"B12", "", ""}));
  // A type and a room in one run, in either order.
  EXPECT_EQ(splitClassText({"Droit", "CM Amphi A"}), (ClassText{"Droit", "Amphi A", "CM"}));
  EXPECT_EQ(splitClassText({"Analysis", "Raum 2.14 Übung"}), (ClassText{"Analysis", "Raum 2.14", "Übung"}));
  // A room word that also names a type, with its number.
  EXPECT_EQ(splitClassText({"Databases", "Lab 4", "Tutorial"}), (ClassText{"Databases", "Lab 4", "Tutorial"}));
  EXPECT_EQ(splitClassText({"Databases", "Lab 4 Lab"}), (ClassText{"Databases", "Lab 4", "Lab"}));
  EXPECT_EQ(splitClassText({"Chemie", "Lab"}), (ClassText{"Chemie", "", "Lab"}));
  // The teacher on a line of their own is left out, in any language's title.
  EXPECT_EQ(splitClassText({"Linear Algebra", "Dr. Weber", "Lab 4", "Seminar"}),
            (ClassText{"Linear Algebra", "Lab 4", "Seminar"}));
  EXPECT_EQ(splitClassText({"Storia", "Prof. Rossi", "Aula 4"}), (ClassText{"Storia", "Aula 4", ""}));
  EXPECT_EQ(splitClassText({"Dret civil", "Dra. Puig"}), (ClassText{"Dret civil", "", ""}));
}

TEST(ClassText, APhotosTeachersAndRoomsAreMended) {
  const ClassTextCase cases[] = {
      // A title blurred, its full stop parting it from the name, or the teacher run
      // into the subject's line.
      {{"Sociology", "Prot Siva", "Room 305"}, {"Sociology", "Room 305", ""}},
      {{"Biologia", "Prot", "Puig", "Seminari", "Aula 12"}, {"Biologia", "Aula 12", "Seminari"}},
      {{"Comptabilitat", "De Weber", "Aula B5"}, {"Comptabilitat", "Aula B5", ""}},
      {{"Modern History \u00abOr Weber", "Hall B"}, {"Modern History", "Hall B", ""}},
      {{"Cell Biology Prof. Puig", "Lab 4", "Tutorial"}, {"Cell Biology", "Lab 4", "Tutorial"}},
      // A word that is a title as well stays where it is no teacher's.
      {{"Historia De España", "Aula 3"}, {"Historia De España", "Aula 3", ""}},
      {{"Or", "Lecture"}, {"Or", "", "Lecture"}},
      {{"Economia", "De", "Aula 3"}, {"Economia De", "Aula 3", ""}},
      // Room words one letter off, run into their number, codes read as letters, and
      // the scraps a ruling leaves.
      {{"Gestão", "Salo 12"}, {"Gestão", "Sala 12", ""}},
      {{"Marketing", "Lob 4", "Lecture"}, {"Marketing", "Lab 4", "Lecture"}},
      {{"Linear Algebra", "Lab4", "Seminar"}, {"Linear Algebra", "Lab 4", "Seminar"}},
      {{"Física", "Aula BS"}, {"Física", "Aula B5", ""}},
      {{"Analisi", "Aula Bi", "Lezione"}, {"Analisi", "Aula B1", "Lezione"}},
      {{"Physik", "HS 12-", "Übung"}, {"Physik", "HS 12", "Übung"}},
      {{"Elektrotechnik", "Raum 2.14 :", "Tutorium \\"}, {"Elektrotechnik", "Raum 2.14", "Tutorium"}},
      {{"\u2018Sociology", "Seminar:"}, {"Sociology", "", "Seminar"}},
      // A cell's times a photo misread into codes before the room named by its word.
      {{"Història", "11800", "Aula 204", "Seminari"}, {"Història", "Aula 204", "Seminari"}},
      {{"Física", "1Sh00", "Aula B5", "Laboratori"}, {"Física", "Aula B5", "Laboratori"}},
      {{"Economia", "00 PM", "Aula B5"}, {"Economia", "Aula B5", ""}},
      // What is no room stays: "Hall B", "Aula Magna", a subject's own "Lab".
      {{"Geometria", "Aula Magna"}, {"Geometria", "Aula Magna", ""}},
      {{"Thermodynamics", "Hall B"}, {"Thermodynamics", "Hall B", ""}},
  };
  expectClassTexts(cases);
}

TEST(ClassText, ALineRunTogetherIsCutWhereItsRoomBegins) {
  const ClassTextCase cases[] = {
      // A photo runs a cell's lines into one: the room begins at its word, read as it
      // is or a letter or two off, and what a photo garbled after it is neither.
      {{"Marketing Sola 204", "Pritica"}, {"Marketing", "Sala 204", "Pratica"}},
      {{"Economia Sala 31 Laboratório"}, {"Economia", "Sala 31", "Laboratório"}},
      {{"Estatística", "Sato 204 Prático"}, {"Estatística", "Sala 204", "Prática"}},
      {{"Cálculo y- Aula 21", "Seminario"}, {"Cálculo", "Aula 21", "Seminario"}},
      {{"Physik Raum 2.14"}, {"Physik", "Raum 2.14", ""}},
      // What a photo left before the room on a line of its own.
      {{"Química", "ARG Sala 4", "Teoría"}, {"Química", "Sala 4", "Teoría"}},
      // A code read as letters after a room word a letter off; a room's word and code
      // on lines of their own.
      {{"Dret civil", "Dr. Garcia", "Auda BS", "Pràctiques"}, {"Dret civil", "Aula B5", "Pràctiques"}},
      {{"Geometria", "Lezione", "Aula", "2"}, {"Geometria", "Aula 2", "Lezione"}},
      {{"Elektrotechnik", "Übung", "Labor", "4"}, {"Elektrotechnik", "Labor 4", "Übung"}},
      // A speck or a card's bar read as a letter or dash before the subject.
      {{"a", "Droit civil", "CM", "Salle A105"}, {"Droit civil", "Salle A105", "CM"}},
      {{"i Física", "Aula 1.2", "Seminari"}, {"Física", "Aula 1.2", "Seminari"}},
      {{"\u2014 Biología", "Seminario", "Aula 21"}, {"Biología", "Aula 21", "Seminario"}},
      // Subjects that hold a room's or a type's word, or a letter alone, are not cut,
      // in every language the timetables come in.
      {{"Hall Effect", "Room 2"}, {"Hall Effect", "Room 2", ""}},
      {{"Building Physics 2", "HS 1"}, {"Building Physics 2", "HS 1", ""}},
      {{"Raumfahrttechnik", "Raum 2.14"}, {"Raumfahrttechnik", "Raum 2.14", ""}},
      {{"Salle des marchés", "Salle B12", "TD"}, {"Salle des marchés", "Salle B12", "TD"}},
      {{"Sala de Máquinas", "Aula 3"}, {"Sala de Máquinas", "Aula 3", ""}},
      {{"Física i Química", "Aula 12"}, {"Física i Química", "Aula 12", ""}},
      {{"Aula Invertida 2", "Sala 4"}, {"Aula Invertida 2", "Sala 4", ""}},
      {{"Storia e Filosofia", "Aula Magna"}, {"Storia e Filosofia", "Aula Magna", ""}},
      {{"Analysis I", "HS 1"}, {"Analysis I", "HS 1", ""}},
      {{"Sola", "Lecture"}, {"Sola", "", "Lecture"}},
  };
  expectClassTexts(cases);
}

TEST(ClassText, AKindOfClassAPhotoMisreadIsNoPartOfTheSubject) {
  const ClassTextCase cases[] = {
      // A kind a letter or two off is the kind it is nearest, with the accents of the
      // spelling the read is nearest.
      {{"Informatik", "Tutorkum", "Labor 4"}, {"Informatik", "Labor 4", "Tutorium"}},
      {{"Direito", "Seminátio", "Sala 3.1"}, {"Direito", "Sala 3.1", "Seminário"}},
      {{"Química", "Sala 204", "Teórico"}, {"Química", "Sala 204", "Teórica"}},
      // Its first letter lost to a speck.
      {{"Fisica", "{sercitarione »", "Aula 12"}, {"Fisica", "Aula 12", "Esercitazione"}},
      // What is left of a subject a photo garbled keeps the kind, as a class is more
      // than its subject.
      {{"94€", "Serrinari", "Aula 204"}, {"94€ Serrinari", "Aula 204", ""}},
      {{"Filosofia", "Serrinari", "Aula 204"}, {"Filosofia", "Aula 204", "Seminari"}},
      {{"Estadística", "Loborotorio", "Aula 3"}, {"Estadística", "Aula 3", "Laboratorio"}},
      {{"Geometria", "Esercitaziane", "Aula 7"}, {"Geometria", "Aula 7", "Esercitazione"}},
      // A kind read right after a misread one is the type.
      {{"Chemie", "Tutorkum", "Übung", "Raum 2.14"}, {"Chemie", "Raum 2.14", "Übung"}},
      // Too garbled to tell from another kind, or from any: no type is made up.
      {{"Direito", "Priitica", "Sala B7"}, {"Direito", "Sala B7", ""}},
      {{"Biologia", "Seminarl", "Aula 3"}, {"Biologia", "Aula 3", ""}},
      // Subjects and their second lines that are near no kind stay, as does a subject
      // near one: it comes first.
      {{"Linear", "Algebra", "Room 101"}, {"Linear Algebra", "Room 101", ""}},
      {{"Thermodynamics", "Hall B", "Lecture"}, {"Thermodynamics", "Hall B", "Lecture"}},
      {{"Diritto", "privato", "Aula 2"}, {"Diritto privato", "Aula 2", ""}},
      {{"Statistica", "Aula 4", "Lezione"}, {"Statistica", "Aula 4", "Lezione"}},
      {{"Seminary", "Aula 4"}, {"Seminary", "Aula 4", ""}},
      {{"Histoire", "Cours", "Salle C4"}, {"Histoire", "Salle C4", "Cours"}},
      {{"Economia", "Teorica", "Sala 12"}, {"Economia", "Sala 12", "Teorica"}},
  };
  expectClassTexts(cases);
}

TEST(ClassText, AKindAPhotoSplitOrEndedWrongIsTheType) {
  const ClassTextCase cases[] = {
      // A space a photo put inside the kind, or an "ri" read as "n" at its end.
      {{"Fisica", "Esercita rione", "Aula 12"}, {"Fisica", "Aula 12", "Esercitazione"}},
      {{"Storia Esercita rione", "Aula 3"}, {"Storia", "Aula 3", "Esercitazione"}},
      {{"Storia", "Laboratono", "Aula Magna"}, {"Storia", "Aula Magna", "Laboratorio"}},
      {{"Chimica", "Aula 2", "Laboratono"}, {"Chimica", "Aula 2", "Laboratorio"}},
      {{"Storia", "Laboratorio è", "Aula 7"}, {"Storia", "Aula 7", "Laboratorio"}},
      // A short kind a letter off where a type stands: after the room.
      {{"Chimie", "Salle A105", "D"}, {"Chimie", "Salle A105", "TD"}},
      {{"Databases", "Room 4", "Lob"}, {"Databases", "Room 4", "Lab"}},
      {{"Lob", "Room 4"}, {"Lob", "Room 4", ""}},
      {{"Analyse", "D"}, {"Analyse D", "", ""}},
      // Two words that are a subject's own stay its words.
      {{"Teoria dei giochi", "Aula 3"}, {"Teoria dei giochi", "Aula 3", ""}},
      {{"Circuit Analysis", "Lab 4"}, {"Circuit Analysis", "Lab 4", ""}},
  };
  expectClassTexts(cases);
}

TEST(ClassText, AShortKindOnALineUnderTheSubjectsIsTheType) {
  EXPECT_EQ(splitClassText({"Chimie", "D", "Salle A105"}, {0, 1, 2}), (ClassText{"Chimie", "Salle A105", "TD"}));
  EXPECT_EQ(splitClassText({"Physics Lob", "Room 4"}, {0, 1}), (ClassText{"Physics Lob", "Room 4", ""}));
  EXPECT_EQ(splitClassText({"Physics", "Lob", "Room 4"}, {0, 0, 1}), (ClassText{"Physics Lob", "Room 4", ""}));
}

TEST(ClassText, ATeacherIsLeftOutWhereverTheCommaAfterTheirTitleWent) {
  const ClassTextCase cases[] = {
      {{"Physique", "Prof", "Dubois", "Salle B12"}, {"Physique", "Salle B12", ""}},
      {{"Physique Prof", "Dubois", "TD"}, {"Physique", "", "TD"}},
      {{"Storia", "Dott.", "Rossi", "Aula 4"}, {"Storia", "Aula 4", ""}},
      {{"Physik", "Dr", "Weber", "Übung"}, {"Physik", "", "Übung"}},
      // A title before a kind or a room is no teacher's.
      {{"Physique", "Dr", "TD"}, {"Physique Dr", "", "TD"}},
  };
  expectClassTexts(cases);
}

}  // namespace
}  // namespace quorvel::server::reader
