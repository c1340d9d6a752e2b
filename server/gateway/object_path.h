#pragma once
// Checks bucket names and object names before they touch the database or the
// disk: an object name is one or more plain segments, so no name can leave
// its bucket's folder.

#include <optional>
#include <string>
#include <vector>

namespace quorvel::server {

bool validBucketName(const std::string& name);
// The object name made of these decoded path segments, or nothing when a
// segment is empty, "." or "..", or holds a slash, a backslash or a control
// character.
std::optional<std::string> objectName(const std::vector<std::string>& segments);
// The same rules for a name given whole ("folder/file.jpg").
std::optional<std::string> objectName(const std::string& name);

}  // namespace quorvel::server
