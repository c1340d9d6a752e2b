#include "server/reader/text_recognizer.h"

#include "server/reader/clock_times.h"
#include "server/reader/engine_shelf.h"
#include "server/reader/picture.h"
#include "server/reader/reader_threads.h"
#include "server/reader/scan_reader.h"
#include "server/reader/spelling_dictionaries.h"
#include "server/reader/text_phrases.h"
#include "server/reader/word_letters.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <omp.h>
#include <unistd.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <stdexcept>

namespace quorvel::server::reader {
namespace {

constexpr const char* orientationData = "osd";

// "osd" starts the engine that tells a page's orientation; any other list, one that reads.
std::unique_ptr<tesseract::TessBaseAPI> startEngine(const std::string& languages) {
  auto engine = std::make_unique<tesseract::TessBaseAPI>();
  if (languages == orientationData) {
    if (engine->Init(QUORVEL_TESSDATA_DIR, orientationData, tesseract::OEM_TESSERACT_ONLY) != 0) {
      throw std::runtime_error("the page orientation data is missing in " QUORVEL_TESSDATA_DIR);
    }
    engine->SetPageSegMode(tesseract::PSM_OSD_ONLY);
  } else if (engine->Init(QUORVEL_TESSDATA_DIR, languages.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
    throw std::runtime_error("the text recognition data of " + languages + " is missing in " QUORVEL_TESSDATA_DIR);
  }
  engine->SetVariable("debug_file", "/dev/null");
  engine->SetVariable("user_defined_dpi", "300");
  return engine;
}

// An engine holds about this much once it has read a page.
constexpr std::size_t engineBytes = std::size_t(24) << 20;

// The engines kept on the shelf: a thirty-second of the machine's memory, and at least
// enough for every reader to read English and one other language list without
// starting an engine. A machine of 24 GB keeps every language on every reader; one of
// 8 GB, English and one other.
std::size_t keptEngines() {
  long pages = sysconf(_SC_PHYS_PAGES), pageBytes = sysconf(_SC_PAGESIZE);
  std::size_t share = pages > 0 && pageBytes > 0 ? std::size_t(pages) * std::size_t(pageBytes) / 32 / engineBytes : 0;
  return std::max(share, 2 * readerCount());
}

EngineShelf<tesseract::TessBaseAPI>::Lent lendEngine(const std::string& languages) {
  // Never destroyed: the engine library's own statics, made after the shelf by the first
  // engine's start, go before it at exit, and an engine ended then reads freed memory.
  static EngineShelf<tesseract::TessBaseAPI>& shelf =
      *new EngineShelf<tesseract::TessBaseAPI>(startEngine, keptEngines());
  return shelf.lend(languages);
}

bool isDigit(const std::string& letter) {
  return letter.size() == 1 && std::isdigit(static_cast<unsigned char>(letter[0]));
}
bool isLetter(const std::string& letter) {
  return !letter.empty() &&
         (std::isalpha(static_cast<unsigned char>(letter[0])) || static_cast<unsigned char>(letter[0]) >= 0x80);
}

// The letters and digits of a word: letters beyond ASCII counted by the first byte of
// each, the dashes and quotes of the punctuation block (first byte E2) left out.
int lettersOf(const Word& word) {
  return int(std::count_if(word.text.begin(), word.text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) || (byte >= 0xC0 && byte != 0xE2);
  }));
}

// The confidence of the words read, over their letters and digits; 0 when none.
double sureness(const std::vector<Word>& words) {
  double sum = 0;
  int letters = 0;
  for (const Word& word : words) sum += lettersOf(word) * word.confidence, letters += lettersOf(word);
  return letters == 0 ? 0 : sum / letters;
}

// Whether any of `words` holds a letter or a digit.
bool holdsLetters(const std::vector<Word>& words) {
  return std::any_of(words.begin(), words.end(), [](const Word& word) { return lettersOf(word) > 0; });
}

// The height of the marks of a line of print at which the engine reads best.
constexpr int readableLetterHeight = 30;

// Below this the engine's orientation is a guess; upright pages score far above it.
constexpr float orientationConfidence = 2.0f;
// No letter or digit of a phrase enlarged for reading is this few pixels high.
constexpr int flattestLetters = 5;
// A raw line read less sure than this is a scrap: the edge of a fill or a shadow.
constexpr double rawLineConfidence = 50;

}  // namespace

