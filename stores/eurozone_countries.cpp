/*
 * Keeps one set of country names, built on the first call and shared by reference, and tests an
 * optional answer against it.
 */
#include "stores/eurozone_countries.h"

namespace quorvel {

const std::set<std::string>& eurozoneCountries() {
  static const std::set<std::string> countries = {"Austria",     "Belgium",  "Croatia",   "Cyprus",     "Estonia",
                                                  "Finland",     "France",   "Germany",   "Greece",     "Ireland",
                                                  "Italy",       "Latvia",   "Lithuania", "Luxembourg", "Malta",
                                                  "Netherlands", "Portugal", "Slovakia",  "Slovenia",   "Spain"};
  return countries;
}

bool livesOutsideEurozone(const std::optional<std::string>& country) {
  // The check for a value comes first because dereferencing an unset optional is undefined;
  // "france" in lower case counts as outside.
  return country && !country->empty() && !eurozoneCountries().contains(*country);
}

}  // namespace quorvel
