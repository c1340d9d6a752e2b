#include "widgets/planning/planning_days.h"

#include <algorithm>
#include <cstdio>
#include <sstream>


namespace quorvel {

std::vector<WItem> liveItems(std::vector<WItem> items) {
  std::erase_if(items, [](const WItem& item) { return !isLive(item); });
  return items;
}

std::string clockOf(int minute) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
  return text;
}

std::string withoutRoomWord(const std::string& place) { return place.starts_with("Room ") ? place.substr(5) : place; }

std::string firstWord(const std::string& text) {
  std::istringstream words(text);
  std::string word;
  return words >> word ? word : text;
}

}  // namespace quorvel
