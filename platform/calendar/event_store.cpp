#include "platform/calendar/event_store.h"

#include <fcntl.h>
#include <libical/ical.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "platform/container/container.h"
#include "platform/foundation/json.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/log.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/worker_pool.h"
#include "platform/time/calendar.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

const Log calendarLog{"app.quorvel", "Calendar"};

// A series runs for years at most in practice; the cap keeps a daily rule from another
// program without an end from turning one read into an endless loop.
constexpr int maximumOccurrencesPerSeries = 20000;

// Owns one libical component and frees it with its children.
struct Component {
  icalcomponent* pointer = nullptr;
  explicit Component(icalcomponent* pointer) : pointer(pointer) {}
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() {
    if (pointer) icalcomponent_free(pointer);
  }
};

std::string trimmed(std::string text) {
  const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && isSpace(static_cast<unsigned char>(text.back()))) text.pop_back();
  std::size_t first = 0;
  while (first < text.size() && isSpace(static_cast<unsigned char>(text[first]))) ++first;
  return text.substr(first);
}

Color colorFromFile(const std::optional<std::string>& text) {
  if (!text) return Color::systemBlue();
  std::string value = trimmed(*text);
  if (!value.empty() && value.front() == '#') value.erase(0, 1);
  if (value.size() != 6 && value.size() != 8) return Color::systemBlue();
  if (value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return Color::systemBlue();
  const auto channel = [&](std::size_t at) { return std::stoi(value.substr(at, 2), nullptr, 16) / 255.0; };
  return Color::rgb(channel(0), channel(2), channel(4), value.size() == 8 ? channel(6) : 1.0);
}

std::string colorText(const Color& color) {
  const auto channel = [](double value) { return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(color.red), channel(color.green), channel(color.blue));
  return text;
}

EventCalendar readCalendar(const fs::path& folder) {
  const std::string name = folder.filename().string();
  const std::string title = trimmed(container::readFile(folder / "displayname").value_or(""));
  const std::string source = trimmed(container::readFile(folder / "source").value_or(""));
  const std::string kind = trimmed(container::readFile(folder / "type").value_or(""));
  const EventCalendarType type = kind == "subscription" ? EventCalendarType::subscription
                                 : kind == "birthdays"  ? EventCalendarType::birthday
                                 : source.empty()       ? EventCalendarType::local
                                                        : EventCalendarType::calDAV;
  return {.calendarIdentifier = name,
          .title = title.empty() ? name : title,
          .color = colorFromFile(container::readFile(folder / "color")),
          .allowsContentModifications = ::access(folder.c_str(), W_OK) == 0,
          .type = type,
          .source = {source.empty() ? localSourceTitle : source}};
}

bool isEventFile(const fs::directory_entry& entry) {
  return entry.is_regular_file() && entry.path().extension() == ".ics";
}

std::vector<fs::path> eventFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (isEventFile(entry)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The instant of a libical time: dates are midnight and floating times wall times of
// the device's zone, other times are read in their own zone.
Date dateOf(const icaltimetype& time) {
  const Calendar calendar = Calendar::current();
  if (time.is_date) return calendar.date(time.year, time.month, time.day).value_or(Date{});
  if (time.zone) return Date::fromUnixSeconds(static_cast<double>(icaltime_as_timet_with_zone(time, time.zone)));
  return calendar.date(time.year, time.month, time.day, time.hour, time.minute, time.second).value_or(Date{});
}

std::time_t unixSeconds(Date date) { return static_cast<std::time_t>(std::floor(date.unixSeconds())); }

// The device zone as libical knows it, with its plain name; none for UTC and for a zone
// libical does not know (times are then written in UTC, which every reader places right).
struct DeviceZone {
  icaltimezone* zone = nullptr;
  std::string name;
};

DeviceZone deviceZone() {
  const std::string name = Calendar::current().timeZoneId();
  if (name == "UTC" || name == "Etc/UTC" || name == "GMT") return {};
  return {icaltimezone_get_builtin_timezone(name.c_str()), name};
}

// A date-time property in the zone, named by its plain zone name: libical's own TZIDs
// carry a prefix that other programs do not look up.
icalproperty* timeProperty(icalproperty* property, const DeviceZone& zone) {
  if (zone.zone) icalproperty_add_parameter(property, icalparameter_new_tzid(zone.name.c_str()));
  return property;
}

icaltimetype icalTime(Date date, const DeviceZone& zone) {
  icaltimezone* target = zone.zone ? zone.zone : icaltimezone_get_utc_timezone();
  icaltimetype time = icaltime_from_timet_with_zone(unixSeconds(date), 0, target);
  // libical converts the wall time but leaves the value marked as UTC.
  time.zone = target;
  return time;
}

std::string eventText(const NewStoreEvent& event, const std::string& uid) {
  const DeviceZone zone = deviceZone();
  Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
  icalcomponent_add_property(calendar.pointer, icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar.pointer, icalproperty_new_prodid("-//Quorvel//Quorvel//EN"));
  if (zone.zone) {
    icalcomponent* definition = icalcomponent_new_clone(icaltimezone_get_component(zone.zone));
    if (icalproperty* tzid = icalcomponent_get_first_property(definition, ICAL_TZID_PROPERTY))
      icalproperty_set_tzid(tzid, zone.name.c_str());
    icalcomponent_add_component(calendar.pointer, definition);
  }
  // One event component: the series itself, or one of its occurrences that takes place otherwise.
  const auto component = [&](Date start, Date end, const std::optional<std::string>& location) {
    icalcomponent* vevent = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(vevent, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(vevent, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                                           std::time(nullptr), 0, icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(vevent, icalproperty_new_summary(event.title.c_str()));
    if (location) icalcomponent_add_property(vevent, icalproperty_new_location(location->c_str()));
    if (event.notes) icalcomponent_add_property(vevent, icalproperty_new_description(event.notes->c_str()));
    icalcomponent_add_property(vevent, timeProperty(icalproperty_new_dtstart(icalTime(start, zone)), zone));
    icalcomponent_add_property(vevent, timeProperty(icalproperty_new_dtend(icalTime(end, zone)), zone));
    if (event.url) icalcomponent_add_property(vevent, icalproperty_new_url(event.url->c_str()));
    return vevent;
  };
  icalcomponent* vevent = component(event.start, event.end, event.location);
  if (event.weeklyUntil) {
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    rule.freq = ICAL_WEEKLY_RECURRENCE;
    rule.interval = 1;
    // UNTIL of a zoned start is written in UTC, as readers expect.
    rule.until = icaltime_from_timet_with_zone(unixSeconds(*event.weeklyUntil), 0, icaltimezone_get_utc_timezone());
    icalcomponent_add_property(vevent, icalproperty_new_rrule(rule));
    for (const Date excluded : event.excludedStarts)
      icalcomponent_add_property(vevent, timeProperty(icalproperty_new_exdate(icalTime(excluded, zone)), zone));
  }
  icalcomponent_add_component(calendar.pointer, vevent);
  if (event.weeklyUntil) {
    for (const NewStoreEvent::Instance& instance : event.instances) {
      icalcomponent* moved = component(instance.start, instance.end, instance.location);
      icalcomponent_add_property(moved,
                                 timeProperty(icalproperty_new_recurrenceid(icalTime(instance.original, zone)), zone));
      icalcomponent_add_component(calendar.pointer, moved);
    }
  }
  return icalcomponent_as_ical_string(calendar.pointer);
}

bool isInstance(icalcomponent* vevent) {
  return icalcomponent_get_first_property(vevent, ICAL_RECURRENCEID_PROPERTY) != nullptr;
}

// A file parsed into its calendar and its events. `vevent` is the one an edit or a
// removal changes: the series (the first event without a RECURRENCE-ID), else the
// first event. `events` holds every event of the file with a start, in file order:
// other programs and CalDAV servers keep a series and its moved or cancelled
// occurrences (RECURRENCE-ID) in one file, and some files hold several events.
struct ParsedFile {
  std::unique_ptr<Component> calendar;
  icalcomponent* vevent = nullptr;
  std::vector<icalcomponent*> events;
};

std::optional<ParsedFile> parseEventFile(const std::string& text) {
  icalcomponent* root = icalparser_parse_string(text.c_str());
  if (!root) return std::nullopt;
  ParsedFile parsed{std::make_unique<Component>(root), nullptr, {}};
  const auto keep = [&](icalcomponent* vevent) {
    if (!icaltime_is_null_time(icalcomponent_get_dtstart(vevent))) parsed.events.push_back(vevent);
  };
  if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) {
    keep(root);
  } else {
    for (icalcomponent* vevent = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); vevent;
         vevent = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
      keep(vevent);
  }
  if (parsed.events.empty()) return std::nullopt;
  const auto series = std::find_if(parsed.events.begin(), parsed.events.end(),
                                   [](icalcomponent* vevent) { return !isInstance(vevent); });
  parsed.vevent = series != parsed.events.end() ? *series : parsed.events.front();
  return parsed;
}

std::string uidOf(icalcomponent* vevent) {
  const char* uid = icalcomponent_get_uid(vevent);
  return uid ? uid : "";
}

// The occurrence of its series that an instance replaces.
Date recurrenceDate(icalcomponent* instance) {
  return dateOf(icalproperty_get_datetime_with_component(
      icalcomponent_get_first_property(instance, ICAL_RECURRENCEID_PROPERTY), instance));
}

bool isCancelled(icalcomponent* vevent) { return icalcomponent_get_status(vevent) == ICAL_STATUS_CANCELLED; }

std::string textProperty(icalcomponent* vevent, icalproperty_kind kind) {
  icalproperty* property = icalcomponent_get_first_property(vevent, kind);
  const char* value = property ? icalvalue_get_text(icalproperty_get_value(property)) : nullptr;
  return value ? value : "";
}

// The series' first start and its length: in days for an all-day event, in seconds otherwise.
struct SeriesShape {
  icaltimetype start;
  bool allDay = false;
  int days = 0;
  double seconds = 0;
};

SeriesShape shapeOf(icalcomponent* vevent) {
  SeriesShape shape{.start = icalcomponent_get_dtstart(vevent)};
  shape.allDay = shape.start.is_date != 0;
  const icaltimetype end = icalcomponent_get_dtend(vevent);
  const Date start = dateOf(shape.start);
  if (shape.allDay) {
    shape.days = icaltime_is_null_time(end) ? 1 : Calendar::current().daysBetween(start, dateOf(end));
  } else {
    shape.seconds = icaltime_is_null_time(end) ? 0 : dateOf(end) - start;
  }
  return shape;
}

Date endOf(const SeriesShape& shape, Date start) {
  return shape.allDay ? Calendar::current().addingDays(shape.days, start) : start + shape.seconds;
}

std::vector<Date> exceptionDates(icalcomponent* vevent) {
  std::vector<Date> dates;
  for (icalproperty* property = icalcomponent_get_first_property(vevent, ICAL_EXDATE_PROPERTY); property;
       property = icalcomponent_get_next_property(vevent, ICAL_EXDATE_PROPERTY))
    dates.push_back(dateOf(icalproperty_get_datetime_with_component(property, vevent)));
  return dates;
}

// Every start of the series, in order, until one at or after `until`.
std::vector<Date> seriesStarts(icalcomponent* vevent, const SeriesShape& shape, Date until) {
  icalproperty* rule = icalcomponent_get_first_property(vevent, ICAL_RRULE_PROPERTY);
  if (!rule) return {dateOf(shape.start)};
  std::vector<Date> starts;
  const std::vector<Date> excluded = exceptionDates(vevent);
  icalrecur_iterator* iterator = icalrecur_iterator_new(icalproperty_get_rrule(rule), shape.start);
  if (!iterator) return {dateOf(shape.start)};
  for (int count = 0; count < maximumOccurrencesPerSeries; ++count) {
    icaltimetype next = icalrecur_iterator_next(iterator);
    if (icaltime_is_null_time(next)) break;
    next.zone = shape.start.zone;
    const Date start = dateOf(next);
    if (start >= until) break;
    if (std::find(excluded.begin(), excluded.end(), start) == excluded.end()) starts.push_back(start);
  }
  icalrecur_iterator_free(iterator);
  return starts;
}

bool overlaps(Date start, Date end, Date windowStart, Date windowEnd) {
  if (start >= windowEnd) return false;
  return end > windowStart || (start >= windowStart && end == start);
}

// The fields one event component gives every occurrence it stands for.
StoreEvent storeEventOf(icalcomponent* vevent, const SeriesShape& shape, const EventCalendar& calendar,
                        const std::string& item) {
  StoreEvent event{.calendarItemIdentifier = item,
                   .title = textProperty(vevent, ICAL_SUMMARY_PROPERTY),
                   .location = textProperty(vevent, ICAL_LOCATION_PROPERTY),
                   .notes = textProperty(vevent, ICAL_DESCRIPTION_PROPERTY),
                   .isAllDay = shape.allDay,
                   .calendar = calendar,
                   .hasRecurrenceRules = icalcomponent_get_first_property(vevent, ICAL_RRULE_PROPERTY) != nullptr};
  if (const std::string uid = uidOf(vevent); !uid.empty()) event.eventIdentifier = uid;
  if (icalproperty* url = icalcomponent_get_first_property(vevent, ICAL_URL_PROPERTY))
    if (const char* value = icalproperty_get_url(url)) event.url = value;
  return event;
}

void addOccurrence(std::vector<StoreEvent>& found, StoreEvent event, const SeriesShape& shape, Date occurrence,
                   Date windowStart, Date windowEnd) {
  const Date occurrenceEnd = endOf(shape, occurrence);
  if (!overlaps(occurrence, occurrenceEnd, windowStart, windowEnd)) return;
  event.startDate = occurrence;
  event.endDate = occurrenceEnd;
  found.push_back(std::move(event));
}

// Turns "calendar/file.ics" into its path under the root; none for anything that would
// leave its calendar folder.
std::optional<fs::path> itemPath(const fs::path& root, const std::string& itemIdentifier) {
  const std::size_t slash = itemIdentifier.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::string folder = itemIdentifier.substr(0, slash);
  const std::string file = itemIdentifier.substr(slash + 1);
  if (!container::isPlainFileName(folder) || !container::isPlainFileName(file)) return std::nullopt;
  return root / folder / file;
}

// What the folders held when last looked at: each file with its modification time and size.
using Fingerprint = std::map<std::string, std::pair<fs::file_time_type, std::uintmax_t>>;

Fingerprint fingerprintOf(const fs::path& root) {
  Fingerprint fingerprint;
  std::error_code error;
  for (const fs::directory_entry& folder : fs::directory_iterator(root, error)) {
    if (!folder.is_directory()) continue;
    fingerprint[folder.path().filename().string()] = {};
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path(), error)) {
      if (!entry.is_regular_file() || entry.path().filename().string().find(".tmp-") != std::string::npos) continue;
      std::error_code ignored;
      fingerprint[entry.path().string()] = {entry.last_write_time(ignored), entry.file_size(ignored)};
    }
  }
  return fingerprint;
}

std::vector<EventCalendar> listCalendars(const fs::path& root) {
  std::vector<EventCalendar> list;
  std::error_code error;
  for (const fs::directory_entry& folder : fs::directory_iterator(root, error))
    if (folder.is_directory() && folder.path().filename().string().front() != '.')
      list.push_back(readCalendar(folder.path()));
  std::sort(list.begin(), list.end(),
            [](const EventCalendar& a, const EventCalendar& b) { return a.calendarIdentifier < b.calendarIdentifier; });
  return list;
}

std::optional<EventCalendar> makeCalendar(const fs::path& root, const std::string& title, const Color& color) {
  std::string name = title;
  std::error_code error;
  if (!container::isPlainFileName(name) || fs::exists(root / name, error)) name = makeUUID();
  const fs::path folder = root / name;
  if (!fs::create_directory(folder, error)) return std::nullopt;
  if (!container::writeFileAtomically(folder / "displayname", title) ||
      !container::writeFileAtomically(folder / "color", colorText(color))) {
    fs::remove_all(folder, error);
    return std::nullopt;
  }
  return readCalendar(folder);
}

// `reported` holds the files logged as unreadable already, each logged once.
std::vector<StoreEvent> readEvents(const fs::path& root, Date start, Date end,
                                   const std::vector<std::string>& calendarIdentifiers,
                                   std::set<std::string>& reported) {
  std::vector<StoreEvent> found;
  for (const std::string& identifier : calendarIdentifiers) {
    if (!container::isPlainFileName(identifier)) continue;
    const fs::path folder = root / identifier;
    std::error_code error;
    if (!fs::is_directory(folder, error)) continue;
    const EventCalendar calendar = readCalendar(folder);
    for (const fs::path& file : eventFiles(folder)) {
      const std::optional<std::string> text = container::readFile(file);
      std::optional<ParsedFile> parsed = text ? parseEventFile(*text) : std::nullopt;
      if (!parsed) {
        if (reported.insert(file.string()).second)
          calendarLog.error("skipped " + identifier + "/" + file.filename().string() + ": not a calendar event");
        continue;
      }
      const std::string item = identifier + "/" + file.filename().string();
      const std::size_t firstOfFile = found.size();
      for (icalcomponent* vevent : parsed->events) {
        if (isInstance(vevent)) continue;
        // This series' moved and cancelled occurrences take the place of those it would have.
        std::vector<icalcomponent*> instances;
        for (icalcomponent* other : parsed->events)
          if (isInstance(other) && uidOf(other) == uidOf(vevent)) instances.push_back(other);
        std::vector<Date> replaced;
        for (icalcomponent* instance : instances) replaced.push_back(recurrenceDate(instance));
        const SeriesShape shape = shapeOf(vevent);
        StoreEvent event = storeEventOf(vevent, shape, calendar, item);
        for (const Date occurrence : seriesStarts(vevent, shape, end)) {
          if (std::find(replaced.begin(), replaced.end(), occurrence) != replaced.end()) continue;
          addOccurrence(found, event, shape, occurrence, start, end);
        }
        for (icalcomponent* instance : instances) {
          if (isCancelled(instance)) continue;
          const SeriesShape instanceShape = shapeOf(instance);
          StoreEvent moved = storeEventOf(instance, instanceShape, calendar, item);
          moved.hasRecurrenceRules = event.hasRecurrenceRules;
          addOccurrence(found, moved, instanceShape, dateOf(instanceShape.start), start, end);
        }
      }
      // An instance whose series is not in the file stands on its own.
      for (icalcomponent* vevent : parsed->events) {
        if (!isInstance(vevent) || isCancelled(vevent)) continue;
        const std::string uid = uidOf(vevent);
        const bool hasSeries = std::any_of(parsed->events.begin(), parsed->events.end(), [&](icalcomponent* other) {
          return !isInstance(other) && uidOf(other) == uid;
        });
        if (hasSeries) continue;
        const SeriesShape shape = shapeOf(vevent);
        addOccurrence(found, storeEventOf(vevent, shape, calendar, item), shape, dateOf(shape.start), start, end);
      }
      std::stable_sort(
          found.begin() + static_cast<std::ptrdiff_t>(firstOfFile), found.end(),
          [](const StoreEvent& first, const StoreEvent& second) { return *first.startDate < *second.startDate; });
    }
  }
  return found;
}

bool writeNew(const fs::path& root, const NewStoreEvent& event) {
  if (!container::isPlainFileName(event.calendarIdentifier)) return false;
  const fs::path folder = root / event.calendarIdentifier;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return false;
  const std::string uid = makeUUID();
  return container::writeFileAtomically(folder / (uid + ".ics"), eventText(event, uid));
}

// Cuts a series before `occurrence`: the file goes when nothing remains before it.
// The series' moved occurrence that starts at `start`, when there is one.
icalcomponent* instanceStartingAt(const ParsedFile& parsed, Date start) {
  for (icalcomponent* instance : parsed.events)
    if (isInstance(instance) && uidOf(instance) == uidOf(parsed.vevent) &&
        dateOf(icalcomponent_get_dtstart(instance)) == start)
      return instance;
  return nullptr;
}

void dropInstance(ParsedFile& parsed, icalcomponent* instance) {
  std::erase(parsed.events, instance);
  icalcomponent_remove_component(icalcomponent_get_parent(instance), instance);
  icalcomponent_free(instance);
}

bool removeFrom(const fs::path& file, ParsedFile& parsed, Date occurrence) {
  icalcomponent* vevent = parsed.vevent;
  const SeriesShape shape = shapeOf(vevent);
  std::error_code error;
  // A moved occurrence is cut where it would have been.
  if (icalcomponent* moved = instanceStartingAt(parsed, occurrence))
    occurrence = std::min(occurrence, recurrenceDate(moved));
  if (occurrence <= dateOf(shape.start)) return fs::remove(file, error);
  for (icalcomponent* instance : std::vector<icalcomponent*>(parsed.events))
    if (isInstance(instance) && uidOf(instance) == uidOf(vevent) && recurrenceDate(instance) >= occurrence)
      dropInstance(parsed, instance);
  icalproperty* property = icalcomponent_get_first_property(vevent, ICAL_RRULE_PROPERTY);
  icalrecurrencetype rule = icalproperty_get_rrule(property);
  rule.count = 0;
  if (shape.allDay) {
    const DateComponents day = Calendar::current().components(Calendar::current().addingDays(-1, occurrence));
    rule.until = icaltime_null_date();
    rule.until.year = day.year;
    rule.until.month = day.month;
    rule.until.day = day.day;
  } else {
    rule.until = icaltime_from_timet_with_zone(unixSeconds(occurrence - 1.0), 0, icaltimezone_get_utc_timezone());
  }
  icalproperty_set_rrule(property, rule);
  return container::writeFileAtomically(file, icalcomponent_as_ical_string(parsed.calendar->pointer));
}

bool excludeOne(const fs::path& file, ParsedFile& parsed, const StoreEvent& occurrence) {
  Date start = *occurrence.startDate;
  // A moved occurrence goes with its component, and the date it replaced stays out.
  if (icalcomponent* moved = instanceStartingAt(parsed, start)) {
    start = recurrenceDate(moved);
    dropInstance(parsed, moved);
  }
  icaltimetype excluded;
  if (occurrence.isAllDay) {
    const DateComponents day = Calendar::current().components(start);
    excluded = icaltime_null_date();
    excluded.year = day.year;
    excluded.month = day.month;
    excluded.day = day.day;
  } else {
    excluded = icaltime_from_timet_with_zone(unixSeconds(start), 0, icaltimezone_get_utc_timezone());
  }
  icalcomponent_add_property(parsed.vevent, icalproperty_new_exdate(excluded));
  return container::writeFileAtomically(file, icalcomponent_as_ical_string(parsed.calendar->pointer));
}

bool applyRemoval(const fs::path& root, const StoreEvent& occurrence, RemovalSpan span) {
  const std::optional<fs::path> file = itemPath(root, occurrence.calendarItemIdentifier);
  if (!file || !occurrence.startDate) return false;
  const std::optional<std::string> text = container::readFile(*file);
  std::optional<ParsedFile> parsed = text ? parseEventFile(*text) : std::nullopt;
  if (!parsed) return false;
  std::error_code error;
  if (!icalcomponent_get_first_property(parsed->vevent, ICAL_RRULE_PROPERTY)) return fs::remove(*file, error);
  if (span == RemovalSpan::futureEvents) return removeFrom(*file, *parsed, *occurrence.startDate);
  return excludeOne(*file, *parsed, occurrence);
}

bool applyEdit(const fs::path& root, const StoreEvent& edited) {
  const std::optional<fs::path> file = itemPath(root, edited.calendarItemIdentifier);
  if (!file) return false;
  const std::optional<std::string> text = container::readFile(*file);
  std::optional<ParsedFile> parsed = text ? parseEventFile(*text) : std::nullopt;
  if (!parsed) return false;
  icalcomponent_set_summary(parsed->vevent, edited.title.c_str());
  if (edited.location.empty()) {
    if (icalproperty* location = icalcomponent_get_first_property(parsed->vevent, ICAL_LOCATION_PROPERTY)) {
      icalcomponent_remove_property(parsed->vevent, location);
      icalproperty_free(location);
    }
  } else {
    icalcomponent_set_location(parsed->vevent, edited.location.c_str());
  }
  return container::writeFileAtomically(*file, icalcomponent_as_ical_string(parsed->calendar->pointer));
}

}  // namespace

