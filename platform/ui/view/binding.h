#pragma once
// A two-way reference to a value owned elsewhere (view state, a model field):
// controls read through `get` and write through `set`, and a setter may rewrite
// what it is given (a field that filters its text).
//
//   Binding<std::string> code{[&] { return model.code.get(); },
//                             [&](std::string text) { model.code.set(digitsOnly(text)); }};

#include <functional>
#include <memory>

namespace quorvel {

template <class T>
class Binding {
public:
  Binding(std::function<T()> getter, std::function<void(T)> setter)
      : getter(std::move(getter)), setter(std::move(setter)) {}

  // A binding that always reads `value` and ignores writes (previews, fixed controls).
  static Binding constant(T value) {
    return Binding([value] { return value; }, [](T) {});
  }

  T get() const { return getter(); }
  void set(T value) const { setter(std::move(value)); }

private:
  std::function<T()> getter;
  std::function<void(T)> setter;
};

}  // namespace quorvel
