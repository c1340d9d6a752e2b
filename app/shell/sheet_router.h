#pragma once
// The one place where a sheet value becomes its screen, and the title every
// presentation of it shows (the bottom sheet's title line, the side panel's header,
// the dock chip's tooltip). The router passes a screen only what the sheet value
// carries; the screen reads the app model from the environment.
//
//   View content = sheetContent(*model.sheet.get());
//   std::string header = title(sheet).value_or("");

#include <optional>
#include <string>

#include "app/model/app_sheet.h"
#include "platform/graphics/color.h"
#include "platform/ui/view/view.h"

namespace quorvel {

View sheetContent(const AppSheet& sheet);
// Whether the sheet is the payload-free case `plain`.
bool isPlainSheet(const AppSheet& sheet, AppSheet::Plain plain);
// Also `AppSheet.title`. None for the Student Kit card; a friend the directory does not
// know is "Friend".
std::optional<std::string> title(const AppSheet& sheet);

// The background of the navigation container around `content`, from system version 18
// on; unchanged before.
View navigationContainerBackground(View content, DynamicColor color);

}  // namespace quorvel