fs::path calendarRoot() {
  if (const char* configured = std::getenv("QUORVEL_CALENDARS"); configured && *configured) return configured;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "calendars";
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : "") / ".local" / "share" / "calendars";
}

struct EventStore::Staged {
  std::optional<NewStoreEvent> save{};
  std::optional<StoreEvent> removal{};
  RemovalSpan span = RemovalSpan::thisEvent;
  std::optional<StoreEvent> edit{};
};

// The store's file work and what it keeps between its pieces. The pieces run on the
// worker pool one at a time, in the order the main queue handed them over, so a read asked
// for after a commit sees what the commit wrote; that order also keeps libical, which
// shares state between its calls, on one thread at a time. Posted and awaited work holds
// this, so it outlives the store.
struct EventStore::Files {
  using Piece = std::function<void(Files&)>;

  Files(fs::path root, int watchDescriptor, std::weak_ptr<Observable> changed)
      : root(std::move(root)), watchDescriptor(watchDescriptor), changed(std::move(changed)) {}
  ~Files() {
    if (watchDescriptor >= 0) ::close(watchDescriptor);
  }
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  void queue(Piece piece) {
    const std::lock_guard queueing(queueLock);
    pieces.push_back(std::move(piece));
  }

  // Runs the queued pieces, oldest first, until none is left. The one that ran a piece
  // holds `running` until the queue is empty, so when this returns every piece queued
  // before the call has ended, whichever worker ran it.
  void runQueued() {
    const std::lock_guard oneAtATime(running);
    while (true) {
      Piece next;
      {
        const std::lock_guard queueing(queueLock);
        if (pieces.empty()) return;
        next = std::move(pieces.front());
        pieces.pop_front();
      }
      next(*this);
    }
  }

