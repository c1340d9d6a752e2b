/*
 * Derives the label of a blocked entry from its address or name.
 */
#include "app/model/blocked_user.h"

#include "model/name_words.h"

namespace quorvel {

std::string BlockedUser::label() const {
  if (email) return *email;
  // A name without any word, such as three spaces, comes back unchanged.
  return firstWord(name).value_or(name);
}

}  // namespace quorvel
