#pragma once
// App entities: values a setting picks from the student's own data (a subject, a
// friend), each with a text identifier that stored configurations keep and a display
// title. An entity type takes part by specialising `AppEntity` with its type title, its
// identifier and display, and its query: the entities for identifiers (in the query's
// own order, unknown ones dropped) and the suggested ones offered as choices.
//
//   template <> struct AppEntity<FriendEntity> {
//     static constexpr std::string_view typeTitle = "Friend";
//     static std::string id(const FriendEntity& friendEntity) { return friendEntity.id; }
//     static DisplayRepresentation display(const FriendEntity& friendEntity) { return {.title = friendEntity.name}; }
//     using Query = FriendQuery;  // entities(ids), suggestedEntities(), both Awaitable
//   };

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "platform/intents/app_enum.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

template <class Entity>
struct AppEntity;

template <class Entity>
concept AppEntityType = requires(const Entity& entity, const std::vector<std::string>& ids) {
  { AppEntity<Entity>::typeTitle } -> std::convertible_to<std::string_view>;
  { AppEntity<Entity>::id(entity) } -> std::convertible_to<std::string>;
  { AppEntity<Entity>::display(entity) } -> std::convertible_to<DisplayRepresentation>;
  { typename AppEntity<Entity>::Query{}.entities(ids) } -> std::same_as<Awaitable<std::vector<Entity>>>;
  { typename AppEntity<Entity>::Query{}.suggestedEntities() } -> std::same_as<Awaitable<std::vector<Entity>>>;
};

// An entity without its C++ type, as a settings form offers it.
struct EntityChoice {
  std::string id;
  DisplayRepresentation display;
  friend bool operator==(const EntityChoice&, const EntityChoice&) = default;
};

}  // namespace quorvel
