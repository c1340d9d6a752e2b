/*
 * Checks names and builds the joined object name. The whole-name form of objectName only splits at
 * slashes and passes the pieces to the segment form, so both follow one set of rules.
 */
#include "server/gateway/object_path.h"

namespace quorvel::server {

namespace {

constexpr size_t longestName = 1024;

bool validSegment(const std::string& segment) {
  if (segment.empty() || segment == "." || segment == "..") return false;
  // As unsigned char, UTF-8 bytes from 0x80 up are not mistaken for control characters below 0x20.
  for (unsigned char c : segment)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  return true;
}

}  // namespace

bool validBucketName(const std::string& name) {
  if (name.empty() || name.size() > 63) return false;
  for (unsigned char c : name)
    if (!(std::islower(c) || std::isdigit(c) || c == '-' || c == '_')) return false;
  return true;
}

std::optional<std::string> objectName(const std::vector<std::string>& segments) {
  if (segments.empty()) return std::nullopt;
  std::string name;
  for (const std::string& segment : segments) {
    if (!validSegment(segment)) return std::nullopt;
    name += (name.empty() ? "" : "/") + segment;
  }
  // Counts bytes, including the joining slashes.
  if (name.size() > longestName) return std::nullopt;
  return name;
}

std::optional<std::string> objectName(const std::string& name) {
  std::vector<std::string> segments;
  size_t start = 0;
  for (;;) {
    size_t slash = name.find('/', start);
    // Empty pieces are kept: "a/" yields "a" and "", which validSegment then refuses.
    segments.push_back(name.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return objectName(segments);
}

}  // namespace quorvel::server
