#pragma once
// The kit's single-line text input: a rounded, filled box at least 48 high whose
// one-point border tells, by colour, whether the text is invalid (the caller's
// verdict), the field has focus, or neither. The field validates nothing itself and
// keeps only its focus; edits go to `text`, return runs `onSubmit`.
//
//   QuorTextField("Email", email, {.prompt = "you@university.edu", .keyboard = TextFieldOptions::Keyboard::email,
//                                  .contentType = "email", .capitalization = TextFieldOptions::Capitalization::never,
//                                  .invalid = !isValidEmail(email.get()), .onSubmit = [&] { sendCode(); }})

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/view/views.h"

namespace quorvel {

struct QuorTextFieldOptions {
  // The placeholder; when empty, the title stands in.
  std::string prompt;
  TextFieldOptions::Keyboard keyboard = TextFieldOptions::Keyboard::standard;
  std::string contentType;
  TextFieldOptions::Capitalization capitalization = TextFieldOptions::Capitalization::sentences;
  // The caller's verdict on the text.
  bool invalid = false;
  // The theme's surface colour when none.
  std::optional<DynamicColor> fill;
  std::string submitLabel = "done";
  std::function<void()> onSubmit;
};

// Autocorrection is off exactly for the e-mail keyboard.
View QuorTextField(std::string title, Binding<std::string> text, QuorTextFieldOptions options);

}  // namespace quorvel
