#pragma once
// The device-owner authentication of the page a view is shown in, as an environment
// value: the app's root places the page's password prompt (`PamAuthentication`) there,
// tests a scripted one. The card screen and the locker section ask it before they
// reveal, change or remove a secret.
//
//   root.environment<OwnerAuthenticationKey>(&pageAuthentication);
//   DeviceOwnerAuthentication& owner = ownerAuthentication(context);

#include <stdexcept>

#include "platform/localauth/device_owner_authentication.h"
#include "platform/ui/view/view_context.h"

namespace quorvel {

struct OwnerAuthenticationKey {
  using Value = DeviceOwnerAuthentication*;
  static Value defaultValue() { return nullptr; }
};

// A view that guards a secret, built where no authentication was placed, is a programming error.
inline DeviceOwnerAuthentication& ownerAuthentication(ViewContext& context) {
  DeviceOwnerAuthentication* owner = context.environment().value<OwnerAuthenticationKey>();
  if (owner == nullptr) throw std::logic_error("This view needs the device-owner authentication in its environment");
  return *owner;
}

}  // namespace quorvel
