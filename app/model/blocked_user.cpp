#include "app/model/blocked_user.h"

#include "app/model/first_word.h"

namespace quorvel {

std::string BlockedUser::label() const {
  if (email) return *email;
  return firstWord(name).value_or(name);
}

}  // namespace quorvel