  void watchFolders() {
    if (watchDescriptor < 0) return;
    constexpr std::uint32_t mask = IN_CREATE | IN_DELETE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_ATTRIB;
    if (watchedFolders.insert(root.string()).second) ::inotify_add_watch(watchDescriptor, root.c_str(), mask);
    std::error_code error;
    for (const fs::directory_entry& folder : fs::directory_iterator(root, error))
      if (folder.is_directory() && watchedFolders.insert(folder.path().string()).second)
        ::inotify_add_watch(watchDescriptor, folder.path().c_str(), mask);
  }

  // Observers hear of it on a later turn of the main queue, as the platform posts it.
  void announce() const {
    MainQueue::shared().post([changed = changed] {
      if (const auto observable = changed.lock()) observable->notify();
    });
  }

  // After the store's own change: it is announced, and the folders' events it caused are not news.
  void changedHere() {
    watchFolders();
    fingerprint = fingerprintOf(root);
    announce();
  }

  // After the folders' events: announced when another program changed what they hold.
  void changedElsewhere() {
    watchFolders();
    Fingerprint now = fingerprintOf(root);
    if (now == fingerprint) return;
    fingerprint = std::move(now);
    announce();
  }

  const fs::path root;
  // A duplicate of the main queue's inotify descriptor, or −1 without one: the pieces add
  // the folders to it, and it stays open while they may.
  const int watchDescriptor;
  const std::weak_ptr<Observable> changed;
  std::set<std::string> watchedFolders;
  Fingerprint fingerprint;
  std::set<std::string> reportedFiles;

private:
  std::mutex running;
  std::mutex queueLock;
  std::deque<Piece> pieces;
};

