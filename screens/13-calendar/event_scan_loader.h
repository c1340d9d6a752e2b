#pragma once
// What the student watches while a picture is read into an event: the picture as a tile
// with the reading effect and a light running round its border, and the three steps
// ticking off below it. Once the calendar's own reading holds its event (`found`, in the
// `found` phase) the tile gives way to that event's ticket. Standing alone it dims what
// lies beneath and floats on a card; inside the event picture sheet it draws neither.
// A view of what its caller passes: it starts no work of its own.
//
//   EventScanLoader(photo, EventScanPhase::reading, std::nullopt, EventScanLoaderPlace::insideSheet)

#include <optional>
#include <string>
#include <vector>

#include "backend/scan_replies.h"
#include "platform/graphics/geometry.h"
#include "platform/image/image.h"
#include "platform/ui/view/views.h"
#include "screens/14-photo-input/scan_loader_view.h"

namespace quorvel {

// The progress of one event scan, in this order; the value indexes the loader's steps.
enum class EventScanPhase { uploading = 0, reading = 1, found = 2 };

// "Sending your picture", "Reading the picture", "Filling in your event".
const std::vector<std::string>& eventScanStepTexts();

enum class EventScanLoaderPlace { alone, insideSheet };
View EventScanLoader(ImageRef photo, EventScanPhase phase, std::optional<ScanEventRow> found,
                     EventScanLoaderPlace place);

// The tile of a picture `width` × `height` points: its proportion (at least 0.2) fitted
// into 250 × 280.
Size eventScanTileSize(double width, double height);
// Earlier steps are done, the phase's own is active; in `found` every step is done.
ScanStepState eventScanStepState(std::size_t index, EventScanPhase phase);
// "Reading your picture. Reading the picture."
std::string eventScanLoaderLabel(EventScanPhase phase);

}  // namespace quorvel
