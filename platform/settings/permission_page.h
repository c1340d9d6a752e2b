#pragma once
// The app's own page in the system's settings app for a permission the student answers
// in a prompt (notifications, the calendar). There is no settings app here, so the
// stand-in that keeps the permission keeps its page as well: a sheet over the window
// with the one switch that grants the permission or takes it back, open until its
// "Done" or the sheet's own dismissal. Main queue only.
//
//   PermissionPage page;  // a member of the stand-in
//   page.open();          // "Settings" in a toast
//   presentPermissionPage(layer, page, [&] { return PermissionPageContent{...}; });

#include <functional>
#include <string>

#include "platform/observation/observed.h"
#include "platform/ui/view/binding.h"
#include "platform/ui/view/view.h"

namespace quorvel {

class PermissionPage {
public:
  // Observed.
  bool isShowing() const { return showing.get(); }
  void open() { showing.set(true); }
  void close() { showing.set(false); }

private:
  Observed<bool> showing{false};
};

struct PermissionPageContent {
  std::string title;
  std::string switchLabel;
  // What the app does with the permission, under the switch.
  std::string footer;
  Binding<bool> allowed;
};

// Presents the page on `view` while it is open. The page must outlive the views.
View& presentPermissionPage(View& view, PermissionPage& page, std::function<PermissionPageContent()> content);

}  // namespace quorvel