std::string spacedText(const std::vector<Word>& letters) {
  std::string text;
  for (std::size_t at = 0; at < letters.size(); ++at) {
    if (at > 0) {
      const Word& before = letters[at - 1];
      const Word& letter = letters[at];
      int height = std::max(before.box.height, letter.box.height);
      bool letterThenDigit = isLetter(before.text) && isDigit(letter.text);
      if (letterThenDigit && (letter.box.x - before.box.right()) * 3 > height) text += ' ';
    }
    text += letters[at].text;
  }
  return text;
}

std::optional<int> uprightTurn(const cv::Mat& ink) {
  omp_set_max_active_levels(0);
  auto engine = lendEngine(orientationData);
  cv::Mat page = ink.isContinuous() ? ink : ink.clone();
  engine->SetImage(page.data, page.cols, page.rows, 1, int(page.step));
  int degrees = 0;
  float confidence = 0, scriptConfidence = 0;
  const char* script = nullptr;
  bool found = engine->DetectOrientationScript(&degrees, &confidence, &script, &scriptConfidence);
  engine->Clear();
  if (!found || confidence < orientationConfidence) return std::nullopt;
  return degrees;
}

namespace {

// The accented letters each plain one stands for in the languages read: the engine
// reading blurred print drops an accent now and then, "Programacio", "Ubung".
struct Accents {
  char plain;
  std::array<std::string_view, 5> accented;
};
constexpr Accents accentsOf[] = {
    {'a', {"\u00e1", "\u00e0", "\u00e2", "\u00e4", "\u00e3"}},
    {'e', {"\u00e9", "\u00e8", "\u00ea", "\u00eb"}},
    {'i', {"\u00ed", "\u00ec", "\u00ee", "\u00ef"}},
    {'o', {"\u00f3", "\u00f2", "\u00f4", "\u00f6", "\u00f5"}},
    {'u', {"\u00fa", "\u00f9", "\u00fb", "\u00fc"}},
    {'c', {"\u00e7"}},
    {'n', {"\u00f1"}},
    {'A', {"\u00c1", "\u00c0", "\u00c2", "\u00c4", "\u00c3"}},
    {'E', {"\u00c9", "\u00c8", "\u00ca"}},
    {'I', {"\u00cd"}},
    {'O', {"\u00d3", "\u00d6"}},
    {'U', {"\u00da", "\u00dc"}},
};
// Letters a photo's blur runs into others: the bowl of an "a" closed into an "o", an
// "o" read as "a", "m" parted into "rn" ("Roorn", "Holl", "Databoses").
struct BlurredLetters {
  std::string_view read, printed;
};
constexpr BlurredLetters blurredLettersOf[] = {{"o", "a"}, {"a", "o"}, {"rn", "m"}};
// Shorter words are too often abbreviations or codes, which no dictionary holds.
constexpr std::size_t shortestMendedWord = 4;

// The language of a list read in whose accents a dictionary can tell: its first but
// English, "por" of "por+eng".
std::string_view accentedLanguage(std::string_view languages) {
  std::string_view first = languages.substr(0, languages.find('+'));
  return first == "eng" && languages.size() > 4 ? languages.substr(4, languages.find('+', 4) - 4) : first;
}

std::string withDictionarySpelling(tesseract::TessBaseAPI& engine, const std::string& word) {
  // The letters of the word alone: the punctuation read round it stays as it is.
  std::size_t first = 0, end = word.size();
  auto punctuation = [](char c) { return std::ispunct(static_cast<unsigned char>(c)) != 0; };
  while (first < end && punctuation(word[first])) ++first;
  while (end > first && punctuation(word[end - 1])) --end;
  std::string letters = word.substr(first, end - first);
  bool plain = letters.size() >= shortestMendedWord && std::all_of(letters.begin(), letters.end(), [](char c) {
                 return std::isalpha(static_cast<unsigned char>(c)) != 0;
               });
  if (!plain) return word;
  // A word both the engine's word lists and the language's spelling dictionary know,
  // where it has one: the lists alone hold "Quimica" beside "Química", a dictionary alone
  // the verb "practiqués" beside "pràctiques".
  std::string languages = engine.GetInitLanguagesAsString();
  std::string_view language = accentedLanguage(languages);
  auto known = [&](const std::string& spelt) {
    return engine.IsValidWord(spelt.c_str()) != 0 && spelledRight(spelt, language).value_or(true);
  };
  // A word read as only a form of another, "Historia" in Portuguese (of the verb
  // "historiar"), is taken for the word one accent makes when the dictionary lists that
  // as a word of its own, "História": a page names its subjects and rooms by those.
  enum class Read { Unknown, AFormOnly };
  Read read = Read::Unknown;
  if (known(letters)) {
    if (isHeadword(letters, language).value_or(true)) return word;
    read = Read::AFormOnly;
  }
  // Mended only when a single accented letter, or a single letter the blur runs into
  // another, makes the one word the language knows.
  std::optional<std::string> found;
  auto consider = [&](std::size_t at, std::size_t length, std::string_view instead) {
    std::string variant = letters.substr(0, at) + std::string(instead) + letters.substr(at + length);
    if (!known(variant)) return true;
    if (read == Read::AFormOnly && !isHeadword(variant, language).value_or(false)) return true;
    if (found) return false;
    found = std::move(variant);
    return true;
  };
  for (std::size_t at = 0; at < letters.size(); ++at) {
    for (const Accents& accents : accentsOf) {
      if (accents.plain != letters[at]) continue;
      for (std::string_view accented : accents.accented) {
        if (!accented.empty() && !consider(at, 1, accented)) return word;
      }
    }
    // A word read as one the language knows was not blurred into it.
    if (read == Read::AFormOnly) continue;
    for (const BlurredLetters& blurred : blurredLettersOf) {
      if (letters.compare(at, blurred.read.size(), blurred.read) == 0 &&
          !consider(at, blurred.read.size(), blurred.printed))
        return word;
    }
  }
  if (!found) return word;
  return word.substr(0, first) + *found + word.substr(end);
}

// The words the engine recognised last, letter by letter, to find the spaces it
// dropped within its words and the strokes it read twice.
void collectWords(tesseract::TessBaseAPI& engine, std::vector<Word>& words) {
  std::unique_ptr<tesseract::ResultIterator> at(engine.GetIterator());
  if (!at) return;
  std::optional<Word> word;
  std::vector<Word> letters;
  auto finishWord = [&] {
    if (!word) return;
    std::string joined;
    for (const Word& letter : letters) joined += letter.text;
    if (joined == word->text) word->text = spacedText(withoutStrokesReadTwice(letters));
    word->text = withDictionarySpelling(engine, word->text);
    words.push_back(std::move(*word));
    word.reset();
    letters.clear();
  };
  do {
    int x1, y1, x2, y2;
    if (at->IsAtBeginningOf(tesseract::RIL_WORD)) {
      finishWord();
      std::unique_ptr<char[]> text(at->GetUTF8Text(tesseract::RIL_WORD));
      if (text && at->BoundingBox(tesseract::RIL_WORD, &x1, &y1, &x2, &y2)) {
        word = Word{text.get(), {x1, y1, x2 - x1, y2 - y1}, at->Confidence(tesseract::RIL_WORD)};
      }
    }
    std::unique_ptr<char[]> letter(at->GetUTF8Text(tesseract::RIL_SYMBOL));
    if (word && letter && at->BoundingBox(tesseract::RIL_SYMBOL, &x1, &y1, &x2, &y2)) {
      letters.push_back({letter.get(), {x1, y1, x2 - x1, y2 - y1}});
    }
  } while (at->Next(tesseract::RIL_SYMBOL));
  finishWord();
}

// Recognises what is set on the engine, its words added to `words`; throws
// ReadingTimedOut when the engine gave up at `deadline`.
void recognizeInto(tesseract::TessBaseAPI& engine, std::chrono::steady_clock::time_point deadline,
                   std::vector<Word>& words) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  tesseract::ETEXT_DESC monitor;
  monitor.set_deadline_msecs(int(std::max<long long>(1, left.count())));
  const bool recognized = engine.Recognize(&monitor) == 0;
  if (!recognized && std::chrono::steady_clock::now() >= deadline) {
    engine.Clear();
    throw ReadingTimedOut();
  }
  if (recognized) collectWords(engine, words);
}

