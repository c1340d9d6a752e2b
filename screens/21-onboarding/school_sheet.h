#pragma once
// The sheet in which a signed-in student sees the school of the account, changes it
// (through the school picker, or by asking for a missing school, which clears it), and
// confirms an address of that school with a six-digit code to unlock its extras. The
// current school is looked up afresh at every render from the onboarding state and the
// directory. On wide layouts the shell's container frames it; otherwise it brings its
// own navigation bar. Reads the app model from the environment.
//
//   case AppSheet::Plain::school: return SchoolSheet();

#include <string>
#include <variant>

#include "app/model/app_model.h"
#include "app/model/weak_app_model.h"
#include "model/school_info.h"
#include "platform/ui/view/view_state.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View SchoolSheet();

// The verification card's view state, owned by the sheet.
struct SchoolVerification {
  struct Idle {
    friend bool operator==(const Idle&, const Idle&) = default;
  };
  struct Sending {
    friend bool operator==(const Sending&, const Sending&) = default;
  };
  struct Sent {
    std::string address;
    friend bool operator==(const Sent&, const Sent&) = default;
  };
  struct Verifying {
    std::string address;
    friend bool operator==(const Verifying&, const Verifying&) = default;
  };
  using Phase = std::variant<Idle, Sending, Sent, Verifying>;
  enum class Field { email, code };

  WeakAppModel model;
  State<Phase> phase;
  State<std::string> email;
  State<std::string> code;
  State<std::optional<std::string>> message;
  State<std::optional<Field>> focus;

  void sendCode() const;
  void filterCode(const std::string& value, const std::string& address) const;
  void confirmCode(const std::string& address) const;
  void useDifferentAddress() const;
  void reset() const;
};

// The rows of the card for the current phase, and the section's footer.
Views verificationCard(const SchoolVerification& card, const SchoolInfo& school);
std::string verificationCaption(const SchoolInfo& school);

}  // namespace quorvel
