#pragma once
// The colour of a friend's account, derived from its id alone, so one person keeps
// one colour across refreshes, devices and restarts. The id is hashed byte for byte
// (32-bit FNV-1a of its UTF-8), so ids that differ only in case get unrelated colours.
// Also called `accountColor`.

#include <string_view>

#include "model/subject_color.h"

namespace quorvel {

SubjectColor friendColor(std::string_view id);

}  // namespace quorvel
