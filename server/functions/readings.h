#pragma once
// The scan functions' readings themselves, as the reader process runs them: the
// pictures decoded and read, and the reply JSON the apps decode, without the
// reading's id and the readings left (the gateway adds those).

#include "server/functions/reading_frames.h"
#include "server/reader/scan_reader.h"

namespace quorvel::server {

// The reading's reply, or why it has none; never throws. `asked`: when its time
// budget began.
ReadingAnswer answerReading(const ReadingRequest& request, reader::ReadingAsked asked);

}  // namespace quorvel::server
