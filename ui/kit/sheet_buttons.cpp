/*
 * Both public functions pass a role and the action to one shared builder. It returns a Component,
 * so the system version is read from the environment when the view is drawn, not when the button
 * is asked for.
 */
#include "ui/kit/sheet_buttons.h"

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel {

namespace {

// The two buttons differ only in these values.
struct SheetButtonRole {
  // Plain pointers are enough, as both roles are made from string literals, which live as long as
  // the program.
  const char* symbol;
  const char* name;
  const char* platformLook;
};

View sheetButton(const SheetButtonRole& role, std::function<void()> action) {
  return views::Component([role, action = std::move(action)](ViewContext& context) {
    View button = views::Button(views::Image(role.symbol), action);
    if (context.environment().systemVersion >= 26) views::buttonStyle(button, role.platformLook);
    button.accessibilityLabel(role.name);
    return button;
  });
}

}  // namespace

View QuorCloseButton(std::function<void()> action) {
  return sheetButton({"xmark", "Close", "glass"}, std::move(action));
}

View QuorConfirmButton(std::function<void()> action) {
  return sheetButton({"checkmark", "Done", "glassProminent"}, std::move(action));
}

}  // namespace quorvel
