#pragma once
// "Open Quorvel": the open intent whose one destination is the student card. Running it
// leaves the destination as the pending route, and the app opens there.
//
//   co_await OpenAppIntent().perform();   // pending route "card"

#include <array>
#include <string_view>
#include <tuple>

#include "platform/intents/intent_registry.h"

namespace quorvel {

enum class AppDestination { card };

template <>
struct AppEnum<AppDestination> {
  static constexpr std::string_view typeTitle = "Destination";
  static constexpr std::array<EnumCase<AppDestination>, 1> cases = {{
      {.value = AppDestination::card, .rawValue = "card", .title = "Student card"},
  }};
};

struct OpenAppIntent {
  static constexpr std::string_view intentName = "OpenAppIntent";
  static IntentMetadata metadata();

  IntentParameter<AppDestination> target{.name = "target", .title = "Destination", .value = AppDestination::card};
  auto parameters() { return std::tie(target); }

  Awaitable<void> perform() const;
};

}  // namespace quorvel
