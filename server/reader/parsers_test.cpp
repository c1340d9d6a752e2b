#include "server/reader/class_words.h"
#include "server/reader/clock_times.h"
#include "server/reader/course_codes.h"
#include "server/reader/page_language.h"
#include "server/reader/spelling_dictionaries.h"
#include "server/reader/text_recognizer.h"
#include "server/reader/weekday_names.h"
#include "server/reader/written_dates.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace quorvel::server::reader {
namespace {

TEST(WeekdayNames, NamesAndAbbreviationsOfEveryLanguage) {
  struct Case {
    const char* word;
    std::optional<int> day;
  };
  const Case cases[] = {
      {"Monday", 0},
      {"Tue.", 1},
      {"WED", 2},
      {"Thurs", 3},
      {"Fri,", 4},
      {"Montag", 0},
      {"Di", 1},
      {"Mittwoch", 2},
      {"Do.", 3},
      {"Sonntag", 6},
      {"Lundi", 0},
      {"mer.", 2},
      {"Vendredi", 4},
      {"dim", 6},
      {"Miércoles", 2},
      {"Mié", 2},
      {"Sábado", 5},
      {"Jueves", 3},
      {"Giovedì", 3},
      {"venerdì", 4},
      {"Domenica", 6},
      {"Segunda-feira", 0},
      {"Terça", 1},
      {"Qui", 3},
      {"Sex.", 4},
      {"Dilluns", 0},
      {"Dimecres", 2},
      {"dj", 3},
      {"Diumenge", 6},
      {"Dissabte", 5},
      {"Mathematics", std::nullopt},
      {"Room", std::nullopt},
      {"", std::nullopt},
      {"Mondays", std::nullopt},
  };
  for (const Case& item : cases) EXPECT_EQ(weekdayFromWord(item.word), item.day) << item.word;
}

// Down a grid's side, where a day's name is expected, a photo's blur leaves a name a
// letter off, or two in a long one; short words and names near two days tell none.
TEST(WeekdayNames, ABlurredNameTakesTheNearestDay) {
  struct Case {
    const char* word;
    std::optional<int> day;
  };
  const Case cases[] = {
      {"Devendres", 4},
      {"Damecres", 2},
      {"Dannerstog", 3},
      {"Freltag", 4},
      {"Martedi", 1},
      {"Mardi", 1},
      {"Mordi", std::nullopt},
      {"Fretiag", std::nullopt},
      // A letter off both "Montag" and "Sonntag".
      {"Sontag", std::nullopt},
      {"Statistik", std::nullopt},
      {"Physik", std::nullopt},
  };
  for (const Case& item : cases) EXPECT_EQ(weekdayFromBlurredName(item.word), item.day) << item.word;
}

TEST(WeekdayNames, OnlyFullNamesCountAsFull) {
  EXPECT_TRUE(isFullWeekdayName("Dienstag"));
  EXPECT_TRUE(isFullWeekdayName("terça-feira"));
  EXPECT_FALSE(isFullWeekdayName("Do"));
  EXPECT_FALSE(isFullWeekdayName("mar"));
}

// Exam tables name no weekday: the month of the session's title and the column
// headings tell the language. Dates, codes and rooms alone tell none, nor accents
// that several of the languages write.
TEST(PageLanguage, FromTheWordsOfAnEnglishReading) {
  struct Case {
    const char* text;
    std::optional<std::string> languages;
  };
  const Case cases[] = {
      {"Convocatoria de octubre 2027 Fecha Hora Cedigo Asignatura Tipo Aula", "spa+eng"},
      {"Convocatoria d'octubre 2027 Data Hora Codi Assignatura Tipus Aula", "cat+eng"},
      {"Sessione di settembre 2027 Data Ora Codice Insegnamento Tipo Aula", "ita+eng"},
      {"Calendario esami Data Ora Codice insegnamento Tipo Auta", "ita+eng"},
      {"Epoca de outubro 2027 Data Hora Codigo Unidade Tipo Sala", "por+eng"},
      {"Calendario de exames Dom 05/09/2027 Qui 09/09/2027 Seg 13/09/2027", "por+eng"},
      {"Session de decembre 2027 Date Heure Code Matiere Epreuve Salle", "fra+eng"},
      {"Prufungen Februar 2027 Datum Zeit Code Fach Art Raum", "deu+eng"},
      {"Nit de cinema Dissabte, 16 de octubre de 2027", "cat+eng"},
      {"Exams October 2027 Date Time Code Course Type Room", "eng"},
      {"Open day Saturday 12 June", "eng"},
      // A grid's abbreviated day headings, with a subject misread in the last page's
      // language.
      {"Horario semanal Hora Lun Mar Mi\u00e9 Jue Vie C\u00e4lculo Teoria", "spa+eng"},
      {"Horari Hora Dl Dt Dc Dj Dv", "cat+eng"},
      {"Emploi du temps Heure Lun Mar Mer Jeu Ven", "fra+eng"},
      {"2027-10-03 13:30 PRO391 Aula 1.5", std::nullopt},
      {"Parcial Examen Aula 21 Tipo", std::nullopt},
      // Short pages: the letters and elisions only some languages write.
      {"Col·loqui d'història 12/03 Aula 1.2", "cat+eng"},
      {"Fira d'ocupació 19/09 Aula 12", "cat+eng"},
      {"Fiesta de fin de año 21:00", std::nullopt},
      {"Año nuevo, señales y diseño", "spa+eng"},
      {"Sessão de orientação 14:00", "por+eng"},
      {"Straße der Prüfung", "deu+eng"},
      {"Química Física Matemáticas", std::nullopt},
      {"Calendario de examenes Fecha Hora Cedigo Asignatura Aula", "spa+eng"},
      {"Época de abril 2027 Data Hora Código Unidade Sala", "por+eng"},
      // Specks read as lone accented letters tell nothing.
      {"ì Calendario de exames È È Data Hora Sala", std::nullopt},
  };
  for (const Case& item : cases) {
    std::vector<Word> words;
    std::istringstream stream(item.text);
    for (std::string text; stream >> text;) words.push_back({.text = text, .box = {}, .confidence = 90});
    EXPECT_EQ(readingLanguages(words), item.languages) << item.text;
  }
}

// A photo's blur misreads weekday names, and a page read in the last page's language
// comes back with that language's letters in words read unsure. Here as the engine read
// them from phone photos, with its confidence in each.
TEST(PageLanguage, FromTheNamesAPhotoMisreadAndTheWordsItReadSure) {
  struct Case {
    std::vector<std::pair<const char*, float>> words;
    std::optional<std::string> languages;
  };
  const Case cases[] = {
      // An Italian grid read in Spanish: "Auña" (Aula) and "Lesión" (Lezione) tied
      // Spanish with the one weekday name read right.
      {{{"Orario", 91},
        {"delle", 93},
        {"lezioni", 88},
        {"Martrds", 22},
        {"Auña", 37},
        {"Lesión", 15},
        {"Mer", 35},
        {"oles", 14},
        {"Cie", 18},
        {"edi", 59},
        {"Venerdi", 79}},
       "ita+eng"},
      // Day names each a letter or two off.
      {{{"Segundo", 40}, {"Quarto", 52}, {"Quinto", 47}, {"Sexto", 38}, {"Sala", 80}, {"12", 90}}, "por+eng"},
      {{{"Montog", 41}, {"Dienstog", 55}, {"Raum", 88}, {"3.05", 90}}, "deu+eng"},
      {{{"Vendred", 30}, {"Lundl", 44}, {"Salle", 90}}, "fra+eng"},
      {{{"Wednesdoy", 51}, {"Thursdey", 33}, {"Room", 90}}, "eng"},
      // A letter only one language writes, read sure, still tells it.
      {{{"Año", 92}, {"nuevo,", 90}, {"señales", 88}}, "spa+eng"},
      // Unsure words, and words a letter from names of two languages, tell nothing.
      {{{"Auña", 37}, {"Lesión", 15}, {"Aula", 60}, {"12", 90}}, std::nullopt},
      {{{"Martrds", 30}, {"Martrds", 30}, {"Aula", 90}}, std::nullopt},
      {{{"Calculus", 90}, {"Statistics", 90}, {"Junior", 90}}, std::nullopt},
  };
  for (const Case& item : cases) {
    std::vector<Word> words;
    std::string text;
    for (auto [read, confidence] : item.words) {
      words.push_back({.text = read, .box = {}, .confidence = confidence});
      text += std::string(read) + " ";
    }
    EXPECT_EQ(readingLanguages(words), item.languages) << text;
  }
}

TEST(ClockTimes, SingleTimesInTheirPrintedForms) {
  struct Case {
    const char* text;
    std::optional<int> minutes;
  };
  const Case cases[] = {
      {"9:00", 540},
      {"09:00", 540},
      {"09.30", 570},
      {"9h", 540},
      {"9h30", 570},
      {"14h15", 855},
      {"9n00", 540},
      {"8nh00", 480},
      {"2n", std::nullopt},
      {"200 PM", 840},
      {"1130am", 690},
      {"1106 AM", std::nullopt},
      {"1300 pm", std::nullopt},
      {"9 am", 540},
      {"12 pm", 720},
      {"12am", 0},
      {"9:30 p.m.", 1290},
      // A small "PM" blurred on a photo: its "M" read as another letter.
      {"2.00 Pu", 840},
      {"12:00 Pi", 720},
      {"3:00 PW", 900},
      {"9:00 au", std::nullopt},
      {"9:00 an", std::nullopt},
      {"9:00 pum", std::nullopt},
      {"23:59", 1439},
      {"24:00", 0},
      {"10:30h", 630},
      {"25:00", std::nullopt},
      {"9:75", std::nullopt},
      {"9", std::nullopt},
      {"101", std::nullopt},
      {"12.02.2027", std::nullopt},
      {"3/4", std::nullopt},
      {"9hello", std::nullopt},
      {"13 pm", std::nullopt},
      {"1000", std::nullopt},
      {"2027", std::nullopt},
  };
  for (const Case& item : cases) EXPECT_EQ(parseClockTime(item.text), item.minutes) << item.text;
}

TEST(ClockTimes, RangesWithEveryJoin) {
  struct Case {
    const char* text;
    int start;
    int end;
  };
  const Case cases[] = {
      {"09:00–10:30", 540, 630},
      {"9:00 - 10:30", 540, 630},
      {"9.00—10.30", 540, 630},
      {"9 to 11 am", 540, 660},
      {"14 bis 16h", 840, 960},
      {"de 9h à 11h", 540, 660},
      {"de 9h a 11h", 540, 660},
      {"9h al 11h", 540, 660},
      {"10:00 until 12:00", 600, 720},
      {"9-11h", 540, 660},
      {"das 9h até 11h", 540, 660},
      // A photo's colons lost, and its long dash read as two.
      {"1000 - 1100", 600, 660},
      {"09:00 - 1000", 540, 600},
      {"900 - 10h00", 540, 600},
      {"10h00 - 13800", 600, 780},
      {"13000 - 14h00", 780, 840},
      {"12:00 - 130 PM", 720, 810},
      {"12.00 Pi - 2.00 Pw", 720, 840},
      {"9h au 11h", 540, 660},
      {"13:00 -— 14:00", 780, 840},
      {"8:00 -- 9:30", 480, 570},
      {"9:00~10:30", 540, 630},
      {"10:00 - - | 12:00", 600, 720},
      // The colon of a twelve-hour time read as a comma or a dash, its "P" as an "F".
      {"11:00 AM - 1,00 PM", 660, 780},
      {"9:00 AM - 11-00 AM", 540, 660},
      {"9-10 am", 540, 600},
      {"2.00 FM - 5:00 PM", 840, 1020},
      {"10830 AM - 12:00 PM", 630, 720},
  };
  for (const Case& item : cases) {
    std::vector<FoundTime> found = findTimes(item.text);
    ASSERT_EQ(found.size(), 1u) << item.text;
    EXPECT_EQ(found[0].start, item.start) << item.text;
    EXPECT_EQ(found[0].end, item.end) << item.text;
  }
}

TEST(ClockTimes, PositionsLeaveTheRestOfTheLine) {
  std::string line = "Mon 09:00–10:30 Mathematics, Room 101";
  std::vector<FoundTime> found = findTimes(line);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(line.substr(0, found[0].position), "Mon ");
  EXPECT_EQ(line.substr(found[0].position + found[0].length), " Mathematics, Room 101");
  EXPECT_TRUE(findTimes("Room 101, 12.02.2027, Chapter 3-4").empty());
  // Four digits without a colon are a time only in a dashed range that runs forward.
  EXPECT_TRUE(findTimes("Room 1010, 2026 - 2027 to 1100, 1200 - 1100, 1000 bis 1100").empty());
  // Three only beside a time with its colon, "h" or am/pm: never rooms "Aula 120 - 130".
  EXPECT_TRUE(findTimes("Aula 120 - 130, 900 - 1000").empty());
  // Five only beside one too, and running forward: never codes "10800 - 10900".
  EXPECT_TRUE(findTimes("10800 - 10900, 13800").empty());
  std::vector<FoundTime> backwards = findTimes("14h00 - 13800");
  ASSERT_EQ(backwards.size(), 1u);
  EXPECT_EQ(backwards[0].end, std::nullopt);
  // A tilde between spaced times is a wiped ruling's trace, not a join.
  EXPECT_EQ(findTimes("08:00 ~ 09:00 ~ 10:00").size(), 3u);
  EXPECT_EQ(formatClockTime(545), "09:05");
}

// One reader of digits whose colon or "h" a photo lost serves every page: the lone
// digits, the ranges of a text that holds nothing but times, and the hours over a grid.
TEST(ClockTimes, DigitsThatLostTheirMark) {
  struct Case {
    const char* digits;
    std::optional<int> minutes;
  };
  const Case cases[] = {
      {"930", 570},
      {"1030", 630},
      {"0800", 480},
      {"8800", 480},
      {"10830", 630},
      {"14430", 870},
      {"13000", 780},
      {"2027", std::nullopt},
      {"2530", std::nullopt},
      {"10730", std::nullopt},
      {"1106", std::nullopt},
      {"99", std::nullopt},
      {"123456", std::nullopt},
      {"10h30", std::nullopt},
  };
  for (const Case& item : cases) EXPECT_EQ(timeOfDigits(item.digits), item.minutes) << item.digits;

  struct Range {
    const char* text;
    std::optional<int> start, end;  // in a text of times alone; none found in a running one
  };
  const Range ranges[] = {
      {"Mo 10830 - 12830", 630, 750},
      {"900 - 1100", 540, 660},
      {"09:00 ~ 10:00", 540, 600},
      {"2027 10830 - 12830", 630, 750},
  };
  for (const Range& item : ranges) {
    std::vector<FoundTime> found = findTimes(item.text, TimeText::TimesOnly);
    ASSERT_EQ(found.size(), 1u) << item.text;
    EXPECT_EQ(found[0].start, item.start) << item.text;
    EXPECT_EQ(found[0].end, item.end) << item.text;
    std::vector<FoundTime> running = findTimes(item.text);
    EXPECT_TRUE(running.empty() || !running[0].end) << item.text;
  }
  // Out of order, a spaced tilde joins nothing even there: the times stay two.
  EXPECT_EQ(findTimes("10:00 ~ 8:30", TimeText::TimesOnly).size(), 2u);
  EXPECT_TRUE(findTimes("12830 - 10830", TimeText::TimesOnly).empty());
}

// The letters and signs a photo's blur gives a time's digits and dash, read back only
// where the rest of the text makes it a time beyond doubt.
TEST(ClockTimes, APhotosMisreadTimesInTheShapeOfOne) {
  struct Case {
    const char* text;
    std::optional<int> start, end;  // none: no time found
  };
  const Case cases[] = {
      {"Bh00 - 9h30 Mathematik", 480, 570},
      {"1Sh00 - 17h00", 900, 1020},
      {"9ho0 - 10h00", 540, 600},
      {"t2h00 - 13h00", 720, 780},
      {"14,00 - 15.00", 840, 900},
      {"8:00 AM = 11:00 AM", 480, 660},
      {"10N00 - 13000. Anglais", 600, 780},
      // A card's line of times alone, both its "h"s read as digits.
      {"12400 \u2014 14600", 720, 840},
      {"11600 - 12400.", 660, 720},
      // Letters are digits only in a range running forward; "=" joins marked times only.
      {"Bh00 Raum 2", std::nullopt, std::nullopt},
      {"9h00 - Bh00", 540, std::nullopt},
      {"Shoo - Boo", std::nullopt, std::nullopt},
      {"8 = 9", std::nullopt, std::nullopt},
      {"12400 - 13600 Economia", std::nullopt, std::nullopt},
  };
  for (const Case& item : cases) {
    std::vector<FoundTime> found = findTimes(item.text);
    if (!item.start) {
      EXPECT_TRUE(found.empty()) << item.text;
      continue;
    }
    ASSERT_FALSE(found.empty()) << item.text;
    EXPECT_EQ(found[0].start, item.start) << item.text;
    EXPECT_EQ(found[0].end, item.end) << item.text;
  }
  // A label that is nothing but the time, "Bh00" over a grid's column, is that time.
  EXPECT_EQ(parseClockTime("Bh00"), 480);
  EXPECT_EQ(parseClockTime("1Sn00"), 900);
  EXPECT_EQ(parseClockTime("Shoo"), std::nullopt);
  EXPECT_EQ(timeOfDigits("13500"), 780);
}

TEST(WrittenDates, NumericAndWrittenForms) {
  struct Case {
    const char* text;
    int day;
    int month;
    std::optional<int> year;
  };
  const Case cases[] = {
      {"2027-02-12", 12, 2, 2027},
      {"12.02.2027", 12, 2, 2027},
      {"12/2/27", 12, 2, 2027},
      {"12.2.", 12, 2, std::nullopt},
      {"12/31/2027", 31, 12, 2027},
      {"12 February 2027", 12, 2, 2027},
      {"Feb 12, 2027", 12, 2, 2027},
      {"February 12th", 12, 2, std::nullopt},
      {"12. Februar 2027", 12, 2, 2027},
      {"12 de febrero de 2027", 12, 2, 2027},
      {"le 3 mars", 3, 3, std::nullopt},
      {"3 d'abril de 2027", 3, 4, 2027},
      {"21 giugno 2027", 21, 6, 2027},
      {"5 de março", 5, 3, std::nullopt},
      {"Mon, 1 March 2027", 1, 3, 2027},
      {"14 août", 14, 8, std::nullopt},
      {"1 de setembre", 1, 9, std::nullopt},
  };
  for (const Case& item : cases) {
    std::vector<FoundDate> found = findDates(item.text);
    ASSERT_EQ(found.size(), 1u) << item.text;
    EXPECT_EQ(found[0].day, item.day) << item.text;
    EXPECT_EQ(found[0].month, item.month) << item.text;
    EXPECT_EQ(found[0].year, item.year) << item.text;
  }
}

TEST(WrittenDates, RangesAndNonDates) {
  std::vector<FoundDate> range = findDates("12–14 March 2027");
  ASSERT_EQ(range.size(), 1u);
  EXPECT_EQ(range[0].endDay, 14);
  EXPECT_EQ(range[0].endMonth, 3);
  EXPECT_EQ(range[0].year, 2027);
  for (const char* text : {"9.30", "9-11", "31.02.2027", "Room 12", "May be", "99/99/2027", "10:30"}) {
    EXPECT_TRUE(findDates(text).empty()) << text;
  }
  std::string line = "MATH101 12.02.2027 Linear Algebra";
  std::vector<FoundDate> found = findDates(line);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(line.substr(found[0].position, found[0].length), "12.02.2027");
}

TEST(WrittenDates, ADayAndMonthWhoseMarkAPhotoLost) {
  struct Case {
    const char* text;
    std::optional<std::pair<int, int>> dayAndMonth;
  };
  const Case cases[] = {
      {"1007", std::pair{10, 7}},
      {"12007 12.00 - 14.00", std::pair{12, 7}},  // the mark read as a 0
      {" 0302", std::pair{3, 2}},
      {"2907", std::pair{29, 7}},
      // Years, times and numbers that make no day, and what is no number.
      {"2026", std::nullopt},
      {"1230", std::nullopt},
      {"0930", std::nullopt},
      {"3102", std::nullopt},
      {"12107", std::nullopt},
      {"123", std::nullopt},
      {"10.07", std::nullopt},
      {"HS 1007", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& item : cases) {
    std::optional<FoundDate> date = dateWithoutItsMark(item.text);
    ASSERT_EQ(date.has_value(), item.dayAndMonth.has_value()) << item.text;
    if (!date) continue;
    EXPECT_EQ(std::pair(date->day, date->month), *item.dayAndMonth) << item.text;
    EXPECT_EQ(date->year, std::nullopt) << item.text;
  }
}

TEST(CourseCodes, CodesStandAsWords) {
  struct Case {
    const char* text;
    std::optional<std::string> code;
  };
  const Case cases[] = {
      {"MATH101 Linear Algebra", "MATH101"},
      {"exam CS-201 today", "CS-201"},
      {"INF 1234", "INF 1234"},
      {"MAT1001A", "MAT1001A"},
      {"Room 101", std::nullopt},
      {"A1", std::nullopt},
      {"XMATH101Y2", std::nullopt},
      {"Mathematics", std::nullopt},
      {"STA3S5 Statistica", "STA355"},
      {"FIS2O8 Física", "FIS208"},
      {"ANA22S", "ANA225"},
      {"CHIl52", "CHI152"},
      {"BIO1284", "BIO1284"},
      {"MAT100S", "MAT100S"},
      {"Sala 3S", std::nullopt},
  };
  for (const Case& item : cases) {
    std::optional<FoundCode> found = findCourseCode(item.text);
    EXPECT_EQ(found ? std::optional(found->code) : std::nullopt, item.code) << item.text;
  }
  EXPECT_EQ(mendedCourseCode("ANA22S"), "ANA225");
  EXPECT_EQ(mendedCourseCode("ANA22S Analisi"), "ANA22S Analisi") << "more than a code stays as it stands";
}

TEST(CourseCodes, ACodeIsReadAgainInTheShapeOfItsCalendar) {
  EXPECT_EQ(codeShapeOf("MAT201"), (CodeShape{3, 3}));
  EXPECT_EQ(codeShapeOf("INFO1234"), (CodeShape{4, 4}));
  for (const char* shapeless : {"CS-201", "MAT1001A", "Mat201", "M201", "MAT2", ""}) {
    EXPECT_EQ(codeShapeOf(shapeless), std::nullopt) << shapeless;
  }
  struct Case {
    const char* read;
    std::optional<std::string> code;
  };
  const Case cases[] = {
      {"B10102", "BIO102"},     {"810187", "BIO187"},       {"STAI41", "STA141"},    {"Eco17s", "ECO175"},
      {"PROZ33", "PRO233"},     {"\u2018MIC426", "MIC426"}, {"$0C382", "SOC382"},    {"DRE 206 :", "DRE206"},
      {"8/0360", "BIO360"},     {"CEL4SS", "CEL455"},       {"Quiiss", "QUI155"},    {"GEO0463", "GEO463"},
      {"Fisica", std::nullopt}, {"Física", std::nullopt},   {"CS201", std::nullopt}, {"MATH01", std::nullopt},
      {"221", std::nullopt},    {"GEO2463", std::nullopt},
  };
  for (const Case& item : cases) EXPECT_EQ(codeOfShape(item.read, {3, 3}), item.code) << item.read;
}

TEST(CourseCodes, ALetterAPhotoMisreadInACodeIsTheOneItsSubjectNames) {
  struct Case {
    const char* code;
    const char* subject;
    std::optional<std::string> mended;
  };
  const Case cases[] = {
      {"BLO445", "Biologia", "BIO445"},
      {"GFO136", "Geograf\u00eda", "GEO136"},
      {"ELF266", "Elektrotechnik", "ELE266"},
      {"HLS383", "Hist\u00f3ria", "HIS383"},
      {"CHL405", "Chimica", "CHI405"},
      {"HiS433", "Hist\u00f3ria", "HIS433"},
      {"FILI75", "Filosofia", "FIL175"},
      // Letters the subject's as read, or more than one look-alike, or other letters off,
      // stay; as do codes of another shape and subjects too short to tell.
      {"BIO445", "Biologia", std::nullopt},
      {"BI0160", "Biologia", std::nullopt},
      {"QU1283", "Qu\u00edmica", std::nullopt},
      {"INF373", "Analysis", std::nullopt},
      {"DMR492", "Diritto", std::nullopt},
      {"BLD445", "Biologia", std::nullopt},
      {"MAT201", "Linear Algebra", std::nullopt},
      {"CS-201", "Cs", std::nullopt},
      {"BLO445", "Bi", std::nullopt},
      {"BLO445", "", std::nullopt},
      {"", "Biologia", std::nullopt},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(codeOfSubject(item.code, item.subject), item.mended) << item.code << " of " << item.subject;
  }
}

TEST(CourseCodes, TheCalendarsShapeIsTheOneItsCodesWerePrintedIn) {
  struct Case {
    std::vector<std::string> codes;
    std::optional<CodeShape> shape;
  };
  const Case cases[] = {
      // Codes whose number's first digit a photo read as a letter are no shape of their own.
      {{"MECI85", "STAI41", "ELE266", "BET292", "INF148"}, CodeShape{3, 3}},
      {{"ECO173", "MATI33", "DREI72", "FIL215", ""}, CodeShape{3, 3}},
      {{"MAT201", "STA141", "CS-201"}, CodeShape{3, 3}},
      // Letters that look like digits are a code's own where no other shape has as many codes.
      {{"BIO102", "ECO175", "GEO300"}, CodeShape{3, 3}},
      {{"INFO12", "INFO34", "MAT201"}, CodeShape{4, 2}},
      {{"INFO1234", "INFO2345", "MAT201", "BIO102"}, std::nullopt},
      {{"MAT201"}, std::nullopt},
  };
  for (const Case& item : cases) EXPECT_EQ(commonCodeShape(item.codes), item.shape) << item.codes.front();
}

TEST(ClassWords, TypesRoomsAndExamKinds) {
  for (const char* type : {"Lecture", "Lab", "Übung", "TD", "Clase práctica", "Lezione", "Seminari"}) {
    EXPECT_TRUE(isClassType(type)) << type;
  }
  for (const char* room : {"Room 101", "Raum 2.14", "Aula 3", "Salle B12", "HS 1", "A-204", "Hörsaal 3"}) {
    EXPECT_TRUE(looksLikeRoom(room)) << room;
  }
  for (const char* exam : {"Written exam", "Klausur", "Partiel", "Examen final", "Oral exam"}) {
    EXPECT_TRUE(isExamType(exam)) << exam;
  }
  EXPECT_FALSE(isClassType("Mathematics"));
  EXPECT_FALSE(looksLikeRoom("Mathematics"));
  EXPECT_FALSE(looksLikeRoom("Linear Algebra II"));
  EXPECT_FALSE(isExamType("Linear Algebra exam"));
}

TEST(ClassWords, AKindAPhotoMisreadIsTheKindItIsNearest) {
  struct Case {
    const char* read;
    std::optional<std::string> kind;
  };
  const Case cases[] = {
      {"Tutorkum", "Tutorium"},
      {"Pritica", "Pratica"},
      {"Prética", "Prática"},
      {"Teórico", "Teórica"},
      {"Serninério", "Seminário"},
      {"Serrunari", "Seminari"},
      {"Tutorlum", "Tutorium"},
      {"sercitarione", "Esercitazione"},
      // A short kind whose marked first letter a photo read bare, as another letter.
      {"Obung", "Übung"},
      {"Dbung", "Übung"},
      // Two kinds as near, a kind read right, and words near none.
      {"Priitica", std::nullopt},
      {"Seminarl", std::nullopt},
      {"Tutorial", std::nullopt},
      {"Statistica", std::nullopt},
      {"Economia", std::nullopt},
      {"Prac", std::nullopt},
      {"Tours", std::nullopt},
      {"Obst", std::nullopt},
      {"Oberung", std::nullopt},
      {"Clase prática", std::nullopt},
  };
  for (const Case& item : cases) EXPECT_EQ(nearestClassType(item.read), item.kind) << item.read;
}

TEST(ClassWords, AnExamKindIsReadAsPrinted) {
  struct Case {
    const char* read;
    const char* printed;
  };
  const Case cases[] = {
      // Accents lost, a letter or two misread, a speck's dot, in the read's case.
      {"Prufung", "Prüfung"},
      {"Mundlch", "Mündlich"},
      {"Prüfung.", "Prüfung"},
      {"Frequencia", "Frequência"},
      {"Sciitto", "Scritto"},
      {"KLAUSVR", "KLAUSUR"},
      {"Wrltten exam", "Written exam"},
      {"Ecrit", "Écrit"},
      {"Fcrit", "Écrit"},
      {"Orel exam", "Oral exam"},
      {"Escriu", "Escrit"},
      // Read right, too short to mend, and words that are no exam's kind.
      {"Written exam", "Written exam"},
      {"Esame", "Esame"},
      {"fume", "fume"},
      {"Ezame", "Ezame"},
      {"Mechanik", "Mechanik"},
      {"Physik Klausur", "Physik Klausur"},
  };
  for (const Case& item : cases) EXPECT_EQ(examTypeAsPrinted(item.read), item.printed) << item.read;
}

TEST(ClassWords, AKindIsSpeltAsItsLanguageSpellsIt) {
  struct Case {
    const char* read;
    const char* languages;
    const char* spelt;
  };
  const Case cases[] = {
      {"Teoria", "spa+eng", "Teoría"},
      {"Teoria", "cat", "Teoria"},
      {"Teoria", "ita", "Teoria"},
      {"Pratica", "por", "Prática"},
      {"Pratica", "ita", "Pratica"},
      {"Seminario", "por", "Seminário"},
      {"Seminario", "spa", "Seminario"},
      {"Übung", "deu+eng", "Übung"},
      {"Lecture", "eng", "Lecture"},
      {"Biologia", "por", "Biologia"},
      {"Clase practica", "spa", "Clase practica"},
  };
  for (const Case& item : cases)
    EXPECT_EQ(classTypeAsSpelt(item.read, item.languages), item.spelt) << item.read << " " << item.languages;
}

TEST(ClassWords, WhatAPhotosSpecksReadAsNamesNoSubject) {
  for (const char* subject : {"Art", "Química", "Ωμέγα", "Linear Algebra II", "Übung 3"}) {
    EXPECT_TRUE(canBeSubject(subject)) << subject;
  }
  for (const char* scrap : {"", "j", "—", "sy", "> eG Wu", "12:00", "B12", "é è"}) {
    EXPECT_FALSE(canBeSubject(scrap)) << scrap;
  }
}

TEST(ClassWords, TheMarksAPhotoLeftAroundAPartGo) {
  struct Case {
    const char* read;
    const char* part;
  };
  const Case cases[] = {
      {"Seminar:", "Seminar"},
      {"Algorithmen /", "Algorithmen"},
      {"\u2018Sociology", "Sociology"},
      {"\u201aAnalysis", "Analysis"},
      {"Analysis\u201a", "Analysis"},
      {". Derecho", "Derecho"},
      {"\u00b7Sala 4", "Sala 4"},
      // The marks a subject's own name holds stay.
      {"C++", "C++"},
      {"(Lab)", "(Lab)"},
      {"C#", "C#"},
      {"Analysis", "Analysis"},
  };
  for (const Case& item : cases) EXPECT_EQ(withoutScraps(item.read), item.part) << item.read;
}

TEST(ClassWords, WhatAPhotoLeftAfterARoomGoes) {
  struct Case {
    const char* read;
    const char* room;
  };
  const Case cases[] = {
      {"Amphi A \u00e0", "Amphi A"},
      {"Salle C4 \u00ff", "Salle C4"},
      {"Aula 3 \u2014", "Aula 3"},
      {"HS 12 :", "HS 12"},
      {"Amphi A \u00c0 |", "Amphi A"},
      // A room's own letters beyond ASCII stay, and a room read as one alone.
      {"H\u00f6rsaal 3", "H\u00f6rsaal 3"},
      {"Geb\u00e4ude A", "Geb\u00e4ude A"},
      {"\u00c9", "\u00c9"},
      {"Aula Magna", "Aula Magna"},
      {"Sala 3.1", "Sala 3.1"},
  };
  for (const Case& item : cases) EXPECT_EQ(mendedRoom(item.read), item.room) << item.read;
}

TEST(ClassWords, ARoomWordAPhotoReadWithAnAccentIsMended) {
  struct Case {
    const char* read;
    const char* room;
  };
  const Case cases[] = {
      {"Sat\u00e3 101", "Sala 101"},
      {"Sat\u00e3 3.1", "Sala 3.1"},
      {"Avi\u00e0 1.2", "Aula 1.2"},
      // A room word's own accent stays, as does a subject's word before a number.
      {"H\u00f6rsaal 3", "H\u00f6rsaal 3"},
      {"Qu\u00edmica 2", "Qu\u00edmica 2"},
      {"F\u00edsica 101", "F\u00edsica 101"},
      {"Sat\u00e3", "Sat\u00e3"},
  };
  for (const Case& item : cases) EXPECT_EQ(mendedRoom(item.read), item.room) << item.read;
}

TEST(ClassWords, ARoomAPhotoRanIntoTheSubjectIsTheOneThePageWrites) {
  struct Case {
    const char* subject;
    std::vector<std::string> rooms;
    std::optional<RoomInSubject> found;
  };
  const Case cases[] = {
      {"Philosophy Holl B", {"Hall B", "Room 101"}, RoomInSubject{"Philosophy", "Hall B", ""}},
      {"Microeconomics HalB", {"Room 2.14", "Hall B"}, RoomInSubject{"Microeconomics", "Hall B", ""}},
      {"Chimie Amphu A TD", {"Amphi A", "Salle C4"}, RoomInSubject{"Chimie", "Amphi A", "TD"}},
      {"Storia Laboratono Aula Magna", {"Aula Magna", "Aula 2"}, RoomInSubject{"Storia", "Aula Magna", ""}},
      {"Droit civil Sale C4", {"Salle C4"}, RoomInSubject{"Droit civil", "Salle C4", ""}},
      // A room of a word and a capital the page writes nowhere else.
      {"Thermodynamics Holl B", {"Room 101"}, RoomInSubject{"Thermodynamics", "Hall B", ""}},
      {"Chimie Amphu A TD", {}, RoomInSubject{"Chimie", "Amphi A", "TD"}},
      {"Physique Amphi A", {}, RoomInSubject{"Physique", "Amphi A", ""}},
      // A subject's own last word stays, near a room or not: the code's end must be read.
      {"Physics Lab", {"Lab 4"}, std::nullopt},
      {"Cell Biology", {"Hall B", "Room 101"}, std::nullopt},
      {"Analysis II", {"HS 1", "HS 12"}, std::nullopt},
      {"Linear Algebra", {"Hall A"}, std::nullopt},
      {"Hall B", {"Hall B"}, std::nullopt},
      {"Vitamin A", {}, std::nullopt},
      {"Physics Lab A", {}, std::nullopt},
      {"Philosophy Horn B", {}, std::nullopt},
      {"Philosophy Holl 8", {"B"}, std::nullopt},
      {"Holl B", {}, std::nullopt},
      {"Philosophy", {"Hall B"}, std::nullopt},
      {"", {"Hall B"}, std::nullopt},
  };
  for (const Case& item : cases) EXPECT_EQ(roomInSubject(item.subject, item.rooms), item.found) << item.subject;
}

TEST(ClassWords, ARoomAPhotoMisreadIsTheOneThePageWrites) {
  struct Case {
    std::vector<std::string> read;
    std::vector<std::string> written;
  };
  const Case cases[] = {
      // A dot lost, where the page reads the room with it as often at least.
      {{"Raum 2.14", "Raum 214", "Raum 0.12"}, {"Raum 2.14", "Raum 2.14", "Raum 0.12"}},
      {{"Raum 0.12", "Raum 012", "Raum 3.05", "Raum 305"}, {"Raum 0.12", "Raum 0.12", "Raum 3.05", "Raum 3.05"}},
      // A code's letter read as a digit.
      {{"Sala B7", "Sala 87", "Sala 12"}, {"Sala B7", "Sala B7", "Sala 12"}},
      {{"Hall B", "Hall 8", "Hall B"}, {"Hall B", "Hall B", "Hall B"}},
      {{"Aula B2", "Aula 62", "Aula 82"}, {"Aula B2", "Aula B2", "Aula B2"}},
      // A code's capital read twice, as itself and as its digit.
      {{"Sala B7", "Sala B87", "Sala 101"}, {"Sala B7", "Sala B7", "Sala 101"}},
      {{"Sala B87", "Sala B87", "Sala B7"}, {"Sala B87", "Sala B87", "Sala B7"}},
      {{"Aula B1", "Aula B12", "Aula 3"}, {"Aula B1", "Aula B12", "Aula 3"}},
      {{"Amphi A", "Amphi A4"}, {"Amphi A", "Amphi A4"}},
      // Rooms of their own stay: another number, another word, or the page reading the
      // room as it stands more often than the one it could be.
      {{"Room 2.14", "Room 305", "Room 101"}, {"Room 2.14", "Room 305", "Room 101"}},
      {{"Aula 12", "Aula 12", "Aula 1.2"}, {"Aula 12", "Aula 12", "Aula 1.2"}},
      {{"Aula 1.2", "Aula 12", "Aula 1.2"}, {"Aula 1.2", "Aula 12", "Aula 1.2"}},
      {{"Aula 1.5", "Aula 15", "Sala 3.1", "Sala 31"}, {"Aula 1.5", "Aula 15", "Sala 3.1", "Sala 31"}},
      {{"Sala 87", "Sala 87", "Sala B7"}, {"Sala 87", "Sala 87", "Sala B7"}},
      {{"Aula 12", "Aula B2", "Aula 21"}, {"Aula 12", "Aula B2", "Aula 21"}},
      {{"Sala 214", "Raum 2.14"}, {"Sala 214", "Raum 2.14"}},
      {{"Amphi A", "Amphi 4", "HS 1", "HS 12"}, {"Amphi A", "Amphi 4", "HS 1", "HS 12"}},
      {{"", "Raum 2.14", ""}, {"", "Raum 2.14", ""}},
      // A dot lost where the page writes its other rooms of the word with one there.
      {{"Raum 2.14", "Raum 305", "Raum 0.12"}, {"Raum 2.14", "Raum 3.05", "Raum 0.12"}},
      {{"Raum 2.14", "Raum 214", "Raum 214", "Raum 0.12", "Raum 0.12"},
       {"Raum 2.14", "Raum 2.14", "Raum 2.14", "Raum 0.12", "Raum 0.12"}},
      {{"Sala 1.4", "Sala 31", "Sala 2.2", "Aula 12"}, {"Sala 1.4", "Sala 3.1", "Sala 2.2", "Aula 12"}},
      // A page that writes its rooms both ways, or one with a dot, keeps those without.
      {{"Room 2.14", "Room 305", "Room 1.07", "Room 101"}, {"Room 2.14", "Room 305", "Room 1.07", "Room 101"}},
      {{"Room 2.14", "Room 305", "Room 2.14", "Room 2.14"}, {"Room 2.14", "Room 305", "Room 2.14", "Room 2.14"}},
      {{"Raum 2.14", "Raum 305", "Raum 0.12", "Raum 12"}, {"Raum 2.14", "Raum 305", "Raum 0.12", "Raum 12"}},
      {{"Raum 2.14", "Raum 305", "Raum 3.5"}, {"Raum 2.14", "Raum 305", "Raum 3.5"}},
      {{"Raum 2.14", "Raum 305", "Raum 305", "Raum 0.12"}, {"Raum 2.14", "Raum 305", "Raum 305", "Raum 0.12"}},
      {{"Raum 2.14", "HS 305", "Raum 0.12"}, {"Raum 2.14", "HS 305", "Raum 0.12"}},
      {{"Raum 2.14", "Raum 3050", "Raum 0.12"}, {"Raum 2.14", "Raum 3050", "Raum 0.12"}},
      // A capital read as an 8 where the page writes the word's rooms with one first.
      {{"Salle 812", "Salle A105", "Salle C4", "Amphi 3"}, {"Salle B12", "Salle A105", "Salle C4", "Amphi 3"}},
      {{"Salle 812", "Salle 02", "Salle A105", "Salle C4"}, {"Salle B12", "Salle 02", "Salle A105", "Salle C4"}},
      {{"Salle 812", "Salle A105", "Salle 204", "Salle C4"}, {"Salle 812", "Salle A105", "Salle 204", "Salle C4"}},
      {{"Salle 812", "Salle 812", "Salle A105", "Salle C4"}, {"Salle 812", "Salle 812", "Salle A105", "Salle C4"}},
      {{"Salle 812", "Salle A105", "Amphi A", "Amphi B"}, {"Salle 812", "Salle A105", "Amphi A", "Amphi B"}},
      {{"Aula 85", "Aula 3", "Aula A1", "Aula C2"}, {"Aula 85", "Aula 3", "Aula A1", "Aula C2"}},
      // A room word a photo read a letter short, "Sale", that the word's mend took for
      // another, where the page reads more classes in rooms of its own word.
      {{"Salle B12", "Sala O2", "Salle C4"}, {"Salle B12", "Salle O2", "Salle C4"}},
      {{"Salle A105", "Sala A105", "Salle A105", "Salle B12", "Sala C4"},
       {"Salle A105", "Salle A105", "Salle A105", "Salle B12", "Salle C4"}},
      {{"Salle A105", "Sala A105", "Salle A105", "Sala C4"}, {"Salle A105", "Sala A105", "Salle A105", "Sala C4"}},
      {{"Sala 4", "Salle B12", "Sala 12"}, {"Sala 4", "Salle B12", "Sala 12"}},
      {{"Salle B12", "Sala 4"}, {"Salle B12", "Sala 4"}},
      {{"Sala 4", "Aula 12", "Aula 3"}, {"Sala 4", "Aula 12", "Aula 3"}},
  };
  for (const Case& item : cases) EXPECT_EQ(roomsAsThePageWritesThem(item.read), item.written) << item.read[1];
}

TEST(ClassWords, TheLettersAPhotoMadeOfARoomsDigitsAreTheDigits) {
  struct Case {
    const char* read;
    const char* room;
  };
  const Case cases[] = {
      {"Salle A10S", "Salle A105"},
      {"Salle A1O5", "Salle A105"},
      {"Sala 2O4", "Sala 204"},
      {"Raum 3.O5", "Raum 3.05"},
      {"Raum O.12", "Raum 0.12"},
      {"Raum 2.l4", "Raum 2.14"},
      {"Aula 1D1", "Aula 101"},
      {"Sala BT", "Sala B7"},
      {"HS\u0131", "HS 1"},
      // A long room word a photo read three letters off.
      {"Antreatro 2", "Anfiteatro 2"},
      {"Anfrentro 2", "Anfiteatro 2"},
      {"Analysis 2", "Analysis 2"},
      {"Anatomia 2", "Anatomia 2"},
      // A code's one capital a photo gave an accent, after the room's word.
      {"Amphi \u00c0", "Amphi A"},
      {"Amphi \u00c0 |", "Amphi A"},
      // Letters a room's code has: before its number, after a number alone, beside one
      // digit, or a room's word.
      {"Salle B12", "Salle B12"},
      {"Aula B5", "Aula B5"},
      {"Room A12", "Room A12"},
      {"Salle D2", "Salle D2"},
      {"Salle C4", "Salle C4"},
      {"Room 12B", "Room 12B"},
      {"Room 12S", "Room 12S"},
      {"Aula 1S", "Aula 1S"},
      {"HS 12", "HS 12"},
      {"Hall B", "Hall B"},
      {"Amphi A", "Amphi A"},
      {"Amphi A \u00c0", "Amphi A"},
      {"Aula Magna", "Aula Magna"},
      {"Salle A105", "Salle A105"},
      {"\u00c9", "\u00c9"},
  };
  for (const Case& item : cases) EXPECT_EQ(mendedRoom(item.read), item.room) << item.read;
}

TEST(ClassWords, TheMarkATypesDotLeftBeforeARoomIsNoPartOfIt) {
  EXPECT_EQ(roomWithin("Tutorium \u00abHS 1"), (RoomWithin{"Tutorium", "\u00abHS 1", ""}));
  EXPECT_EQ(roomWithin("Pr\u00e1tica \u00b7Sala 204"), (RoomWithin{"Pr\u00e1tica", "\u00b7Sala 204", ""}));
  EXPECT_EQ(mendedRoom("\u00abHS 1"), "HS 1");
  EXPECT_TRUE(completesRoom("Praktikum \u00abHS", "1"));
  // A code of one capital completes a long room word read right, and nothing else.
  EXPECT_TRUE(completesRoom("Cours - Amphi", "A"));
  EXPECT_TRUE(completesRoom("Hall", "B"));
  EXPECT_FALSE(completesRoom("Cours - HS", "A"));
  EXPECT_FALSE(completesRoom("Cours - Amphu", "A"));
  EXPECT_FALSE(completesRoom("Vitamin", "A"));
  EXPECT_FALSE(completesRoom("Amphi", "a"));
  // The dot before the type read as a dash; a dash within the room's code stays.
  EXPECT_EQ(roomWithin("HS 1-Ubung"), (RoomWithin{"", "HS 1", "Ubung"}));
  EXPECT_EQ(roomWithin("Informatik Raum 2.14-Seminar"), (RoomWithin{"Informatik", "Raum 2.14", "Seminar"}));
  EXPECT_EQ(roomWithin("Raum A-204"), (RoomWithin{"", "Raum A-204", ""}));
  EXPECT_EQ(roomWithin("Sala 2-3"), (RoomWithin{"", "Sala 2-3", ""}));
  EXPECT_EQ(roomWithin("Aula 12-Magna"), (RoomWithin{"", "Aula 12-Magna", ""}));
  // A quoted word before a number is no room for its marks.
  EXPECT_EQ(roomWithin("\u00abAnalysis\u00bb 2"), (RoomWithin{"", "", "\u00abAnalysis\u00bb 2"}));
}

TEST(SpellingDictionaries, AWordAPhotoMisreadByALetterIsTheOneItsLanguageSpells) {
  struct Case {
    const char* read;
    const char* languages;
    std::optional<std::string> spelt;
  };
  const Case cases[] = {
      // A letter read as another of its shape.
      {"Anatysis", "deu+eng", "Analysis"},
      {"Phitosophy", "eng", "Philosophy"},
      {"Marteting", "eng", "Marketing"},
      {"Cremistry", "eng", "Chemistry"},
      {"Stetistics", "eng", "Statistics"},
      {"Soctologie", "fra+eng", "Sociologie"},
      {"Betriebswirtschoft", "deu+eng", "Betriebswirtschaft"},
      {"Mechan\u0131k", "deu+eng", "Mechanik"},
      {"\u00c1lgebro", "spa+eng", "\u00c1lgebra"},
      {"Estod\u00edstica", "spa+eng", "Estad\u00edstica"},
      {"Contabilidode", "por+eng", "Contabilidade"},
      {"Biotogia", "cat+eng", "Biologia"},
      // The last letter lost.
      {"Hist\u00f3ri", "por+eng", "Hist\u00f3ria"},
      {"Econom\u00ed", "spa+eng", "Econom\u00eda"},
      // Italian for sociologists, a form of a word there, no word of its own.
      {"Sociologi", "fra+eng", "Sociologie"},
      // Words spelt right stay, in the page's language, in English beside it or in
      // another of the schools' languages.
      {"Biolog\u00eda", "spa+eng", std::nullopt},
      {"Biolog\u00eda", "ita+eng", std::nullopt},
      {"Biologia", "deu+eng", std::nullopt},

      {"Marketing", "por+eng", std::nullopt},
      {"Informatik", "deu+eng", std::nullopt},
      {"Mat\u00e8matiques", "cat+eng", std::nullopt},
      // A word as near to two words, or to none, stays as read.
      {"Dota", "eng", std::nullopt},
      {"Hist\u00e9ria", "por+eng", std::nullopt},
      {"Soctotogy", "eng", std::nullopt},
      {"Xqzvut", "fra+eng", std::nullopt},
      // A language without a dictionary mends nothing.
      {"Anatysis", "kor", std::nullopt},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(lookAlikeSpelling(item.read, item.languages), item.spelt) << item.read << " in " << item.languages;
  }
}

TEST(ClassWords, ASubjectAPhotoMisreadByALetterIsSpeltAsItsLanguageSpellsIt) {
  struct Case {
    const char* read;
    const char* languages;
    const char* subject;
  };
  const Case cases[] = {
      {"Organic Cremistry", "eng", "Organic Chemistry"},
      {"Thermodynemics", "eng", "Thermodynamics"},
      {"Estod\u00edstica", "spa+eng", "Estad\u00edstica"},
      {"Droit civil", "fra+eng", "Droit civil"},
      // Codes, numbers and short words stay, as a word as near to two does.
      {"INFE Anatysis", "deu+eng", "INFE Analysis"},
      {"Analysis II", "deu+eng", "Analysis II"},
      {"Physique Ce 105", "fra+eng", "Physique Ce 105"},
      {"Dota Structures", "eng", "Dota Structures"},
      {"Cul", "fra+eng", "Cul"},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(spelledSubject(item.read, item.languages), item.subject) << item.read << " in " << item.languages;
  }
}

// Letters as the engine places them: each 12 px wide and 20 px high, `gaps` the
// pixels before each letter after the first.
std::vector<Word> lettersOf(const std::vector<std::string>& letters, const std::vector<int>& gaps) {
  std::vector<Word> placed;
  int x = 0;
  for (std::size_t at = 0; at < letters.size(); ++at) {
    if (at > 0) x += 12 + gaps[at - 1];
    placed.push_back({letters[at], {x, 0, 12, 20}});
  }
  return placed;
}

TEST(SpacedText, ASpaceTheEngineDroppedBetweenLettersAndDigits) {
  struct Case {
    std::vector<std::string> letters;
    std::vector<int> gaps;
    const char* text;
  };
  const Case cases[] = {
      {{"H", "S", "1", "2"}, {2, 9, 2}, "HS 12"},          // a room, its space read too narrow
      {{"H", "S", "1", "2"}, {2, 3, 2}, "HS12"},           // set close: one word
      {{"M", "A", "T", "2", "0"}, {2, 2, 4, 2}, "MAT20"},  // a course code
      {{"1", "2", "A"}, {2, 12}, "12A"},                   // digits then a letter: never split
      {{"R", "o", "o", "m"}, {2, 12, 2}, "Room"},          // a wide gap within a word of letters
      {{"Ü", "1"}, {10}, "Ü 1"},                           // a letter beyond ASCII
  };
  for (const Case& item : cases) {
    EXPECT_EQ(spacedText(lettersOf(item.letters, item.gaps)), item.text) << item.text;
  }
  EXPECT_EQ(spacedText({}), "");
}

}  // namespace
}  // namespace quorvel::server::reader
