#pragma once
// The kit's control for a time of day that the caller keeps as an "HH:mm" string:
// the title, then an hour box and a minute box of two digits each. What is typed is
// filtered to digits; a box that fills up writes the clamped time to the binding at
// once, and leaving a box (or pressing return) tidies both boxes into two-digit form.
// Text that cannot be read as a time never reaches the binding: the boxes are put
// back from it instead.
//
//   TimeField("Starts", Binding<std::string>([&] { return draft.start; }, [&](std::string time) { draft.start = time;
//   }))

#include <string>

#include "platform/ui/view/views.h"

namespace quorvel {

View TimeField(std::string title, Binding<std::string> time);

}  // namespace quorvel
