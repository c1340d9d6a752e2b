#pragma once
// What several widget views share about people: one short English phrase for a list of
// names, and the account an avatar is drawn from for any person a meetup names. The
// free-time functions of an entry (`QuorEntry::peopleSlots`, `QuorEntry::myBusyIntervals`)
// are defined beside them, in free_time.cpp.
//
//   joinedNames({"Daz", "Ben", "Cleo"})          // "Daz, Ben and Cleo"
//   WAvatar(personAccount(person.id, person.name), 20)

#include <string>
#include <vector>

#include "model/account.h"

namespace quorvel {

// "", "Daz", "Daz and Ben", "Daz, Ben and Cleo", then "Daz and 3 others"; not localised.
std::string joinedNames(const std::vector<std::string>& names);

// The friend directory's account for `id`; for an id it does not know, an account of
// `name` whose colour follows from the id, the same on every widget.
Account personAccount(const std::string& id, const std::string& name);

}  // namespace quorvel