namespace {

// What a piece answers, handed from the worker that ran it to the task that awaits it.
template <class Result>
struct Answer {
  std::optional<Result> value;
  std::exception_ptr error;
};

template <class Result>
Awaitable<Result> answerOf(std::shared_ptr<EventStore::Files> files, std::shared_ptr<Answer<Result>> answer) {
  std::function<void()> running = [files] { files->runQueued(); };
  co_await WorkerPool::shared().runVoid(std::move(running));
  if (answer->error) std::rethrow_exception(answer->error);
  co_return std::move(*answer->value);
}

// Whether the work must end even when the program ends before anyone awaits it.
enum class Landing { whenAwaited, always };

// Queues `work` now, in the order of the calls, and answers its result once it ran.
template <class Result>
Awaitable<Result> handOver(const std::shared_ptr<EventStore::Files>& files, const char* what,
                           std::function<Result(EventStore::Files&)> work, Landing landing) {
  assertOnMainQueue();
  auto answer = std::make_shared<Answer<Result>>();
  files->queue([what, work = std::move(work), answer](EventStore::Files& held) {
    const ScopedBlockingCall blocking(what);
    try {
      answer->value.emplace(work(held));
    } catch (...) {
      answer->error = std::current_exception();
    }
  });
  // Counted by the worker pool, which runs it before the program ends.
  if (landing == Landing::always) WorkerPool::shared().post([files] { files->runQueued(); });
  return answerOf(files, std::move(answer));
}

}  // namespace

