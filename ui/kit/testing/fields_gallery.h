#pragma once
// The gallery's "fields" screen: a time field, a text field that judges an e-mail
// address, the colour-theme picker and a preview of the theme in use, on the theme's
// page colour, with the bound values shown as texts the browser tests read.

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View fieldsGallery(ViewContext& context);

}  // namespace quorvel