// The shade below which `share` of a piece's pixels lie.
int shadeBelow(const cv::Mat& piece, double share) {
  int bins[] = {256};
  float range[] = {0, 256};
  const float* ranges[] = {range};
  int channels[] = {0};
  cv::Mat histogram;
  cv::calcHist(&piece, 1, channels, cv::Mat(), histogram, 1, bins, ranges);
  double darker = 0, wanted = share * double(piece.total());
  for (int shade = 0; shade < 256; ++shade) {
    darker += histogram.at<float>(shade);
    if (darker >= wanted) return shade;
  }
  return 255;
}

// How many pixels the edges of a piece's letters take from ink to paper: about one
// where the print is sharp, several on a blurred photo.
double edgeWidth(const cv::Mat& piece) {
  cv::Mat across, down, steepness;
  cv::Sobel(piece, across, CV_32F, 1, 0);
  cv::Sobel(piece, down, CV_32F, 0, 1);
  cv::magnitude(across, down, steepness);
  // The Sobel kernel weighs a step four times over.
  cv::Mat steps;
  steepness.convertTo(steps, CV_8U, 0.25);
  double contrast = shadeBelow(piece, 0.9) - shadeBelow(piece, 0.03);
  return contrast / std::max(1, shadeBelow(steps, 0.98));
}

