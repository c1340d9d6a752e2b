#pragma once
// ICU regular expressions over the text's code points: \b, \s and \d are Unicode-aware,
// classes may hold any characters, "^" and "$" match at the ends of the whole text only
// and matching is case-sensitive. std::regex is none of these.
//
//   static const text::Regex email(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)");
//   bool valid = email.firstMatch(address).has_value();

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::text {

class Regex {
public:
  // Throws std::invalid_argument when `pattern` is not an ICU regular expression.
  explicit Regex(std::string_view pattern);

  // The text of the first match, or none.
  std::optional<std::string> firstMatch(std::string_view text) const;
  // The number of non-overlapping matches, searching on after each.
  int countMatches(std::string_view text) const;

private:
  struct Impl;
  std::shared_ptr<const Impl> impl;
};

}  // namespace quorvel::text
