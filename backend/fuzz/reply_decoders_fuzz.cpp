// Feeds one reply body to every decoder of the backend client. A decoder may refuse a
// body only with `json::DecodingError`; the error-reply decoders never refuse; a session
// that decodes reads back the same after being stored; a realtime frame that decodes
// reads back the same after being encoded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "backend/auth_session.h"
#include "backend/card_row.h"
#include "backend/error_replies.h"
#include "backend/fast_track.h"
#include "backend/friend_request_records.h"
#include "backend/friend_rows.h"
#include "backend/meetup_chat_records.h"
#include "backend/meetup_records.h"
#include "backend/meetup_reminder_records.h"
#include "backend/menu_row.h"
#include "backend/notification_records.h"
#include "backend/planner_rows.h"
#include "backend/profile_records.h"
#include "backend/realtime_message.h"
#include "backend/row_fields.h"
#include "backend/safety_records.h"
#include "backend/scan_replies.h"
#include "backend/school_records.h"
#include "backend/sharing_records.h"

namespace quorvel {
namespace {

// Swallows the one permitted refusal. An exception of another type leaves the fuzz target
// uncaught, which ends the run and reports the input.
template <class Decode>
void refusesOnlyAsDecodingError(Decode decode) {
  try {
    decode();
  } catch (const json::DecodingError&) {
  }
}

// Each decoder gets its own wrapper, so a refusal by one does not keep the same reply from the
// next.
void decodeAsRows(const json::Json& reply) {
  // The text names the rows for the decoder, and the function after it decodes one row of the
  // array.
  refusesOnlyAsDecodingError([&] { json::decodeRows<MenuRow>(reply, "menu", decodeMenuRow); });
  refusesOnlyAsDecodingError([&] { json::decodeRows<MeetupReminderRow>(reply, "reminders", decodeMeetupReminderRow); });
  refusesOnlyAsDecodingError([&] { decodeProfileRow(reply); });
  refusesOnlyAsDecodingError([&] { decodeAnswersRow(reply); });
  refusesOnlyAsDecodingError([&] { decodeCardRow(reply); });
  refusesOnlyAsDecodingError([&] { decodeSchoolSelection(reply); });
}

// The friends, meetup, chat, feed and safety replies. A live chat record is never
// refused, only dropped, and a kept message's ids are in the platform's form.
void decodeSocialReplies(const json::Json& reply) {
  refusesOnlyAsDecodingError([&] { decodeFriendRows(reply); });
  refusesOnlyAsDecodingError([&] { decodeFriendSlotRows(reply); });
  refusesOnlyAsDecodingError([&] { decodeFriendPlanRows(reply); });
  refusesOnlyAsDecodingError([&] { decodeFriendCodeResult(reply); });
  refusesOnlyAsDecodingError([&] { decodeInviteResult(reply); });
  refusesOnlyAsDecodingError([&] { decodeClassmateRows(reply); });
  refusesOnlyAsDecodingError([&] { decodeBlockedUserRows(reply); });
  refusesOnlyAsDecodingError([&] { decodeReportResult(reply); });
  refusesOnlyAsDecodingError([&] { decodePushPrefs(reply); });
  refusesOnlyAsDecodingError([&] { json::decodeRows<MeetupRow>(reply, "meetups", decodeMeetupRow); });
  refusesOnlyAsDecodingError([&] { decodeMeetupRespondResult(reply); });
  refusesOnlyAsDecodingError([&] { decodeMeetupSendResult(reply); });
  refusesOnlyAsDecodingError([&] { json::decodeRows<MeetupMessageRow>(reply, "messages", decodeMeetupMessageRow); });
  refusesOnlyAsDecodingError([&] { decodeMeetupMessageSendResult(reply); });
  refusesOnlyAsDecodingError([&] { json::decodeRows<MeetupUnreadRow>(reply, "unread", decodeMeetupUnreadRow); });
  refusesOnlyAsDecodingError([&] { json::decodeRows<NotificationRow>(reply, "feed", decodeNotificationRow); });
  // Called without the wrapper because this decoder must not throw at all: an unusable record
  // gives an empty optional. Putting the kept identifiers into platform form once more must change
  // nothing, otherwise the run aborts.
  if (const std::optional<MeetupMessageRow> message = liveMeetupMessage(reply))
    if (message->id != platformUUIDText(message->id) || message->senderID != platformUUIDText(message->senderID))
      std::abort();
}

// The planner tables' rows and the three readings' replies.
void decodePlannerReplies(const json::Json& reply) {
  refusesOnlyAsDecodingError([&] { json::decodeRows<ClassRow>(reply, "classes", decodeClassRow); });
  refusesOnlyAsDecodingError([&] { json::decodeRows<OverrideRow>(reply, "overrides", decodeOverrideRow); });
  refusesOnlyAsDecodingError([&] { json::decodeRows<EventRow>(reply, "events", decodeEventRow); });
  refusesOnlyAsDecodingError([&] { json::decodeRows<RangeRow>(reply, "ranges", decodeRangeRow); });
  refusesOnlyAsDecodingError([&] { json::decodeRows<TermRow>(reply, "terms", decodeTermRow); });
  refusesOnlyAsDecodingError([&] { json::decodeRows<ExamServerRow>(reply, "exams", decodeExamRow); });
  // The scan decoders take the whole reply, unlike the table rows above, which go through
  // `decodeRows`.
  refusesOnlyAsDecodingError([&] { decodeScanResponse(reply); });
  refusesOnlyAsDecodingError([&] { decodeEventScanResponse(reply); });
  refusesOnlyAsDecodingError([&] { decodeExamScanResponse(reply); });
}

void checkSessionRoundTrip(std::string_view body) {
  // A fixed time makes each input behave the same on every run, and using it for both decodings
  // keeps a difference in time from looking like a difference in the session.
  constexpr double now = 1.7e9;
  refusesOnlyAsDecodingError([&] {
    const AuthSession session = decodeAuthSession(body, now);
    if (!(decodeAuthSession(encodeAuthSession(session), now) == session)) std::abort();
  });
}

void checkRealtimeFrame(std::string_view text) {
  refusesOnlyAsDecodingError([&] {
    const RealtimeMessage frame = decodeRealtimeMessage(text);
    // The encoded text may differ from the input, for example in spacing or key order, so the two
    // frames are compared field by field.
    const RealtimeMessage again = decodeRealtimeMessage(encode(frame));
    if (again.topic != frame.topic || again.event != frame.event || again.payload != frame.payload ||
        again.ref != frame.ref || again.joinRef != frame.joinRef)
      std::abort();
    // Reached only for input that is a valid frame. The inner wrappers let the second payload
    // decoder run even when the first refuses.
    refusesOnlyAsDecodingError([&] { decodePostgresChange(frame.payload); });
    // The list stands for a join that asked for one subscription, to all events of `friendships`.
    refusesOnlyAsDecodingError([&] { decodeSubscriptionIds(frame.payload, {{"*", "public", "friendships", ""}}); });
  });
}

// No wrapper here: these decoders must cope with any bytes, so whatever they throw ends the run.
// The status passed in has to come back unchanged, whatever the body says.
void checkErrorReplies(std::string_view body) {
  if (decodeAuthError(403, body).status != 403) std::abort();
  if (decodeRestError(406, body).status != 406) std::abort();
  if (decodeStorageError(404, body).status != 404) std::abort();
  // The results of these two are dropped; the point is that they return.
  SchoolEmailError::fromErrorBody(body);
  fastTrackErrorFor(body);
}

}  // namespace
}  // namespace quorvel

// The entry point libFuzzer calls for each input. The raw bytes go first to the decoders that take
// text, then, if they parse as JSON, to those that take a parsed reply.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  // A view with an explicit length, since the input has no terminating zero and may contain zeros
  // inside. It borrows the fuzzer's buffer, which is valid only during this call.
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  checkErrorReplies(body);
  checkSessionRoundTrip(body);
  refusesOnlyAsDecodingError([&] { decodeFastTrackReply(body); });
  refusesOnlyAsDecodingError([&] { decodeSchoolEmailReply(body); });
  checkRealtimeFrame(body);
  // The last argument turns parse exceptions off: text that is not JSON gives a discarded value,
  // which the check below keeps away from the reply decoders.
  const json::Json reply = json::Json::parse(body, nullptr, false);
  if (!reply.is_discarded()) {
    decodeAsRows(reply);
    decodeSocialReplies(reply);
    decodePlannerReplies(reply);
  }
  return 0;
}
