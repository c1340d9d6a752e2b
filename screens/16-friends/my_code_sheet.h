#pragma once
// The sheet with the student's own friend code: the QR picture of its friend link, the
// code as two groups of five to type, and "Reset code", which asks the backend for a
// new one. The code is fetched each time the sheet comes on screen and never stored.
// The picture is drawn once per code at 640 pixels and shown at 232 pt without
// interpolation, on a white card whose 18 pt margin adds to the picture's own quiet
// zone of four modules.
//
//   MyCodeSheet()

#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

View MyCodeSheet();

// "ABCDE 23456" for a code of ten characters, any other code as it came.
std::string myCodeText(const std::string& code);

}  // namespace quorvel
