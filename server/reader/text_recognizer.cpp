#include "server/reader/text_recognizer.h"

#include "server/reader/scan_reader.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <omp.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <stdexcept>

namespace quorvel::server::reader {
namespace {

std::unique_ptr<tesseract::TessBaseAPI> startEngine(const std::string& languages) {
  auto engine = std::make_unique<tesseract::TessBaseAPI>();
  if (engine->Init(QUORVEL_TESSDATA_DIR, languages.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
    throw std::runtime_error("the text recognition data is missing in " QUORVEL_TESSDATA_DIR);
  }
  engine->SetVariable("debug_file", "/dev/null");
  engine->SetVariable("user_defined_dpi", "300");
  return engine;
}

tesseract::TessBaseAPI& engineOfThisThread(const std::string& languages) {
  thread_local std::map<std::string, std::unique_ptr<tesseract::TessBaseAPI>> engines;
  std::unique_ptr<tesseract::TessBaseAPI>& engine = engines[languages];
  if (!engine) engine = startEngine(languages);
  return *engine;
}

bool isDigit(const std::string& letter) { return letter.size() == 1 && std::isdigit(static_cast<unsigned char>(letter[0])); }
bool isLetter(const std::string& letter) {
  return !letter.empty() && (std::isalpha(static_cast<unsigned char>(letter[0])) || static_cast<unsigned char>(letter[0]) >= 0x80);
}

// Below this the engine's orientation is a guess; upright pages score far above it.
constexpr float orientationConfidence = 2.0f;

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
  thread_local std::unique_ptr<tesseract::TessBaseAPI> engine;
  if (!engine) {
    engine = std::make_unique<tesseract::TessBaseAPI>();
    if (engine->Init(QUORVEL_TESSDATA_DIR, "osd", tesseract::OEM_TESSERACT_ONLY) != 0) {
      throw std::runtime_error("the page orientation data is missing in " QUORVEL_TESSDATA_DIR);
    }
    engine->SetVariable("debug_file", "/dev/null");
    engine->SetVariable("user_defined_dpi", "300");
    engine->SetPageSegMode(tesseract::PSM_OSD_ONLY);
  }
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

std::vector<Word> recognizeWords(const cv::Mat& ink, PageLayout layout, const std::string& languages,
                                 std::chrono::steady_clock::time_point deadline) {
  // The engine's own threads (it asks for ten) only wait on each other on a busy
  // machine; the gateway reads several pictures at once on its workers instead. No
  // parallel region of the process is active from here on.
  omp_set_max_active_levels(0);
  tesseract::TessBaseAPI& engine = engineOfThisThread(languages);
  engine.SetPageSegMode(layout == PageLayout::Sparse ? tesseract::PSM_SPARSE_TEXT : tesseract::PSM_AUTO);
  cv::Mat page = ink.isContinuous() ? ink : ink.clone();
  engine.SetImage(page.data, page.cols, page.rows, 1, int(page.step));
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  tesseract::ETEXT_DESC monitor;
  monitor.set_deadline_msecs(int(std::max<long long>(1, left.count())));
  std::vector<Word> words;
  const bool recognized = engine.Recognize(&monitor) == 0;
  if (!recognized && std::chrono::steady_clock::now() >= deadline) {
    engine.Clear();
    throw ReadingTimedOut();
  }
  if (recognized) {
    // Letter by letter, to find the spaces the engine dropped within its words.
    std::unique_ptr<tesseract::ResultIterator> at(engine.GetIterator());
    std::optional<Word> word;
    std::vector<Word> letters;
    auto finishWord = [&] {
      if (!word) return;
      std::string joined;
      for (const Word& letter : letters) joined += letter.text;
      if (joined == word->text) word->text = spacedText(letters);
      words.push_back(std::move(*word));
      word.reset();
      letters.clear();
    };
    if (at) {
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
  }
  engine.Clear();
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
