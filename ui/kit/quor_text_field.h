#pragma once
// The kit's single-line text input: a rounded, filled box at least 48 high whose
// one-point border tells, by colour, whether the text is invalid (the caller's
// verdict), the field has focus, or neither. The field validates nothing itself and
// keeps only its focus; edits go to `text`, return runs `onSubmit`.
//
//   QuorTextField("Email", email, "you@university.edu", TextFieldOptions::Keyboard::email, "email",
//                 TextFieldOptions::Capitalization::never, !isValidEmail(email.get()), Theme::surfaceColor(), "done",
//                 [&] { sendCode(); })

#include <functional>
#include <string>

#include "platform/ui/view/views.h"

namespace quorvel {

// An empty `prompt` shows `title` as the placeholder. Autocorrection is off exactly for
// the e-mail keyboard.
View QuorTextField(std::string title, Binding<std::string> text, std::string prompt,
                   TextFieldOptions::Keyboard keyboard, std::string contentType,
                   TextFieldOptions::Capitalization capitalization, bool invalid, DynamicColor fill,
                   std::string submitLabel, std::function<void()> onSubmit);

}  // namespace quorvel
