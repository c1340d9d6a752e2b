/*
 * Shows a permission's switch in a medium-height sheet whose visibility is bound to the page's
 * observed flag. The "Done" button and a dismissal of the sheet both end in the page's close().
 */
#include "platform/settings/permission_page.h"

#include "platform/ui/view/views.h"

namespace quorvel {

using namespace views;

View& presentPermissionPage(View& view, PermissionPage& page, std::function<PermissionPageContent()> content) {
  Binding<bool> shown([&page] { return page.isShowing(); },
                      [&page](bool showing) {
                        // A write of true is dropped here; the flag is raised through the page's
                        // open().
                        if (!showing) page.close();
                      });
  // The builder owns the callback, so whatever the callback captures by reference must outlive the
  // views too.
  return view.sheet(shown,
                    [&page, content = std::move(content)] {
                      PermissionPageContent shownContent = content();
                      // The bar's title and button belong to the stack's page, not to the stack.
                      View form = Form({Section(EmptyView(), {Toggle(shownContent.switchLabel, shownContent.allowed)},
                                                Text(shownContent.footer))});
                      form.navigationTitle(shownContent.title)
                          .toolbarItem(View::ToolbarPlacement::confirmation, Button("Done", [&page] { page.close(); }));
                      return NavigationStack(std::move(form));
                    },
                    {.detents = {"medium"}});
}

}  // namespace quorvel
