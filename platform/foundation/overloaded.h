#pragma once
// One visitor made of several lambdas, one per case of a variant.
//
//   std::visit(Overloaded{[](const Chat& chat) { ... }, [](const Exam& exam) { ... }}, route.destination);

namespace quorvel {

template <class... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};

}  // namespace quorvel
