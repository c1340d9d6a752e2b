#pragma once
// App enumerations as the intents framework shows them: a type title and, per case in
// declaration order, the raw value that stored configurations keep (always the case
// name) with a title and an optional subtitle. An enumeration takes part by
// specialising `AppEnum` with its table; raw values are matched exactly.
//
//   template <> struct AppEnum<WAppearance> {
//     static constexpr std::string_view typeTitle = "Appearance";
//     static constexpr std::array<EnumCase<WAppearance>, 4> cases = {{{WAppearance::automatic, "auto", "Automatic",
//     ...}}};
//   };
//   std::optional<WAppearance> chosen = enumFromRaw<WAppearance>("dark");

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct DisplayRepresentation {
  std::string title;
  std::optional<std::string> subtitle;
  friend bool operator==(const DisplayRepresentation&, const DisplayRepresentation&) = default;
};

template <class Enum>
struct EnumCase {
  Enum value;
  std::string_view rawValue;
  std::string_view title;
  std::optional<std::string_view> subtitle = std::nullopt;
};

template <class Enum>
struct AppEnum;

template <class Enum>
concept AppEnumeration = requires {
  { AppEnum<Enum>::typeTitle } -> std::convertible_to<std::string_view>;
  AppEnum<Enum>::cases.size();
};

template <AppEnumeration Enum>
constexpr const EnumCase<Enum>& enumCase(Enum value) {
  for (const EnumCase<Enum>& entry : AppEnum<Enum>::cases)
    if (entry.value == value) return entry;
  return AppEnum<Enum>::cases.front();  // unreachable for a complete table
}

template <AppEnumeration Enum>
constexpr std::string_view rawValue(Enum value) {
  return enumCase(value).rawValue;
}

template <AppEnumeration Enum>
constexpr std::optional<Enum> enumFromRaw(std::string_view raw) {
  for (const EnumCase<Enum>& entry : AppEnum<Enum>::cases)
    if (entry.rawValue == raw) return entry.value;
  return std::nullopt;
}

template <AppEnumeration Enum>
std::vector<Enum> allCases() {
  std::vector<Enum> cases;
  for (const EnumCase<Enum>& entry : AppEnum<Enum>::cases) cases.push_back(entry.value);
  return cases;
}

template <AppEnumeration Enum>
DisplayRepresentation caseDisplay(Enum value) {
  const EnumCase<Enum>& entry = enumCase(value);
  return DisplayRepresentation{.title = std::string(entry.title),
                               .subtitle = entry.subtitle ? std::optional(std::string(*entry.subtitle)) : std::nullopt};
}

// An enumeration's table without its C++ type: what a settings form or `intent list` shows.
struct EnumDisplayTable {
  struct Case {
    std::string rawValue;
    DisplayRepresentation display;
    friend bool operator==(const Case&, const Case&) = default;
  };
  std::string typeTitle;
  std::vector<Case> cases;

  const Case* find(std::string_view raw) const;
  friend bool operator==(const EnumDisplayTable&, const EnumDisplayTable&) = default;
};

template <AppEnumeration Enum>
EnumDisplayTable enumDisplayTable() {
  EnumDisplayTable table{.typeTitle = std::string(AppEnum<Enum>::typeTitle), .cases = {}};
  for (const EnumCase<Enum>& entry : AppEnum<Enum>::cases)
    table.cases.push_back({.rawValue = std::string(entry.rawValue), .display = caseDisplay(entry.value)});
  return table;
}

}  // namespace quorvel
