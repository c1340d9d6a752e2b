/*
 * Answers calendar questions by setting an ICU calendar to an instant and reading or changing its
 * fields. The public methods lock the object's mutex and then call the helpers, which take no lock
 * themselves and overwrite whatever instant the calendar held. No method may therefore rely on the
 * state an earlier call left behind. New objects come from `current`, which clones a kept
 * calendar, from `named`, or from copying; each has its own ICU calendar and mutex.
 */
#include "platform/time/calendar.h"

#include <cstdint>
#include <mutex>

#include <unicode/unistr.h>

#include "platform/time/device_settings.h"
#include "platform/time/gregorian_calendar.h"

namespace quorvel {

// ICU calendars keep the instant they work on as state, so every use takes the lock:
// a `Calendar` shared between threads stays safe through its const members.
struct Calendar::Impl {
  std::mutex mutex;
  std::unique_ptr<icu::Calendar> calendar;

  explicit Impl(std::unique_ptr<icu::Calendar> calendar) : calendar(std::move(calendar)) {}
};

namespace {

bool isClockTime(int hour, int minute, int second) {
  // A leap second, 60, is refused as well.
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

int field(const icu::Calendar& calendar, UCalendarDateFields which) {
  UErrorCode status = U_ZERO_ERROR;
  return calendar.get(which, status);
}

Date instant(icu::Calendar& calendar) {
  UErrorCode status = U_ZERO_ERROR;
  return toDate(calendar.getTime(status));
}

void setInstant(icu::Calendar& calendar, Date date) {
  UErrorCode status = U_ZERO_ERROR;
  calendar.setTime(toUDate(date), status);
}

// ICU changes this day number at local midnight, so all instants of one local day share it and
// consecutive days differ by 1, however many hours they have.
int julianDay(icu::Calendar& calendar, Date date) {
  setInstant(calendar, date);
  return field(calendar, UCAL_JULIAN_DAY);
}

Date settingTime(icu::Calendar& calendar, int hour, int minute, int second, Date day) {
  setInstant(calendar, day);
  calendar.set(UCAL_HOUR_OF_DAY, hour);
  calendar.set(UCAL_MINUTE, minute);
  calendar.set(UCAL_SECOND, second);
  // Without this the result would keep the milliseconds of `day`.
  calendar.set(UCAL_MILLISECOND, 0);
  return instant(calendar);
}

Date adding(icu::Calendar& calendar, UCalendarDateFields which, int amount, Date date) {
  setInstant(calendar, date);
  UErrorCode status = U_ZERO_ERROR;
  // ICU's add carries into larger fields and pins the day to the length of the month: 31 January
  // 2025 plus one month is 28 February.
  calendar.add(which, amount, status);
  return instant(calendar);
}

// The caller must hold the lock, and the calendar is left on the first of the month. Clearing
// first drops fields from the last use. ICU counts months from 0, so February is passed as 1, and
// for 2024 the answer is 29.
int daysInMonthLocked(icu::Calendar& calendar, int year, int month) {
  calendar.clear();
  calendar.set(year, month - 1, 1);
  UErrorCode status = U_ZERO_ERROR;
  return calendar.getActualMaximum(UCAL_DATE, status);
}

}  // namespace

Calendar::Calendar(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}

Calendar Calendar::current() {
  // Building an ICU calendar looks up the locale's week data, which costs tens of
  // microseconds, and screens ask for the current calendar per row and render; a copy
  // of one kept until the device's zone or locale changes costs a fraction of that.
  static std::mutex mutex;
  // Guarded by `mutex`, like the generation beside it. Callers get clones and never this object,
  // so it can be replaced at any time.
  static std::unique_ptr<icu::Calendar> kept;
  static std::uint64_t keptGeneration = 0;
  std::scoped_lock lock(mutex);
  // Read before the build: if the number moves on meanwhile, it no longer equals the one stored,
  // and the next call builds again.
  const std::uint64_t generation = deviceSettingsGeneration();
  if (!kept || keptGeneration != generation) {
    kept = makeGregorianCalendar(icu::TimeZone::createDefault(), icu::Locale::getDefault());
    keptGeneration = generation;
  }
  return Calendar(std::make_unique<Impl>(std::unique_ptr<icu::Calendar>(kept->clone())));
}

Calendar Calendar::named(const std::string& timeZoneId, const std::string& localeId) {
  // For an id it does not know, ICU gives its unknown zone, which behaves like GMT, and not null.
  icu::TimeZone* zone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZoneId));
  return Calendar(std::make_unique<Impl>(makeGregorianCalendar(zone, icu::Locale(localeId.c_str()))));
}

Calendar::Calendar(const Calendar& other) {
  // Another thread may be moving the source to a different instant, so it is cloned under its
  // lock. The copy gets a fresh mutex.
  std::scoped_lock lock(other.impl->mutex);
  impl = std::make_unique<Impl>(std::unique_ptr<icu::Calendar>(other.impl->calendar->clone()));
}

