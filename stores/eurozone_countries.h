#pragma once
// The 20 countries of the euro area by their English names. A non-empty country answer
// outside this set (exact, case-sensitive match) means the user lives outside the euro
// area; an unset or empty answer never does. Other callers name the set `euroAreaCountries`.

#include <optional>
#include <set>
#include <string>

namespace quorvel {

const std::set<std::string>& eurozoneCountries();

bool livesOutsideEurozone(const std::optional<std::string>& country);

}  // namespace quorvel
