#pragma once
// Per-view state, keyed by the identity path of the view that owns it. A slot
// lives while its view stays on screen: the render that no longer reaches it
// drops it, so a view that comes back starts fresh, as the platform does. The
// screens of a tab view's other tabs are the exception: they keep their state
// for their return. Slots are observable, so writing one re-renders the views
// that read it.
//
//   State<bool> expanded = context.state("expanded", false);
//   Button("More", [expanded] { expanded.set(!expanded.get()); })

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/observation/observed.h"
#include "platform/ui/view/binding.h"

namespace quorvel {

struct StateSlot {
  virtual ~StateSlot() = default;
};

template <class T>
struct TypedStateSlot final : StateSlot {
  explicit TypedStateSlot(T initial) : value(std::move(initial)) {}
  Observed<T> value;
};

// A handle to one slot. Copies share the slot; a handle outliving its view writes
// to a slot no render reads any more, which changes nothing on screen.
template <class T>
class State {
public:
  explicit State(std::shared_ptr<TypedStateSlot<T>> slot) : slot(std::move(slot)) {}

  const T& get() const { return slot->value.get(); }
  void set(T value) const { slot->value.set(std::move(value)); }
  template <class Mutation>
  void mutate(Mutation&& mutation) const {
    slot->value.mutate(std::forward<Mutation>(mutation));
  }
  Binding<T> binding() const {
    return Binding<T>([slot = slot] { return slot->value.get(); },
                      [slot = slot](T value) { slot->value.set(std::move(value)); });
  }

private:
  std::shared_ptr<TypedStateSlot<T>> slot;
};

class ViewStateStore {
  struct Entry;

public:
  // A slot reached in a render; stays valid while every render reaches it.
  using Reached = Entry*;

  // The slot `key` (identity path and name), made from `initial` if this is its first render.
  template <class T>
  std::shared_ptr<TypedStateSlot<T>> slot(const std::string& key, const T& initial) {
    auto found = slots.find(key);
    return slotIn(found != slots.end() ? found->second : slots[key], initial);
  }
  // The same for the key `path` + "#" + `name`, spelled out in a buffer the store keeps, so a
  // render that finds its slots allocates nothing.
  template <class T>
  std::shared_ptr<TypedStateSlot<T>> slot(const std::string& path, const std::string& name, const T& initial) {
    keyBuffer.assign(path);
    keyBuffer += '#';
    keyBuffer += name;
    return slot(keyBuffer, initial);
  }

  void beginRender() {
    ++generation;
    reachedThisRender.clear();
    keptUnder.clear();
  }
  // Keeps the slots of the view at `path` and of every view under it through this render,
  // although the render does not reach them.
  void keepUnder(std::string path) { keptUnder.push_back(std::move(path)); }
  // The slots this render reached so far, in order: a view that keeps what it made in an
  // earlier render names the ones that holds with `reachAgain`, so they stay.
  const std::vector<Reached>& reached() const { return reachedThisRender; }
  void reachAgain(const std::vector<Reached>& slots) {
    for (Entry* entry : slots) entry->generation = generation;
    reachedThisRender.insert(reachedThisRender.end(), slots.begin(), slots.end());
  }
  // Drops the slots the render did not reach.
  void endRender();
  std::size_t size() const { return slots.size(); }

private:
  struct Entry {
    std::shared_ptr<StateSlot> slot;
    std::uint64_t generation = 0;
  };
  template <class T>
  std::shared_ptr<TypedStateSlot<T>> slotIn(Entry& entry, const T& initial) {
    if (entry.generation != generation) reachedThisRender.push_back(&entry);
    entry.generation = generation;
    auto typed = std::dynamic_pointer_cast<TypedStateSlot<T>>(entry.slot);
    if (!typed) {
      typed = std::make_shared<TypedStateSlot<T>>(initial);
      entry.slot = typed;
    }
    return typed;
  }
  std::unordered_map<std::string, Entry> slots;
  std::vector<Reached> reachedThisRender;
  std::vector<std::string> keptUnder;
  std::uint64_t generation = 0;
  std::string keyBuffer;
};

}  // namespace quorvel