// Edges this wide, in the pixels of phrases enlarged for reading, are a blurred photo's:
// a photo in focus gives 2 to 3, a screenshot less.
constexpr double blurredEdgeWidth = 3.5;
// The print of a day list or a card, larger than a grid's, is enlarged less for reading,
// and its photo's blur measures narrower there: from this width on, where its edges take
// `blurredPrintEdgeWidth` pixels of the page itself, read as photographed it lost the dots
// of its rooms ("Aula 15") and letters.
constexpr double blurredLargePrintEdgeWidth = 3.2;
constexpr double blurredPrintEdgeWidth = 2.0;
// A grid's print on a phone photo of its page, enlarged between these for reading,
// whose edges take this many pixels of the page itself, is a photo's: a screenshot's
// take one pixel there (0.96 to 1.05 over 32 timetables), a phone photo's 1.3 to 2.6,
// and enlarged so little they measure as a photo in focus would. Read as photographed,
// a grid lost the colons of its hours ("1,00 PM") and the heads of its days ("Priday"),
// whole days of classes with them. The larger print of a day list, enlarged less, read
// worse steepened (a list photo 37 to 18 of 42 fields), and so did small pale print
// enlarged more ("09.00" read "07.00").
constexpr double leastPhotoEnlargement = 1.4;
constexpr double mostPhotoEnlargement = 2.0;
constexpr double blurredPageEdgeWidth = 1.15;
// The unsharp mask that steepens them: the spread of the blur taken off, at the
// enlarged letters' 30 pixels of height, and how strongly.
constexpr double sharpeningSpread = 3.0;
constexpr double sharpeningAmount = 2.0;

// A blurred piece, enlarged for reading `enlarged` times more than its letters' 30
// pixels, with its edges steepened: the engine's own threshold runs the soft strokes of
// blurred letters into one another.
void sharpened(cv::Mat& piece, double enlarged = 1.0) {
  cv::Mat soft;
  cv::GaussianBlur(piece, soft, {0, 0}, sharpeningSpread * enlarged);
  cv::addWeighted(piece, 1 + sharpeningAmount, soft, -sharpeningAmount, 0, piece);
}

