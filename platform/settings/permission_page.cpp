#include "platform/settings/permission_page.h"

#include "platform/ui/view/views.h"

namespace quorvel {

using namespace views;

View& presentPermissionPage(View& view, PermissionPage& page, std::function<PermissionPageContent()> content) {
  Binding<bool> shown([&page] { return page.isShowing(); },
                      [&page](bool showing) {
                        if (!showing) page.close();
                      });
  return view.sheet(
      shown,
      [&page, content = std::move(content)] {
        PermissionPageContent shownContent = content();
        return NavigationStack(Form({Section(EmptyView(), {Toggle(shownContent.switchLabel, shownContent.allowed)},
                                             Text(shownContent.footer))}))
            .navigationTitle(shownContent.title)
            .toolbarItem(View::ToolbarPlacement::confirmation, Button("Done", [&page] { page.close(); }));
      },
      {.detents = {"medium"}});
}

}  // namespace quorvel
