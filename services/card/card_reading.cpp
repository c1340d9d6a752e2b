#include <algorithm>
#include <functional>

#include "platform/runtime/worker_pool.h"
#include "platform/text/case_mapping.h"
#include "platform/text/graphemes.h"
#include "platform/text/splitting.h"
#include "services/card/card_scanner.h"

namespace quorvel::CardScanner {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::vector<std::string> wordsAtSpaces(std::string_view line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t begin = line.find_first_not_of(' ', at);
    if (begin == std::string_view::npos) break;
    const std::size_t end = std::min(line.find(' ', begin), line.size());
    words.emplace_back(line.substr(begin, end - begin));
    at = end;
  }
  return words;
}

std::string trimmedName(std::string_view text) { return text::trimmed(text, text::TrimSet::whitespaceAndPunctuation); }

// The text after `label` when at least 3 characters remain, trimmed.
std::optional<std::string> afterLabel(std::string_view line, std::string_view label) {
  const std::vector<std::string> characters = text::graphemes(line);
  const std::size_t labelLength = text::graphemeCount(label);
  std::string rest;
  for (std::size_t index = labelLength; index < characters.size(); ++index) rest += characters[index];
  rest = trimmedName(rest);
  if (text::graphemeCount(rest) < 3) return std::nullopt;
  return rest;
}

std::optional<std::string> nameAtLabel(const std::vector<std::string>& lines, std::size_t index) {
  const std::string key = trimmedName(text::lowercased(lines[index]));
  for (const std::string_view label : nameLabels) {
    if (key == label) return index + 1 < lines.size() ? std::optional(tidyName(lines[index + 1])) : std::nullopt;
  }
  for (const std::string_view label : nameLabels) {
    if (!startsWith(key, std::string(label) + " ") && !startsWith(key, std::string(label) + ":")) continue;
    if (const std::optional<std::string> rest = afterLabel(lines[index], label)) return tidyName(*rest);
  }
  return std::nullopt;
}

bool isStopWord(std::string_view word) {
  return std::find(nameStopWords.begin(), nameStopWords.end(), word) != nameStopWords.end();
}

bool isMatrix(BarcodeSymbology symbology) {
  return std::find(matrixSymbologies.begin(), matrixSymbologies.end(), symbology) != matrixSymbologies.end();
}

std::vector<std::string> textLanguageTags() { return {textLanguages.begin(), textLanguages.end()}; }

}  // namespace

Awaitable<CardDetails> readDetails(ImageRef first, ImageRef second) {
  std::vector<ImageRef> bitmaps;
  for (const ImageRef& photo : {first, second})
    if (photo) bitmaps.push_back(photo);
  std::function<NameAndNumber()> work = [bitmaps] { return readCard(bitmaps); };
  const NameAndNumber read = co_await WorkerPool::shared().run(std::move(work));
  co_return CardDetails{.name = read.name, .number = read.number, .expires = ""};
}

NameAndNumber readCard(const std::vector<ImageRef>& bitmaps) {
  std::vector<std::vector<std::string>> linesOfPhotos;
  std::vector<Barcode> barcodes;
  const TextRecognitionRequest request{.recognitionLanguages = textLanguageTags()};
  for (const ImageRef& bitmap : bitmaps) {
    std::vector<std::string>& lines = linesOfPhotos.emplace_back();
    for (const RecognizedText& line : recognizeText(*bitmap, request)) lines.push_back(line.string);
    for (Barcode& barcode : readBarcodes(*bitmap)) barcodes.push_back(std::move(barcode));
  }
  NameAndNumber read;
  for (const std::vector<std::string>& lines : linesOfPhotos) {
    if (const std::optional<std::string> name = nameFromLines(lines)) {
      read.name = *name;
      break;
    }
  }
  read.number = numberFrom(std::move(barcodes), linesOfPhotos);
  return read;
}

std::string numberFrom(std::vector<Barcode> barcodes, const std::vector<std::vector<std::string>>& linesOfPhotos) {
  std::stable_partition(barcodes.begin(), barcodes.end(),
                        [](const Barcode& code) { return !isMatrix(code.symbology); });
  for (const Barcode& barcode : barcodes)
    if (const std::optional<std::string> number = longestDigitRun(barcode.payload)) return *number;
  std::vector<std::string> allLines;
  for (const std::vector<std::string>& lines : linesOfPhotos)
    allLines.insert(allLines.end(), lines.begin(), lines.end());
  return numberFromLines(allLines).value_or("");
}

std::optional<std::string> nameFromLines(const std::vector<std::string>& lines) {
  for (std::size_t index = 0; index < lines.size(); ++index)
    if (std::optional<std::string> name = nameAtLabel(lines, index)) return name;
  const std::string* longest = nullptr;
  std::size_t longestLength = 0;
  for (const std::string& line : lines) {
    if (!isNameLike(line)) continue;
    const std::size_t length = text::graphemeCount(line);
    if (!longest || length > longestLength) {
      longest = &line;
      longestLength = length;
    }
  }
  if (!longest) return std::nullopt;
  return tidyName(*longest);
}

bool isNameLike(std::string_view line) {
  const std::vector<std::string> words = wordsAtSpaces(line);
  if (words.size() < 2 || words.size() > 5) return false;
  const std::vector<std::string> characters = text::graphemes(line);
  if (characters.size() < 6 || characters.size() > 50) return false;
  for (const std::string& character : characters)
    if (!text::isLetter(character) && character != " " && character != "-" && character != "'") return false;
  return std::none_of(words.begin(), words.end(), [](const std::string& word) {
    return isStopWord(text::lowercased(word)) || text::graphemeCount(word) < 2;
  });
}

std::string tidyName(std::string_view name) {
  const std::string trimmed = trimmedName(name);
  return trimmed == text::uppercased(trimmed) ? text::titlecased(trimmed) : trimmed;
}

std::optional<std::string> numberFromLines(const std::vector<std::string>& lines) {
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string lowered = text::lowercased(lines[index]);
    const bool announced = std::any_of(numberKeywords.begin(), numberKeywords.end(), [&](std::string_view keyword) {
      return lowered.find(keyword) != std::string::npos;
    });
    if (!announced) continue;
    if (std::optional<std::string> number = longestDigitRun(lines[index])) return number;
    if (std::optional<std::string> number = longestDigitRun(index + 1 < lines.size() ? lines[index + 1] : ""))
      return number;
  }
  for (const std::string& line : lines) {
    const std::string trimmed = text::trimmed(line, text::TrimSet::whitespace);
    const std::vector<std::string> characters = text::graphemes(trimmed);
    if (characters.size() < 4 || characters.size() > 10) continue;
    if (std::all_of(characters.begin(), characters.end(), [](const std::string& c) { return text::isNumber(c); }))
      return trimmed;
  }
  return std::nullopt;
}

std::vector<std::string> digitRuns(std::string_view text) {
  std::vector<std::string> runs;
  std::string run;
  for (const std::string& character : text::graphemes(text)) {
    if (text::isNumber(character)) {
      run += character;
    } else if (!run.empty()) {
      runs.push_back(std::move(run));
      run.clear();
    }
  }
  if (!run.empty()) runs.push_back(std::move(run));
  return runs;
}

std::optional<std::string> longestDigitRun(std::string_view text) {
  std::optional<std::string> longest;
  std::size_t longestLength = 0;
  for (std::string& run : digitRuns(text)) {
    const std::size_t length = text::graphemeCount(run);
    if (length < 4 || length > 12 || length <= longestLength) continue;
    longestLength = length;
    longest = std::move(run);
  }
  return longest;
}

}  // namespace quorvel::CardScanner