// The inotify descriptor on the root and its calendar folders. The read in flight
// holds the state, so it outlives the store; `onChange` is cleared when the store goes.
struct EventStore::Watch {
  struct State {
    explicit State(int descriptor) : stream(MainQueue::shared().context(), descriptor) {}
    boost::asio::posix::stream_descriptor stream;
    std::array<char, 4096> buffer{};
    std::function<void()> onChange;
  };
  std::shared_ptr<State> state;

  static void read(const std::shared_ptr<State>& state) {
    state->stream.async_read_some(boost::asio::buffer(state->buffer),
                                  [state](const boost::system::error_code& error, std::size_t) {
                                    if (error || !state->onChange) return;
                                    state->onChange();
                                    read(state);
                                  });
  }
};

EventStore::EventStore(fs::path root, fs::path accessFile)
    : accessFile(std::move(accessFile)), watch(std::make_unique<Watch>()) {
  const int descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  const int watchDescriptor = descriptor >= 0 ? ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0) : -1;
  files = std::make_shared<Files>(std::move(root), watchDescriptor, changed);
  if (descriptor >= 0) {
    watch->state = std::make_shared<Watch::State>(descriptor);
    watch->state->onChange = [this] { folderChanged(); };
    Watch::read(watch->state);
  }
  // Queued first, so every read finds the folder made and watched.
  files->queue([](Files& held) {
    const ScopedBlockingCall blocking("watching the device calendar");
    std::error_code error;
    fs::create_directories(held.root, error);
    held.watchFolders();
    held.fingerprint = fingerprintOf(held.root);
  });
  WorkerPool::shared().post([files = files] { files->runQueued(); });
  // The answer is known from the start: the app decides what to show by it.
  const ScopedBlockingCall blocking("reading the calendar access answer");
  if (const std::optional<std::string> bytes = container::readFile(this->accessFile)) {
    try {
      const int stored = nlohmann::json::parse(*bytes).at("authorizationStatus").get<int>();
      if (stored >= 0 && stored <= static_cast<int>(EventAuthorizationStatus::writeOnly))
        status.set(static_cast<EventAuthorizationStatus>(stored));
    } catch (const std::exception&) {
      // A damaged file counts as no answer; the next answer replaces it.
    }
  }
}

