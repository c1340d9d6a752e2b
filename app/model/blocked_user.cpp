#include "app/model/blocked_user.h"

namespace quorvel {

std::string BlockedUser::label() const {
  if (email) return *email;
  const std::size_t start = name.find_first_not_of(' ');
  if (start == std::string::npos) return name;
  return name.substr(start, name.find(' ', start) - start);
}

}  // namespace quorvel
