#include "server/reader/word_letters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::server::reader {
namespace {

struct Letter {
  const char* text;
  int x;
  int width;
  int height;
};

std::vector<Word> lettersOf(const std::vector<Letter>& letters) {
  std::vector<Word> words;
  for (const Letter& letter : letters) words.push_back({letter.text, {letter.x, 10, letter.width, letter.height}});
  return words;
}

std::string textOf(const std::vector<Word>& letters) {
  std::string text;
  for (const Word& letter : letters) text += letter.text;
  return text;
}

TEST(WordLetters, AStrokeTheEngineReadTwiceBesideAOneIsTheOne) {
  struct Case {
    std::vector<Letter> letters;
    const char* text;
  };
  const Case cases[] = {
      // A room's code as the engine read it from a clean page and from a photo.
      {{{"A", 317, 31, 30}, {"l", 347, 11, 31}, {"1", 353, 15, 29}, {"2", 373, 19, 31}}, "A12"},
      {{{"A", 321, 20, 31}, {"1", 339, 12, 44}, {"l", 347, 12, 30}, {"2", 364, 21, 31}}, "A12"},
      {{{"I", 100, 10, 30}, {"1", 105, 10, 30}, {"0", 118, 18, 30}}, "10"},
      // Thin letters side by side, or a box as wide as its word, are letters of their own.
      {{{"S", 8, 19, 44}, {"a", 26, 19, 44}, {"l", 12, 78, 27}, {"l", 59, 15, 44}, {"e", 74, 19, 44}}, "Salle"},
      {{{"S", 204, 15, 43}, {"a", 218, 15, 43}, {"l", 232, 16, 43}, {"l", 247, 11, 43}, {"e", 257, 16, 43}}, "Salle"},
      {{{"A", 317, 31, 30}, {"l", 353, 15, 30}, {"2", 373, 19, 30}}, "Al2"},
      {{{"1", 100, 10, 30}, {"1", 104, 10, 30}}, "11"},
      {{{"A", 100, 20, 30}, {"1", 122, 10, 30}, {"l", 134, 10, 30}}, "A1l"},
      {{{"1", 100, 10, 30}, {"l", 100, 40, 30}}, "1l"},
  };
  for (const Case& item : cases) {
    std::vector<Word> letters = lettersOf(item.letters);
    EXPECT_EQ(textOf(withoutStrokesReadTwice(letters)), item.text) << textOf(letters);
  }
  // The one keeps the box of the whole stroke.
  std::vector<Word> mended = withoutStrokesReadTwice(lettersOf({{"l", 347, 11, 31}, {"1", 353, 15, 29}}));
  ASSERT_EQ(mended.size(), 1u);
  EXPECT_EQ(mended[0].box, (Box{347, 10, 21, 31}));
  EXPECT_TRUE(withoutStrokesReadTwice({}).empty());
}

}  // namespace
}  // namespace quorvel::server::reader