EventStore::~EventStore() {
  if (watch->state) {
    watch->state->onChange = nullptr;
    boost::system::error_code ignored;
    watch->state->stream.close(ignored);
  }
}

void EventStore::folderChanged() {
  files->queue([](Files& held) {
    const ScopedBlockingCall blocking("looking at the device calendar's folders");
    held.changedElsewhere();
  });
  WorkerPool::shared().post([files = files] { files->runQueued(); });
}

void EventStore::setAuthorizationStatus(EventAuthorizationStatus newStatus) {
  assertOnMainQueue();
  status.set(newStatus);
  saveAccess();
}

void EventStore::saveAccess() {
  std::function<bool()> write =
      [file = accessFile, text = nlohmann::json{{"authorizationStatus", static_cast<int>(status.get())}}.dump()] {
        if (container::writeFileAtomically(file, text)) return true;
        calendarLog.error("the calendar access answer could not be stored");
        return false;
      };
  const std::uint64_t decision = accessWrites.decide();
  if (blockingHoldsUpTheMainQueue()) accessWrites.post(std::move(write), decision);
  else accessWrites.writeHere(std::move(write), decision);
}

Awaitable<void> EventStore::requestFullAccessToEvents() {
  assertOnMainQueue();
  if (status.get() != EventAuthorizationStatus::notDetermined && status.get() != EventAuthorizationStatus::writeOnly)
    co_return;
  asking.set(true);
  // Woken by the prompt's answer; a cancelled wait leaves the prompt up for the next asker.
  boost::asio::steady_timer answered(co_await boost::asio::this_coro::executor,
                                     boost::asio::steady_timer::time_point::max());
  const Subscription wake = asking.observe([&answered] { answered.cancel(); });
  boost::system::error_code woken;
  co_await answered.async_wait(boost::asio::redirect_error(boost::asio::use_awaitable, woken));
}

