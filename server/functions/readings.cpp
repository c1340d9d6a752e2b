/*
 * Reads the pictures of one request and turns what was found into reply JSON. The request's kind
 * selects the reading; that reading decodes the Base64 text, calls its reader and maps each row to
 * a JSON object. Failures travel up as exceptions, and only answerReading catches them and sorts
 * them into outcomes, so a helper reports a problem by the type it throws.
 */
#include "server/functions/readings.h"

#include "platform/foundation/base64.h"
#include "platform/foundation/json.h"

#include <stdexcept>

namespace quorvel::server {

using nlohmann::json;

namespace {

// Base64 decoding of megabytes is work too: it is done here, not on the gateway's loops.
std::string pictureBytes(const std::string& text) {
  std::optional<std::string> bytes = base64::decode(text);
  // A text that decodes to no bytes counts as unreadable too. The exception type matters: it leads
  // to the outcome Unreadable, where another exception would give Failed.
  if (!bytes || bytes->empty()) throw reader::UnreadablePicture("The picture is not Base64 text");
  // Returning *bytes without the move would copy the whole picture, since it is not a plain local
  // variable.
  return std::move(*bytes);
}

// A missing value becomes an explicit null, so its key is still in the reply.
json textOrNull(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

json classJson(const reader::ReadClass& item) {
  return {{"subject", item.subject}, {"room", item.room},
          {"type", item.type},       {"day", item.day},
          {"start", item.start},     {"end", item.end},
          {"flagged", item.flagged}, {"color_hex", textOrNull(item.colorHex)}};
}

json eventJson(const reader::ReadEvent& event) {
  return {{"title", event.title},
          {"date", textOrNull(event.date)},
          {"start", textOrNull(event.start)},
          {"end", textOrNull(event.end)},
          {"end_date", textOrNull(event.endDate)},
          {"location", event.location},
          {"description", event.description},
          {"url", event.url},
          {"uncertain", event.uncertain},
          {"uncertain_reason", event.uncertainReason}};
}

json examJson(const reader::ReadExam& exam) {
  return {{"code", exam.code},
          {"subject", exam.subject},
          {"type", exam.type},
          {"date", exam.date},
          {"start", textOrNull(exam.start)},
          {"end", textOrNull(exam.end)},
          {"room", exam.room},
          {"notes", exam.notes},
          {"flagged", exam.flagged},
          {"flag_reason", exam.flagReason}};
}

// The count is checked before front(), which is undefined on an empty vector. The result refers
// into the request, so the request must outlive it.
const std::string& onlyPicture(const ReadingRequest& request) {
  if (request.pictures.size() != 1)
    throw std::invalid_argument("A " + request.kind + " reading takes one picture, not " +
                                std::to_string(request.pictures.size()));
  return request.pictures.front();
}

json readTimetable(const ReadingRequest& request, reader::ReadingAsked asked) {
  reader::TimetableReading reading = reader::readTimetable(pictureBytes(onlyPicture(request)), asked);
  json classes = json::array();
  for (const reader::ReadClass& item : reading.classes) classes.push_back(classJson(item));
  return json{{"has_colors", reading.hasColors}, {"classes", std::move(classes)}};
}

json readEventPoster(const ReadingRequest& request, reader::ReadingAsked asked) {
  json events = json::array();
  for (const reader::ReadEvent& event :
       reader::readEventPoster(pictureBytes(onlyPicture(request)), request.today, asked))
    events.push_back(eventJson(event));
  return json{{"events", std::move(events)}};
}

json readExamPages(const ReadingRequest& request, reader::ReadingAsked asked) {
  std::vector<std::string> pages;
  pages.reserve(request.pictures.size());
  // All pages are decoded before the reader starts, in the order they were sent. One page that is
  // not Base64 therefore ends the whole reading, whatever the others hold.
  for (const std::string& page : request.pictures) pages.push_back(pictureBytes(page));
  reader::ExamReading reading = reader::readExamPages(pages, asked);
  json exams = json::array();
  for (const reader::ReadExam& exam : reading.exams) exams.push_back(examJson(exam));
  return json{{"exams", std::move(exams)}, {"pages", reading.pages}, {"truncated", reading.truncated}};
}

json readKind(const ReadingRequest& request, reader::ReadingAsked asked) {
  if (request.kind == "schedule") return readTimetable(request, asked);
  if (request.kind == "event") return readEventPoster(request, asked);
  if (request.kind == "exams") return readExamPages(request, asked);
  throw std::invalid_argument("No reading of the kind \"" + request.kind + "\"");
}

}  // namespace

ReadingAnswer answerReading(const ReadingRequest& request, reader::ReadingAsked asked) {
  try {
    // dump() belongs inside the try: it throws on text that is not valid UTF-8, and that then
    // becomes Failed. Handlers are tried in order, so the one for std::exception has to stay last;
    // it also takes the std::invalid_argument of an unknown kind or a wrong number of pictures.
    return {ReadingOutcome::Read, readKind(request, asked).dump()};
  } catch (const reader::UnreadablePicture& unreadable) {
    return {ReadingOutcome::Unreadable, unreadable.what()};
  } catch (const reader::ReadingTimedOut& late) {
    return {ReadingOutcome::TimedOut, late.what()};
  } catch (const std::exception& broken) {
    return {ReadingOutcome::Failed, broken.what()};
  }
}

}  // namespace quorvel::server
