/*
 * Loads the consent map at creation and saves it whole after each grant, so entries under keys
 * outside Kind are kept.
 */
#include "stores/scan_consent.h"

#include "model/shared_storage.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

constexpr std::string_view consentKey = "quorvel.scanconsent.v1";

}  // namespace

std::string_view ScanConsent::key(Kind kind) {
  switch (kind) {
    case Kind::schedule: return "schedule";
    case Kind::exams: return "exams";
    case Kind::event: return "event";
  }
  // Reached only by a value outside the enumerators, which a cast can produce.
  return "schedule";
}

ScanConsent::ScanConsent() {
  storedDates.set(loadStored<std::map<std::string, double>>(consentKey).value_or(std::map<std::string, double>{}));
}

void ScanConsent::grant(Kind kind) {
  assertOnMainQueue();
  const double now = Clock::shared().now().unixSeconds();
  storedDates.mutate([&](std::map<std::string, double>& dates) { dates[std::string(key(kind))] = now; });
  // Must follow the mutation, or the stored map would lack this grant.
  saveStored(storedDates.get(), consentKey);
}

}  // namespace quorvel
