#pragma once
// The widgets' typography: a section label with a count badge or a trailing note, a
// caption, a symbol-and-text line, a compact title and detail, a big number with a unit,
// a rounded tile that holds other views and a title over a caption. Texts are drawn as
// given; the callers choose the sizes, none of these reads the family.
//
//   VStack(6, HorizontalAlignment::leading, {WLabel("Today", std::nullopt, "3 left"), WHero("42", "min", 36)})
//   WSmallPanel(44, 44, {WPanelText("Maths", "Room 2.14")})

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/view/views.h"

namespace quorvel {

// `badge` of 1 or more shows the count on an accent capsule instead of `trailing`. The
// label takes `color`, else the accent; the capsule always the accent.
View WLabel(std::string text, std::optional<DynamicColor> color = std::nullopt,
            std::optional<std::string> trailing = std::nullopt, std::int64_t badge = 0);
View WCaption(std::string text);
// `symbol` names a system symbol.
View WMeta(std::string symbol, std::string text, double size);
View WSmallTitle(std::string text, int lines);
View WSmallDetail(std::string text);
View WHero(std::string text, std::optional<std::string> unit, double size);
// A tile as wide as offered, between `height` and `maxHeight` tall, its content in a row.
View WSmallPanel(double height, double maxHeight, Views content);
View WPanelText(std::string title, std::string caption);

}  // namespace quorvel