Calendar& Calendar::operator=(const Calendar& other) {
  // Copying into a temporary first means that this object keeps its calendar if the copy throws.
  // Only the source is locked, so no other thread may be using this object during the assignment.
  if (this != &other) impl = Calendar(other).impl;
  return *this;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Calendar::~Calendar() = default;

Date Calendar::startOfDay(Date date) const {
  std::scoped_lock lock(impl->mutex);
  return settingTime(*impl->calendar, 0, 0, 0, date);
}

bool Calendar::isSameDay(Date first, Date second) const {
  std::scoped_lock lock(impl->mutex);
  // Both calls move the same calendar, but each hands back a plain number, so their order does not
  // matter.
  return julianDay(*impl->calendar, first) == julianDay(*impl->calendar, second);
}

int Calendar::daysBetween(Date from, Date to) const {
  std::scoped_lock lock(impl->mutex);
  // Counts midnights passed, not hours: 23:30 to 00:10 the next day is 1.
  return julianDay(*impl->calendar, to) - julianDay(*impl->calendar, from);
}

Date Calendar::addingDays(int days, Date date) const {
  std::scoped_lock lock(impl->mutex);
  return adding(*impl->calendar, UCAL_DATE, days, date);
}

Date Calendar::addingMonths(int months, Date date) const {
  std::scoped_lock lock(impl->mutex);
  return adding(*impl->calendar, UCAL_MONTH, months, date);
}

Date Calendar::addingYears(int years, Date date) const {
  std::scoped_lock lock(impl->mutex);
  return adding(*impl->calendar, UCAL_YEAR, years, date);
}

DateComponents Calendar::components(Date date) const {
  std::scoped_lock lock(impl->mutex);
  icu::Calendar& calendar = *impl->calendar;
  setInstant(calendar, date);
  // ICU's months start at 0 and are shifted by one here, while its weekdays already run from 1 for
  // Sunday.
  return DateComponents{
      .year = field(calendar, UCAL_YEAR),
      .month = field(calendar, UCAL_MONTH) + 1,
      .day = field(calendar, UCAL_DATE),
      .hour = field(calendar, UCAL_HOUR_OF_DAY),
      .minute = field(calendar, UCAL_MINUTE),
      .second = field(calendar, UCAL_SECOND),
      .weekday = field(calendar, UCAL_DAY_OF_WEEK),
  };
}

std::optional<Date> Calendar::date(int year, int month, int day, int hour, int minute, int second) const {
  if (month < 1 || month > 12 || !isClockTime(hour, minute, second)) return std::nullopt;
  std::scoped_lock lock(impl->mutex);
  icu::Calendar& calendar = *impl->calendar;
  // Refuses days the month lacks; a lenient ICU calendar would roll 31 April over to 1 May. The
  // check uses the same calendar, so it has to come before the fields are cleared and set below.
  if (day < 1 || day > daysInMonthLocked(calendar, year, month)) return std::nullopt;
  calendar.clear();
  calendar.set(year, month - 1, day, hour, minute, second);
  return instant(calendar);
}

std::optional<Date> Calendar::dateBySettingTime(int hour, int minute, int second, Date day) const {
  if (!isClockTime(hour, minute, second)) return std::nullopt;
  std::scoped_lock lock(impl->mutex);
  return settingTime(*impl->calendar, hour, minute, second, day);
}

int Calendar::weekday(Date date) const {
  std::scoped_lock lock(impl->mutex);
  setInstant(*impl->calendar, date);
  return field(*impl->calendar, UCAL_DAY_OF_WEEK);
}

bool Calendar::isWeekend(Date date) const {
  std::scoped_lock lock(impl->mutex);
  UErrorCode status = U_ZERO_ERROR;
  // This overload takes the instant itself, so setInstant is not needed.
  return impl->calendar->isWeekend(toUDate(date), status);
}

int Calendar::firstWeekday() const {
  std::scoped_lock lock(impl->mutex);
  UErrorCode status = U_ZERO_ERROR;
  return impl->calendar->getFirstDayOfWeek(status);
}

int Calendar::weekOfYear(Date date) const {
  std::scoped_lock lock(impl->mutex);
  setInstant(*impl->calendar, date);
  return field(*impl->calendar, UCAL_WEEK_OF_YEAR);
}

int Calendar::yearForWeekOfYear(Date date) const {
  std::scoped_lock lock(impl->mutex);
  setInstant(*impl->calendar, date);
  // The year the week belongs to, which can differ from the date's own: with de_DE, 29 December
  // 2025 lies in week 1 of 2026.
  return field(*impl->calendar, UCAL_YEAR_WOY);
}

int Calendar::daysInMonth(int year, int month) const {
  // Checked before the month reaches ICU, which would otherwise be given a month outside 0 to 11.
  if (month < 1 || month > 12) return 0;
  std::scoped_lock lock(impl->mutex);
  return daysInMonthLocked(*impl->calendar, year, month);
}

std::string Calendar::timeZoneId() const {
  std::scoped_lock lock(impl->mutex);
  icu::UnicodeString id;
  std::string text;
  // The zone is a reference into the calendar, so it is read while the lock is held.
  impl->calendar->getTimeZone().getID(id).toUTF8String(text);
  return text;
}

}  // namespace quorvel