// The deviation of a piece's paper from its own smoothed shade, in shades: the photo's
// grain, measured where no letter is (the ground side of the letters' threshold, two
// pixels clear of them); -1 where the piece holds too little paper to tell.
double paperGrain(const cv::Mat& piece) {
  cv::Mat split, paper, smooth, residual;
  cv::threshold(piece, split, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
  if (std::size_t(cv::countNonZero(split)) * 2 < split.total()) split = 255 - split;
  cv::erode(split, paper, cv::Mat(), {-1, -1}, 2);
  cv::Mat shades;
  piece.convertTo(shades, CV_32F);
  cv::blur(shades, smooth, {5, 5});
  cv::absdiff(shades, smooth, residual);
  if (cv::countNonZero(paper) < 20) return -1;
  // A normal deviation is 1.25 times the mean distance from the mean.
  return cv::mean(residual, paper)[0] * 1.25;
}

// The paper's grain, in shades, of a photo whose sharpened phrases the engine reads as
// speckled: a screenshot's phrases measure under 1.5 (the soft edges of its letters), a
// phone photo's 1.5 to 3.
constexpr double grainyPaper = 1.8;
// The edge-keeping smoothing that takes the grain off before sharpening: over a
// pixel's neighbours within 5 pixels, shades within 3 times the grain counted alike.
constexpr int grainSmoothingWidth = 5;
constexpr double grainSmoothingShades = 3.0;
constexpr double grainSmoothingSpread = 1.5;

std::string textOf(const std::vector<Word>& words) { return words.empty() ? "" : lineOf(words).text(); }

// No class runs longer: a range of more, "1h00 - 12h00", lost a digit.
constexpr int longestClassMinutes = 10 * 60;

// Whether `words` hold a range of times that runs forward, no longer than a class.
bool holdsRange(const std::vector<Word>& words) {
  std::vector<FoundTime> times = findTimes(textOf(words), TimeText::TimesOnly);
  return std::any_of(times.begin(), times.end(), [](const FoundTime& time) {
    return time.end > time.start && *time.end - time.start <= longestClassMinutes;
  });
}

// Letters a photo reads the digits and the "h" of a time as, "11h00" read as "TINO" or
// "TSROO".
constexpr std::string_view digitLookAlikes = "OoDIilTSBRNnHhMW$#";

// Whether `text` is shaped like a time whose digits a photo misread: three to six of
// digits, their look-alikes and the marks between hour and minutes.
bool timeShaped(std::string_view text) {
  bool characters = std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.' ||
           digitLookAlikes.find(c) != std::string_view::npos;
  });
  return characters && text.size() >= 3 && text.size() <= 6;
}

// Whether `text` holds a dash, or a mark a photo reads one as.
bool dashed(const std::string& text) {
  return text.find('-') != std::string::npos || text.find('~') != std::string::npos ||
         text.find('=') != std::string::npos || text.find("\u2013") != std::string::npos ||
         text.find("\u2014") != std::string::npos;
}

// A phrase likely a time line misread, as it holds a dash but no range: the small pale
// times of a card or a list, "M00-1500", "0900 - 00", "1200 PMA - 200 PMA", "TINO = 12h00
// Marketing". Digits outnumber its letters, or it starts with a time's digits or a word
// shaped like one beside the dash, as no room or subject does ("Raum 0.12 - Übung").
bool likelyMisreadTimes(const std::vector<Word>& words) {
  if (words.empty() || holdsRange(words)) return false;
  std::string text = textOf(words);
  if (!dashed(text)) return false;
  int digits = 0, letters = 0;
  for (unsigned char c : text) {
    if (std::isdigit(c)) ++digits;
    else if (std::isalpha(c) || c >= 0xC0) ++letters;
  }
  const std::string& first = words.front().text;
  int firstDigits = int(std::count_if(first.begin(), first.end(), [](unsigned char c) { return std::isdigit(c); }));
  return (digits >= 3 && (digits > letters || firstDigits >= 2)) ||
         (timeShaped(first) && dashed(text.substr(first.size(), 5)));
}

// A phrase read as one time alone, its mark lost or kept: "1400", "18.00", "9h30".
bool loneTime(const std::vector<Word>& words) {
  if (words.size() != 1) return false;
  const std::string& text = words.front().text;
  bool timeLetters = std::all_of(text.begin(), text.end(),
                                 [](unsigned char c) { return std::isdigit(c) || c == ':' || c == '.' || c == 'h'; });
  return timeLetters && text.size() >= 3 && text.size() <= 5 &&
         std::isdigit(static_cast<unsigned char>(text.front())) &&
         std::isdigit(static_cast<unsigned char>(text.back()));
}

// How much more than its letters' 30 pixels a misread range is enlarged when read again,
// as the dots and colons of small pale print then stand apart.
constexpr double rereadEnlargement = 1.5;

// A piece levelled to its own paper, the shadow or fill behind it taken off, and its
// shades spread from its darkest ink to its paper: small pale print on a card's fill, or
// under a shadow, keeps too little contrast for the engine's own threshold.
cv::Mat levelled(const cv::Mat& piece) {
  // The paper about each pixel: the ink closed over by a window taller than any stroke.
  int window = std::max(3, piece.rows | 1);
  cv::Mat paper;
  cv::morphologyEx(piece, paper, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, {window, window}));
  cv::Mat shades, paperShades, level;
  piece.convertTo(shades, CV_32F);
  paper.convertTo(paperShades, CV_32F);
  cv::divide(shades, paperShades + 1, level, 255.0);
  cv::normalize(level, level, 0, 255, cv::NORM_MINMAX);
  level.convertTo(level, CV_8U);
  return level;
}

