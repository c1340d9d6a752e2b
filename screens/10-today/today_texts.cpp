#include "screens/10-today/today_texts.h"

#include <cstdio>

#include "platform/time/date_format.h"

namespace quorvel {

std::optional<std::string> firstWord(std::string_view name) {
  const std::size_t start = name.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  const std::string_view rest = name.substr(start);
  return std::string(rest.substr(0, rest.find(' ')));
}

std::string minuteText(int minute) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
  return text;
}

std::string meetupStartText(Date start) {
  static const DateFormat format = DateFormat::skeleton("EEEjmm");
  return format.format(start);
}

}  // namespace quorvel
