#pragma once
// The sheet that turns a picture of an invitation, a poster or a message into a new
// calendar event: the student chooses or drops a picture, watches it being read, picks
// the event found (one shown as its ticket, several as rows) and gets the event sheet
// filled in from it, not yet saved. A failure shows its text with "Try again". While it
// reads or holds a result it reports panel work "scan-event", so closing it parks it.
// The sheet of `AppSheet::Plain::scanEvent`; the app model comes from the environment.
//
//   EventPictureSheet()

#include "platform/ui/view/views.h"

namespace quorvel {

View EventPictureSheet();

}  // namespace quorvel