// The words read from a piece of the page's `box` enlarged by `pieceScale`, in page pixels.
std::vector<Word> inPage(std::vector<Word> words, const Box& box, double pieceScale) {
  for (Word& word : words) {
    word.box = {box.x + int(word.box.x / pieceScale), box.y + int(word.box.y / pieceScale),
                int(word.box.width / pieceScale), int(word.box.height / pieceScale)};
  }
  return words;
}

// A piece of the page with its letters dark on light: light letters on a dark band
// turned over.
cv::Mat darkOnLight(const cv::Mat& piece) {
  cv::Mat split;
  cv::threshold(piece, split, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
  // Letters cover less of a phrase's box than the ground they stand on.
  if (std::size_t(cv::countNonZero(split)) * 2 >= split.total()) return piece;
  return 255 - piece;
}

// Letters stand at least this many shades off their paper, darker or, on a dark band,
// lighter; a photo's grain and specks stand less.
constexpr int faintestInk = 32;

// Whether a piece holds no ink away from its edges: bare paper, at most the seam of a
// fill or a ruling along a side. Read as a raw line in two languages, such a strip can
// make the engine fail its own check and end the process.
bool bareOfInk(const cv::Mat& piece) {
  int margin = std::max(2, piece.rows / 8);
  if (piece.rows <= 2 * margin || piece.cols <= 2 * margin) return true;
  int paper = shadeBelow(piece, 0.5);
  cv::Mat inner = piece(cv::Rect(margin, margin, piece.cols - 2 * margin, piece.rows - 2 * margin));
  double darkest = 0, lightest = 0;
  cv::minMaxLoc(inner, &darkest, &lightest);
  return paper - darkest <= faintestInk && lightest - paper <= faintestInk;
}

}  // namespace

std::string withDictionarySpelling(const std::string& word, const std::string& languages) {
  return withDictionarySpelling(*lendEngine(languages), word);
}

std::vector<Word> recognizeWords(const cv::Mat& ink, PageLayout layout, const std::string& languages,
                                 std::chrono::steady_clock::time_point deadline) {
  // The engine's own threads (it asks for ten) only wait on each other on a busy
  // machine; the gateway reads several pictures at once on its workers, and a page's
  // phrases on the reader threads. No parallel region of the process is active from
  // here on.
  omp_set_max_active_levels(0);
  cv::Mat page = ink.isContinuous() ? ink : ink.clone();
  std::vector<Word> words;
  auto engine = lendEngine(languages);
  engine->SetImage(page.data, page.cols, page.rows, 1, int(page.step));
  engine->SetPageSegMode(layout == PageLayout::Sparse     ? tesseract::PSM_SPARSE_TEXT
                         : layout == PageLayout::OneBlock ? tesseract::PSM_SINGLE_BLOCK
                                                          : tesseract::PSM_AUTO);
  recognizeInto(*engine, deadline, words);
  engine->Clear();
  return words;
}

PhrasedPage::PhrasedPage(const cv::Mat& ink, const cv::Mat& picture, Grounds grounds)
    : ink(ink.isContinuous() ? ink : ink.clone()), picture(picture) {
  // Found on the letters cut from their paper, read in their shades: the engine sets
  // each phrase's own threshold, which keeps the strokes of blurred print apart. Small
  // print is enlarged first, as the engine loses the colons and dots of letters a
  // dozen pixels high.
  cv::Mat letters = letterShapes(this->ink, grounds);
  int height = letterHeight(letters);
  scale = height == 0 ? 1.0 : std::clamp(double(readableLetterHeight) / height, 1.0, 3.0);
  phrases = textPhrases(letters, PhraseMargin::ClearOfNeighbours);
  if (picture.empty() || phrases.empty()) return;
  std::vector<double> widths, grains;
  for (const TextPhrase& phrase : phrases) {
    cv::Rect place(phrase.box.x, phrase.box.y, phrase.box.width, phrase.box.height);
    if (place.height >= 3 && place.width >= 3) widths.push_back(edgeWidth(picture(place)) * scale);
    if (place.height >= 8 && place.width >= 8) {
      double phraseGrain = paperGrain(picture(place));
      if (phraseGrain >= 0) grains.push_back(phraseGrain);
    }
  }
  if (!grains.empty()) {
    std::nth_element(grains.begin(), grains.begin() + grains.size() / 2, grains.end());
    grain = grains[grains.size() / 2];
  }
  if (widths.empty()) return;
  std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
  const double width = widths[widths.size() / 2];
  const bool photoEnlargement = scale >= leastPhotoEnlargement && scale < mostPhotoEnlargement;
  const bool blurredInPage = photoEnlargement && width / scale >= blurredPageEdgeWidth;
  const bool blurredLargePrint = width >= blurredLargePrintEdgeWidth && width / scale >= blurredPrintEdgeWidth;
  if (width >= blurredEdgeWidth || blurredLargePrint || blurredInPage) sharpening = Sharpening::Steepened;
}

