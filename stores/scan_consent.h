#pragma once
// The user's consent, per kind of picture, to send pictures to the backend for
// reading: the moment of each agreement in seconds since 1970. Every grant saves the
// whole map under "quorvel.scanconsent.v1", which the picture senders read before each
// upload; a consent never expires. Main queue only.
//
//   consent.grant(ScanConsent::Kind::schedule);

#include <map>
#include <string>
#include <string_view>

#include "platform/observation/observed.h"

namespace quorvel {

class ScanConsent final {
public:
  enum class Kind { schedule, exams, event };
  // The key a kind is recorded under: "schedule", "exams", "event".
  static std::string_view key(Kind kind);

  // Loads the stored map (empty when missing or unreadable); writes nothing.
  ScanConsent();
  ScanConsent(const ScanConsent&) = delete;
  ScanConsent& operator=(const ScanConsent&) = delete;

  // Observed read.
  const std::map<std::string, double>& dates() const { return storedDates.get(); }
  // Observers are told only of a difference; nothing is written (the local reset
  // removes the key itself).
  void setDates(std::map<std::string, double> dates) { storedDates.set(std::move(dates)); }

  // Records consent for the kind now (replacing an earlier moment) and saves the map.
  void grant(Kind kind);

private:
  Observed<std::map<std::string, double>> storedDates;
};

}  // namespace quorvel
