#pragma once
// One parameter of an intent: its property name, title, optional description and the
// value it holds, which starts as the parameter's default. Value types are Bool, text,
// an app enumeration, an optional of one of these (no default: the value must be given
// before the intent runs) and an optional list of app entities (none chosen means all).
// An intent lists its parameters in declaration order from `parameters()`; the registry
// describes them and fills them from text without knowing the intent's type.
//
//   IntentParameter<WDayChoice> day{.name = "day", .title = "Day", .value = WDayChoice::automatic};
//   if (config.day.value == WDayChoice::today) ...

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/intents/app_entity.h"
#include "platform/intents/app_enum.h"

namespace quorvel {

template <class Value>
struct IntentParameter {
  std::string_view name;
  std::string_view title;
  Value value{};
  std::optional<std::string_view> description = std::nullopt;
};

// A value given for a parameter that it cannot take, or a parameter the intent lacks.
struct IntentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class ParameterKind { boolean, text, enumeration, entities };
// Whether the intent can run with the parameter as it was made.
enum class ParameterRequirement { hasValue, needsValue };

// A parameter without its C++ type: what `intent list` prints and a settings form shows.
struct ParameterDefinition {
  std::string name;
  std::string title;
  std::optional<std::string> description;
  ParameterKind kind = ParameterKind::text;
  ParameterRequirement requirement = ParameterRequirement::hasValue;
  // The value a new intent holds, as text ("true", a raw value, entity ids joined by ","); none when it has none.
  std::optional<std::string> defaultText;
  // For an enumeration: every case offered, in declaration order.
  std::optional<EnumDisplayTable> enumeration;
  // For entities: the entity type's title and its suggested choices.
  std::optional<std::string> entityTypeTitle;
  std::function<Awaitable<std::vector<EntityChoice>>()> suggestedEntities;
};

namespace intent_detail {

template <class>
inline constexpr bool isOptional = false;
template <class Inner>
inline constexpr bool isOptional<std::optional<Inner>> = true;

template <class>
struct EntityListOf {};
template <AppEntityType Entity>
struct EntityListOf<std::optional<std::vector<Entity>>> {
  using type = Entity;
};
template <class Value>
concept EntityList = requires { typename EntityListOf<Value>::type; };

inline std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string text;
  for (const std::string& piece : pieces) text += (text.empty() ? "" : std::string(separator)) + piece;
  return text;
}

// The pieces between commas, empty ones dropped.
std::vector<std::string> commaSeparated(std::string_view text);

template <class Scalar>
ParameterKind kindOf() {
  if constexpr (std::is_same_v<Scalar, bool>) return ParameterKind::boolean;
  else if constexpr (std::is_same_v<Scalar, std::string>) return ParameterKind::text;
  else return ParameterKind::enumeration;
}

template <class Scalar>
std::string textOf(const Scalar& value) {
  if constexpr (std::is_same_v<Scalar, bool>) return value ? "true" : "false";
  else if constexpr (std::is_same_v<Scalar, std::string>) return value;
  else return std::string(rawValue(value));
}

template <class Scalar>
Scalar scalarFrom(std::string_view parameter, std::string_view text) {
  if constexpr (std::is_same_v<Scalar, bool>) {
    if (text == "true") return true;
    if (text == "false") return false;
    throw IntentError("\"" + std::string(parameter) + "\" takes true or false, not \"" + std::string(text) + "\"");
  } else if constexpr (std::is_same_v<Scalar, std::string>) {
    return std::string(text);
  } else {
    if (const std::optional<Scalar> found = enumFromRaw<Scalar>(text)) return *found;
    std::vector<std::string> known;
    for (const auto& entry : AppEnum<Scalar>::cases) known.emplace_back(entry.rawValue);
    throw IntentError("\"" + std::string(parameter) + "\" takes one of " + joined(known, ", ") + ", not \"" +
                      std::string(text) + "\"");
  }
}

template <class Scalar>
void describeScalar(ParameterDefinition& definition) {
  definition.kind = kindOf<Scalar>();
  if constexpr (AppEnumeration<Scalar>) definition.enumeration = enumDisplayTable<Scalar>();
}

}  // namespace intent_detail

template <class Value>
ParameterDefinition describeParameter(const IntentParameter<Value>& parameter) {
  using namespace intent_detail;
  ParameterDefinition definition{
      .name = std::string(parameter.name),
      .title = std::string(parameter.title),
      .description = parameter.description ? std::optional(std::string(*parameter.description)) : std::nullopt,
  };
  if constexpr (EntityList<Value>) {
    using Entity = typename EntityListOf<Value>::type;
    definition.kind = ParameterKind::entities;
    definition.entityTypeTitle = std::string(AppEntity<Entity>::typeTitle);
    definition.suggestedEntities = []() -> Awaitable<std::vector<EntityChoice>> {
      std::vector<EntityChoice> choices;
      const typename AppEntity<Entity>::Query query;
      const std::vector<Entity> suggested = co_await query.suggestedEntities();
      for (const Entity& entity : suggested)
        choices.push_back({.id = AppEntity<Entity>::id(entity), .display = AppEntity<Entity>::display(entity)});
      co_return choices;
    };
    if (parameter.value) {
      std::vector<std::string> ids;
      for (const Entity& entity : *parameter.value) ids.push_back(AppEntity<Entity>::id(entity));
      definition.defaultText = joined(ids, ",");
    }
  } else if constexpr (isOptional<Value>) {
    describeScalar<typename Value::value_type>(definition);
    if (parameter.value) definition.defaultText = textOf(*parameter.value);
    else definition.requirement = ParameterRequirement::needsValue;
  } else {
    describeScalar<Value>(definition);
    definition.defaultText = textOf(parameter.value);
  }
  return definition;
}

// Sets the parameter from its text form; entity ids resolve through the entity's query,
// and ids that name nothing drop out.
template <class Value>
Awaitable<void> assignParameter(IntentParameter<Value>& parameter, std::string text) {
  using namespace intent_detail;
  if constexpr (EntityList<Value>) {
    using Entity = typename EntityListOf<Value>::type;
    const typename AppEntity<Entity>::Query query;
    const std::vector<std::string> ids = commaSeparated(text);
    parameter.value = co_await query.entities(ids);
  } else if constexpr (isOptional<Value>) {
    parameter.value = scalarFrom<typename Value::value_type>(parameter.name, text);
  } else {
    parameter.value = scalarFrom<Value>(parameter.name, text);
  }
}

}  // namespace quorvel