std::vector<Word> readPhrase(const cv::Mat& piece, PhraseLines lines, const std::string& languages,
                             std::chrono::steady_clock::time_point deadline) {
  omp_set_max_active_levels(0);
  cv::Mat image = piece.isContinuous() ? piece : piece.clone();
  auto engine = lendEngine(languages);
  auto readAs = [&](tesseract::PageSegMode mode) {
    std::vector<Word> words;
    engine->SetImage(image.data, image.cols, image.rows, 1, int(image.step));
    engine->SetPageSegMode(mode);
    recognizeInto(*engine, deadline, words);
    engine->Clear();
    return words;
  };
  std::vector<Word> words =
      readAs(lines == PhraseLines::Several ? tesseract::PSM_SINGLE_BLOCK : tesseract::PSM_SINGLE_LINE);
  // The engine's own finding of the line's letters drops a short or blurred line
  // whole ("Mo", a photographed room), or reads it unsure, as an hour over a grid;
  // read as the raw line it is, it reads. A line read unsure keeps the surer reading.
  // Bare paper holds no line to read.
  if (lines == PhraseLines::One && sureness(words) < unsureConfidence && !bareOfInk(image)) {
    std::vector<Word> raw = readAs(tesseract::PSM_RAW_LINE);
    bool surer = sureness(raw) > std::max<double>(sureness(words), rawLineConfidence);
    if (!holdsLetters(words) || surer) words = std::move(raw);
  }
  // Letters flatter than any print, enlarged as the phrase is, are the edge of a fill
  // or a shadow read as text; dashes and dots are that flat.
  std::erase_if(words, [](const Word& word) { return word.box.height < flattestLetters && lettersOf(word) > 0; });
  return words;
}

std::vector<Word> PhrasedPage::readPlace(const Box& box, PhraseLines lines, const std::string& languages,
                                         std::chrono::steady_clock::time_point deadline, double pieceScale,
                                         Sharpening sharpening) const {
  cv::Rect place(box.x, box.y, box.width, box.height);
  cv::Mat piece = picture.empty() ? ink(place) : darkOnLight(picture(place));
  // Sharpening raises a photo's grain with its letters' edges, and the engine reads the
  // speckles as strokes: a grainy piece is smoothed first, its edges kept.
  if (sharpening == Sharpening::Steepened && !picture.empty() && grain >= grainyPaper) {
    cv::Mat smooth;
    cv::bilateralFilter(piece, smooth, grainSmoothingWidth, grainSmoothingShades * grain, grainSmoothingSpread);
    piece = smooth;
  }
  cv::Mat enlarged;
  if (pieceScale > 1.0) cv::resize(piece, enlarged, cv::Size(), pieceScale, pieceScale, cv::INTER_CUBIC);
  else enlarged = piece.clone();
  if (sharpening == Sharpening::Steepened) sharpened(enlarged, pieceScale / scale);
  std::vector<Word> words = readPhrase(enlarged, lines, languages, deadline);
  return inPage(std::move(words), box, pieceScale);
}

