#pragma once
// The panel over the whole window that offers the phone app: the beta test explained, a
// QR code of the beta invitation link for the phone's camera, buttons that open and copy
// the link, and the note that the store version is not out yet. A click on the dimmed
// backdrop, the round close button or Escape closes it (`AppModel.getAppOpen`); "Copy
// link" reads "Copied" for the rest of one showing. The link is a build setting. The app
// model comes from the environment.
//
//   if (model.getAppOpen.get()) layer = MacGetAppPanel();

#include <string>

#include "platform/image/image.h"
#include "platform/ui/view/view.h"
#include "platform/url/url.h"

namespace quorvel {

inline constexpr double macGetAppPanelWidth = 560;

// The beta invitation link, parsed once from the build setting.
const Url& betaInvitationLink();

// The QR code of `text` with 8 pixels a module (a 4-module quiet zone around it); null
// when the text does not fit in a code.
ImageRef getAppQRImage(const std::string& text);

View MacGetAppPanel();

}  // namespace quorvel
