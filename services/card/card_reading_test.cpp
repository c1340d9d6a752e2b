/*
 * Checks the rules that turn recognised text and barcodes into a name and a number, from the
 * smallest helper up to whole pictures. The early tests hand strings straight to the rules through
 * tables of input and expected result, and print the input when a row fails. The last two draw
 * cards and run readDetails to its end with runTask, so they also depend on text and barcode
 * recognition coping with the drawn pictures.
 */
#include <gtest/gtest.h>

#include "platform/qr/qr_code.h"
#include "platform/runtime/testing/run_task.h"
#include "services/card/card_scanner.h"
#include "services/card/testing/card_photos.h"

namespace quorvel {
namespace {

using namespace CardScanner;
using Lines = std::vector<std::string>;

TEST(CardReadingTest, DigitRunsAndTheLongestOfFourToTwelve) {
  // The last character is an Arabic-Indic three, two bytes in UTF-8. It belongs to the run, so
  // digits are recognised by character and not by byte.
  EXPECT_EQ(digitRuns("a12 345-6789٣"), (Lines{"12", "345", "6789٣"}));
  struct Case {
    std::string text;
    std::optional<std::string> run;
  };
  // A run outside four to twelve digits is passed over whole, never cut to fit. Runs are not
  // joined across spaces: "12 34 567" holds seven digits, but its longest run has three. Of two
  // equally long runs the first wins.
  const Case cases[] = {
      {"123 45678 9", "45678"},
      {"1234567890123", std::nullopt},  // 13 digits
      {"ID 12345678 / 87654321", "12345678"},
      {"12 34 567", std::nullopt},
      {"x123456789012y", "123456789012"},
  };
  for (const Case& test : cases) EXPECT_EQ(longestDigitRun(test.text), test.run) << test.text;
}

TEST(CardReadingTest, TheNumberComesFromKeywordLinesThenFromALineOfDigits) {
  struct Case {
    Lines lines;
    std::optional<std::string> number;
  };
  // Keywords match anywhere in a line, whatever the case, but accents count. A keyword line
  // without a usable run hands over to the line after it. Without a keyword the whole line must be
  // digits, and the limit is tighter than in longestDigitRun, which would take the 11 digits
  // refused here. Leading zeros survive because the number stays text.
  const Case cases[] = {
      {{"Número de estudiante", "1234 5678"}, "1234"},
      {{"Colonia 44556677"}, "44556677"},               // "nia" inside a word
      {{"Sinfonía 44556677", "tel. 9"}, std::nullopt},  // the i carries an accent
      {{"Ana", "  20231234  "}, "20231234"},
      {{"12345678901"}, std::nullopt},  // 11 digits
      {{"2023123A"}, std::nullopt},
      {{"DNI", "no digits here", "99887766"}, "99887766"},  // the keyword line gives nothing, the rule goes on
      {{"Student ID"}, std::nullopt},                       // the last line: the next one is empty
      {{"MATRÍCULA 24-004217"}, "004217"},
  };
  for (const Case& test : cases) EXPECT_EQ(numberFromLines(test.lines), test.number) << test.lines.front();
}

TEST(CardReadingTest, LinearBarcodesComeBeforeMatrixOnesThenTheLines) {
  const std::vector<std::vector<std::string>> lines = {{"Nº 55556666"}};
  // The QR code is listed first and still loses: the kind of barcode decides before the order in
  // the list.
  EXPECT_EQ(numberFrom({{"ID:00012345678", BarcodeSymbology::qr}, {"12345678901", BarcodeSymbology::code128}}, lines),
            "12345678901");
  // Thirteen digits are no usable run, so the linear code yields nothing and the matrix code gets
  // its turn.
  EXPECT_EQ(
      numberFrom({{"1234567890123", BarcodeSymbology::ean13}, {"ref 87654321", BarcodeSymbology::dataMatrix}}, lines),
      "87654321");
  EXPECT_EQ(numberFrom({{"no digits", BarcodeSymbology::code39}}, lines), "55556666");
  EXPECT_EQ(numberFrom({}, {}), "");
}

TEST(CardReadingTest, NameLikeLines) {
  struct Case {
    std::string line;
    bool nameLike;
  };
  // Length counts characters with the space, so "Ab Cde" just passes at 6. Stop words match
  // whatever their case, and accented letters are letters like the others.
  const Case cases[] = {
      {"Ab Cde", true},
      {"Ab Cd", false},  // 6 characters and 5
      {"Jean-Luc O'Neil", true},
      {"J. Smith", false},  // a full stop
      {"Ana Maria 2", false},
      {"Maria", false},                       // a digit; one word
      {"Ana B Silva", false},                 // a one-letter word
      {"Universidad Carlos Tercero", false},  // a stop word
      {"A B C D E F", false},
      {"Ana Bea Cai Dia Eva Fe", false},  // six words
      {"José Ángel Núñez", true},
  };
  for (const Case& test : cases) EXPECT_EQ(isNameLike(test.line), test.nameLike) << test.line;
}

TEST(CardReadingTest, TheNameComesFromALabelElseTheLongestNameLikeLine) {
  struct Case {
    Lines lines;
    std::optional<std::string> name;
  };
  // A label may share its line with the name or stand on the line before it. Names all in capitals
  // are recased, while mixed case such as "van der Berg" stays as written.
  const Case cases[] = {
      {{"NOMBRE:", "MARIA GARCIA LOPEZ"}, "Maria Garcia Lopez"},
      {{"name", "van der Berg, Jan"}, "van der Berg, Jan"},
      {{"Nome: Ana Sousa"}, "Ana Sousa"},
      {{"Nom: Li", "Pierre Dupont"}, "Pierre Dupont"},  // under 3 characters after the label
      {{"Ana Sousa", "Name"}, "Ana Sousa"},             // a label as the last line
      {{"Universidad Complutense de Madrid Estudiante", "Eva Ruiz"}, "Eva Ruiz"},
      {{"Apellidos: tarjeta universitaria"}, "tarjeta universitaria"},  // only a label rule returns such a line
      {{"Jo Li", "12345"}, std::nullopt},
  };
  for (const Case& test : cases) EXPECT_EQ(nameFromLines(test.lines), test.name) << test.lines.front();
  EXPECT_EQ(tidyName(" «JEAN-LUC PICARD» "), "Jean-Luc Picard");
  EXPECT_EQ(tidyName("Ana de la Cruz."), "Ana de la Cruz");
}

// Reading photographed cards: the front's name, the back's barcodes.
TEST(CardReadingTest, TheDetailsOfAPhotographedFrontAndBack) {
  // The corners span 1106 - 250 = 856 by 740 - 200 = 540 pixels, the card's drawn size, so this
  // photo has neither slant nor scaling.
  const testing::PhotoCorners straight = {{{250, 200}, {1106, 200}, {1106, 740}, {250, 740}}};
  const ImageRef front = testing::drawCard({});
  // The linear code, the QR code and the front's number line all carry different numbers, so the
  // result shows which source won. The texts contain stop words, which keeps them from passing as
  // a name.
  const ImageRef back = testing::drawCard({.school = "UNIVERSIDAD DE PRUEBA",
                                           .label = "Valid until 2027",
                                           .name = "Issued by the campus office",
                                           .numberLine = "",
                                           .code128 = "12345678901",
                                           .qr = "https://id.example/s/87654321"});
  EXPECT_EQ(runTask(readDetails(front, back)),
            (CardDetails{.name = "Maria Garcia Lopez", .number = "12345678901", .expires = ""}));
  // Without the back, the number comes from the line with "Nº".
  EXPECT_EQ(runTask(readDetails(nullptr, testing::photographCard(*front, straight))),
            (CardDetails{.name = "Maria Garcia Lopez", .number = "20231234", .expires = ""}));
  EXPECT_EQ(runTask(readDetails(nullptr, nullptr)), CardDetails{});
  // A real picture of one even light grey, 24000 bytes at one a pixel: unlike the null photos
  // above, it goes through recognition and gives nothing.
  const ImageRef blank = Image::fromGrayPixels(200, 120, std::string(200 * 120, static_cast<char>(0xF0)));
  EXPECT_EQ(runTask(readDetails(blank, blank)), CardDetails{});
}

TEST(CardReadingTest, TheFirstPhotoWithANameGivesIt) {
  // The school band is still drawn, but "UNIVERSIDAD" is a stop word, so this photo offers no name
  // and the search moves on to the next.
  const ImageRef nameless = testing::drawCard({.label = "", .name = "", .numberLine = ""});
  const ImageRef ana = testing::drawCard({.label = "NOMBRE", .name = "ANA SOUSA", .numberLine = ""});
  const ImageRef eva = testing::drawCard({.label = "NOMBRE", .name = "EVA RUIZ", .numberLine = ""});
  EXPECT_EQ(runTask(readDetails(nameless, eva)).name, "Eva Ruiz");
  EXPECT_EQ(runTask(readDetails(ana, eva)).name, "Ana Sousa");
}

}  // namespace
}  // namespace quorvel