std::optional<std::vector<Word>> PhrasedPage::readTimesAgain(const Box& box, const std::string& languages,
                                                             std::chrono::steady_clock::time_point deadline) const {
  cv::Rect place(box.x, box.y, box.width, box.height);
  cv::Mat piece = levelled(picture.empty() ? ink(place) : darkOnLight(picture(place)));
  double pieceScale = scale * rereadEnlargement;
  cv::Mat enlarged;
  cv::resize(piece, enlarged, cv::Size(), pieceScale, pieceScale, cv::INTER_CUBIC);
  sharpened(enlarged, rereadEnlargement);
  cv::Mat split;
  cv::threshold(enlarged, split, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
  for (const cv::Mat& reading : {split, enlarged}) {
    std::vector<Word> words = readPhrase(reading, PhraseLines::One, languages, deadline);
    if (holdsRange(words)) return inPage(std::move(words), box, pieceScale);
  }
  // Levelling can take off too much of a grainy photo's pale strokes, which its own
  // smoothing before sharpening keeps.
  std::vector<Word> words = readPlace(box, PhraseLines::One, languages, deadline, pieceScale, Sharpening::Steepened);
  if (holdsRange(words)) return words;
  return std::nullopt;
}

std::vector<Word> PhrasedPage::read(const std::string& languages, std::chrono::steady_clock::time_point deadline,
                                    PhraseRange range) const {
  if (phrases.size() > mostPhrasesOfAPage) {
    // A page of noise is read whole once, with its first phrases.
    if (range.first > 0) return {};
    return recognizeWords(ink, PageLayout::Blocks, languages, deadline);
  }
  // Each phrase is read on whichever reader thread is free, with an engine lent to it.
  std::size_t first = std::min(range.first, phrases.size());
  std::vector<std::vector<Word>> read(std::max(first, std::min(range.end, phrases.size())) - first);
  // A block of lines, or a long line, read last would keep the other threads waiting.
  std::vector<double> areas;
  for (std::size_t index = 0; index < read.size(); ++index) {
    const Box& box = phrases[first + index].box;
    areas.push_back(double(box.width) * box.height);
  }
  onReaderThreads(areas, [&](std::size_t index) {
    const TextPhrase& phrase = phrases[first + index];
    PhraseLines lines = phrase.severalLines ? PhraseLines::Several : PhraseLines::One;
    read[index] = readPlace(phrase.box, lines, languages, deadline, scale, sharpening);
    if (lines == PhraseLines::One && likelyMisreadTimes(read[index])) {
      if (std::optional<std::vector<Word>> again = readTimesAgain(phrase.box, languages, deadline))
        read[index] = std::move(*again);
    }
  });
  // A range whose faint dash was lost between its times is found as two phrases, each
  // read as a lone time: read together, the range reads.
  std::vector<std::pair<std::size_t, std::size_t>> halves;
  for (std::size_t left = 0; left < read.size(); ++left) {
    if (!loneTime(read[left])) continue;
    const Box& leftBox = phrases[first + left].box;
    for (std::size_t right = 0; right < read.size(); ++right) {
      const Box& rightBox = phrases[first + right].box;
      bool besideOnTheLine = rightBox.x > leftBox.right() && rightBox.x - leftBox.right() < leftBox.height &&
                             std::abs(rightBox.centerY() - leftBox.centerY()) * 2 < leftBox.height;
      if (right != left && besideOnTheLine && loneTime(read[right])) halves.emplace_back(left, right);
    }
  }
  std::vector<std::vector<Word>> joined(halves.size());
  onReaderThreads(halves.size(), [&](std::size_t index) {
    auto [left, right] = halves[index];
    Box both = phrases[first + left].box.united(phrases[first + right].box);
    joined[index] = readPlace(both, PhraseLines::One, languages, deadline, scale, sharpening);
    if (likelyMisreadTimes(joined[index])) {
      if (std::optional<std::vector<Word>> again = readTimesAgain(both, languages, deadline))
        joined[index] = std::move(*again);
    }
  });
  std::vector<bool> rejoined(read.size());
  for (std::size_t index = 0; index < halves.size(); ++index) {
    auto [left, right] = halves[index];
    if (!holdsRange(joined[index]) || rejoined[left] || rejoined[right]) continue;
    read[left] = std::move(joined[index]);
    read[right].clear();
    rejoined[left] = rejoined[right] = true;
  }
  std::vector<Word> words;
  for (std::vector<Word>& phraseWords : read) {
    words.insert(words.end(), std::make_move_iterator(phraseWords.begin()), std::make_move_iterator(phraseWords.end()));
  }
  return words;
}

double sureLetters(const cv::Mat& ink, std::chrono::steady_clock::time_point deadline) {
  double letters = 0;
  for (const Word& word : recognizeWords(ink, PageLayout::Sparse, "eng", deadline)) {
    if (word.confidence < unsureConfidence) continue;
    int alphanumeric = 0;
    for (unsigned char c : word.text) alphanumeric += std::isalnum(c) || c >= 0x80;
    if (alphanumeric >= 2) letters += alphanumeric * word.confidence / 100;
  }
  return letters;
}

}  // namespace quorvel::server::reader