void EventStore::answerAccessPrompt(bool allow) {
  assertOnMainQueue();
  if (!asking.get()) return;
  setAuthorizationStatus(allow ? EventAuthorizationStatus::fullAccess : EventAuthorizationStatus::denied);
  asking.set(false);
}

Awaitable<std::vector<EventCalendar>> EventStore::calendars() const {
  return handOver<std::vector<EventCalendar>>(
      files, "reading the device calendars", [](Files& held) { return listCalendars(held.root); },
      Landing::whenAwaited);
}

Awaitable<std::optional<EventCalendar>> EventStore::saveCalendar(const std::string& title, const Color& color) {
  return handOver<std::optional<EventCalendar>>(
      files, "making a device calendar",
      [title, color](Files& held) {
        std::optional<EventCalendar> made = makeCalendar(held.root, title, color);
        if (made) held.changedHere();
        return made;
      },
      Landing::always);
}

Awaitable<std::vector<StoreEvent>> EventStore::events(Date start, Date end,
                                                      const std::vector<std::string>& calendarIdentifiers) const {
  return handOver<std::vector<StoreEvent>>(
      files, "reading the device calendar's events",
      [start, end, calendarIdentifiers](Files& held) {
        return readEvents(held.root, start, end, calendarIdentifiers, held.reportedFiles);
      },
      Landing::whenAwaited);
}

