// The verification card of the school sheet: an address of the school, then the code
// mailed to it. A confirmed address re-reads the school status from the backend, which
// then records the school as verified, and shows "School verified".
#include "backend/auth_service.h"
#include "backend/school_records.h"
#include "platform/runtime/task.h"
#include "platform/text/case_mapping.h"
#include "platform/text/graphemes.h"
#include "platform/ui/view/transaction.h"
#include "screens/21-onboarding/code_boxes.h"
#include "screens/21-onboarding/school_sheet.h"
#include "ui/theme/email_address.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;
using Phase = SchoolVerification::Phase;

constexpr double verifiedToastSeconds = 2.4;

Awaitable<void> requestSchoolCode(SchoolVerification card, std::string address) {
  // Holds the model for the whole coroutine, so that it still exists when the backend answers,
  // even if the rest of the app has let go of it.
  const std::shared_ptr<AppModel> model = card.model->shared_from_this();
  try {
    // A named body: g++ 12 destroys the temporaries of a co_await expression twice.
    SchoolEmailBody body{.action = "send", .email = address};
    co_await model->auth.verifySchoolEmail(std::move(body));
    // The old code goes before the phase changes, so the code field never appears with digits from
    // an earlier mail. Focus comes last because that field is only built once the phase is Sent.
    card.code.set("");
    card.phase.set(SchoolVerification::Sent{address});
    card.focus.set(SchoolVerification::Field::code);
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    // Cancellation is passed on before anything is written, so a request that was called off shows
    // no error.
    if (isCancellation(error)) throw;
    card.message.set(schoolEmailMessage(error));
    // Idle brings back the address field. The address was not cleared, so the student can correct
    // it or send again.
    card.phase.set(SchoolVerification::Idle{});
  }
}

Awaitable<void> confirmSchoolCode(SchoolVerification card, std::string code, std::string address) {
  const std::shared_ptr<AppModel> model = card.model->shared_from_this();
  try {
    SchoolEmailBody body{.action = "confirm", .email = address, .code = code};
    co_await model->auth.verifySchoolEmail(std::move(body));
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (isCancellation(error)) throw;
    card.message.set(schoolEmailMessage(error));
    // A refused code returns to Sent with the same address, so another can be typed without a new
    // mail. Emptying the field runs filterCode() once more, which finds no digits and confirms
    // nothing.
    card.phase.set(SchoolVerification::Sent{address});
    card.code.set("");
    co_return;
  }
  // The phase is still Verifying during this wait, so the button keeps saying "Checking…" until
  // the school status has been read again. Only then are the fields emptied and the toast shown.
  co_await model->refreshSchoolFromProfile();
  card.phase.set(SchoolVerification::Idle{});
  card.code.set("");
  card.email.set("");
  model->flashToast("School verified", verifiedToastSeconds);
}

View messageRow(const SchoolVerification& card) {
  if (!card.message.get()) return EmptyView();
  return Text(*card.message.get()).font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::destructiveColor());
}

// Turns the one shared focus value into a yes or no for a single field. A field that loses focus
// clears the value only while it still names that field. When focus moves from email to code and
// code reports first, the late "false" from email finds code there and leaves it alone.
Binding<bool> focusBinding(const State<std::optional<SchoolVerification::Field>>& focus,
                           SchoolVerification::Field field) {
  return Binding<bool>([focus, field] { return focus.get() == field; },
                       [focus, field](bool focused) {
                         if (focused) focus.set(field);
                         else if (focus.get() == field) focus.set(std::nullopt);
                       });
}

// The rows for Idle and Sending. While sending, field and button are both locked, so the address
// on screen stays the one being mailed. The hint ends after the "@" for a school without a domain.
Views emailRows(const SchoolVerification& card, const SchoolInfo& school) {
  const bool sending = std::holds_alternative<SchoolVerification::Sending>(card.phase.get());
  TextFieldOptions options{.keyboard = TextFieldOptions::Keyboard::email,
                           .contentType = "email",
                           .capitalization = TextFieldOptions::Capitalization::never,
                           .autocorrection = false,
                           .submitLabel = "send",
                           .placeholderColor = Theme::mutedColor()};
  return {
      TextField("you@" + school.shortestDomain().value_or(""), card.email.binding(), options)
          .focused(focusBinding(card.focus, SchoolVerification::Field::email))
          .onSubmit([card] { card.sendCode(); })
          .accessibilityLabel("School email")
          .disabled(sending),
      Button(sending ? "Sending…" : "Send code", [card] { card.sendCode(); })
          .disabled(!isValidEmail(card.email.get()) || sending),
  };
}

