#pragma once
// The words read from a page with their places, and their grouping into lines and
// phrases, which every layout reader starts from.

#include <string>
#include <vector>

namespace quorvel::server::reader {

// Pixels of the page the words were read from; y grows downwards.
struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  int centerX() const { return x + width / 2; }
  int centerY() const { return y + height / 2; }
  bool contains(int px, int py) const { return px >= x && px < right() && py >= y && py < bottom(); }
  Box united(const Box& other) const;
  bool operator==(const Box&) const = default;
};

// Below this confidence a word is likely misread, and what it went into is flagged
// for the user to check.
constexpr float unsureConfidence = 60;

struct Word {
  std::string text;
  Box box;
  float confidence = 100;  // 0 … 100
  bool operator==(const Word&) const = default;
};

// Words on one baseline, left to right.
struct TextLine {
  std::vector<Word> words;
  Box box;
  std::string text() const;  // the words joined by single spaces
  float confidence() const;  // the lowest of its words
  int wordHeight() const;    // the median height of its words
};

// The words, at least one, as one line ordered left to right.
TextLine lineOf(std::vector<Word> words);

// Lines top to bottom: a word joins the line it overlaps vertically by more than half
// of the smaller height. Words of spaces only are left out.
std::vector<TextLine> groupLines(std::vector<Word> words);

// Splits a line where the gap between two words is wider than `gapFactor` times the
// line's word height: the cells of a table row, the columns of a list.
std::vector<TextLine> splitPhrases(const TextLine& line, double gapFactor);

}  // namespace quorvel::server::reader