void EventStore::save(const NewStoreEvent& event) {
  assertOnMainQueue();
  staged.push_back(std::make_unique<Staged>(Staged{.save = event}));
}

void EventStore::save(const StoreEvent& edited) {
  assertOnMainQueue();
  staged.push_back(std::make_unique<Staged>(Staged{.edit = edited}));
}

void EventStore::remove(const StoreEvent& occurrence, RemovalSpan span) {
  assertOnMainQueue();
  staged.push_back(std::make_unique<Staged>(Staged{.removal = occurrence, .span = span}));
}

Awaitable<bool> EventStore::commit() {
  // Taken now: what is staged after this call belongs to the next commit.
  std::shared_ptr<std::vector<std::unique_ptr<Staged>>> changes =
      std::make_shared<std::vector<std::unique_ptr<Staged>>>(std::exchange(staged, {}));
  return handOver<bool>(
      files, "writing the device calendar",
      [changes](Files& held) {
        bool allWritten = true;
        for (const std::unique_ptr<Staged>& change : *changes) {
          const bool written = change->save   ? writeNew(held.root, *change->save)
                               : change->edit ? applyEdit(held.root, *change->edit)
                                              : applyRemoval(held.root, *change->removal, change->span);
          allWritten = allWritten && written;
        }
        held.changedHere();
        return allWritten;
      },
      Landing::always);
}

}  // namespace quorvel