// The rows for Sent and Verifying. The address comes from the phase, not from the email field, so
// a code is checked against the address it was mailed to.
Views codeRows(const SchoolVerification& card, const std::string& address) {
  const bool verifying = card.phase.get() == Phase(SchoolVerification::Verifying{address});
  TextFieldOptions options{.keyboard = TextFieldOptions::Keyboard::numberPad,
                           .contentType = "one-time-code",
                           .placeholderColor = Theme::mutedColor()};
  View field = TextField("6 digit code", card.code.binding(), options)
                   .focused(focusBinding(card.focus, SchoolVerification::Field::code))
                   .accessibilityLabel("6 digit code");
  field.onChange<std::string>(
      card.code.get(), [card, address](const std::string&, const std::string& now) { card.filterCode(now, address); });
  return {
      Text("We sent a 6 digit code to " + address + ".")
          .font(Font::system(TextStyle::footnote))
          .foregroundStyle(Theme::mutedColor()),
      std::move(field),
      Button(verifying ? "Checking…" : "Verify", [card, address] { card.confirmCode(address); })
          .disabled(text::graphemeCount(card.code.get()) != CodeBoxes::boxCount || verifying),
      Button("Use a different address", [card] { card.useDifferentAddress(); }),
  };
}

}  // namespace

void SchoolVerification::sendCode() const {
  // The cleaned, lower-cased address is what gets checked, mailed and stored in the phase; the
  // field keeps the student's own spelling.
  const std::string address = text::lowercased(trimmedEmail(email.get()));
  if (!isValidEmail(address)) return;
  if (std::holds_alternative<Sending>(phase.get())) return;
  message.set(std::nullopt);
  // Set before the task starts, so a second tap or submit meets Sending above and returns. The
  // task gets a copy of the card, whose states are the same ones the view reads.
  phase.set(Sending{});
  model.start(requestSchoolCode(*this, address));
}

void SchoolVerification::filterCode(const std::string& value, const std::string& address) const {
  const std::string cleaned = numericPrefix(value, CodeBoxes::boxCount);
  // Writing the cleaned text back triggers this filter again; the second pass finds nothing to
  // change, so it ends there. It must come before confirmCode(), which reads the field's state and
  // not this value.
  if (cleaned != value) code.set(cleaned);
  // The last digit confirms by itself, without a tap on "Verify".
  if (text::graphemeCount(cleaned) == CodeBoxes::boxCount) confirmCode(address);
}

void SchoolVerification::confirmCode(const std::string& address) const {
  if (text::graphemeCount(code.get()) != CodeBoxes::boxCount) return;
  // A pasted text that is cut to a full code reaches this twice, once from the paste and once from
  // the corrected text. The second call finds the phase already Verifying and sends nothing.
  if (phase.get() == Phase(Verifying{address})) return;
  message.set(std::nullopt);
  phase.set(Verifying{address});
  model.start(confirmSchoolCode(*this, code.get(), address));
}

// Keeps the typed address for editing, unlike reset(), which empties that too.
void SchoolVerification::useDifferentAddress() const {
  phase.set(Idle{});
  code.set("");
  message.set(std::nullopt);
}

void SchoolVerification::reset() const {
  email.set("");
  code.set("");
  message.set(std::nullopt);
  phase.set(Idle{});
}

// The phase alone decides which rows show. An error message goes last under either set, since both
// sending and confirming can fail.
Views verificationCard(const SchoolVerification& card, const SchoolInfo& school) {
  Views rows;
  const Phase& phase = card.phase.get();
  if (const auto* sent = std::get_if<SchoolVerification::Sent>(&phase)) rows = codeRows(card, sent->address);
  else if (const auto* verifying = std::get_if<SchoolVerification::Verifying>(&phase))
    rows = codeRows(card, verifying->address);
  else rows = emailRows(card, school);
  if (card.message.get()) rows.push_back(messageRow(card));
  return rows;
}

std::string verificationCaption(const SchoolInfo& school) {
  return "Confirm an address at " + school.name +
         (school.features.empty()
              ? " to show that you study there."
              : " to unlock its extras, like the cafeteria menu. You do not need to change how you sign in.");
}

}  // namespace quorvel
