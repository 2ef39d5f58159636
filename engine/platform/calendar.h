// The calendar: which day it is for the app, and the wall clock.
//
// The rate prompt asks at most once a day, so "today" must be something a test or a headless run
// can fix: `--today YYYY-MM-DD` sets a fixed date, and the whole run then sees that day. Without
// one, today is the device's local date, read anew at each call (a run may cross midnight).
//
// This is wall time only; frame time and the simulated clock live in engine/core.
// Meets: the platform services (platform.h), the app's command line (parseDate).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A calendar date. Valid dates have year 1..9999, month 1..12 and a day that exists in that month.
struct Date {
    int year = 1970;
    int month = 1;
    int day = 1;

    friend auto operator<=>(const Date&, const Date&) = default;
};

bool isValidDate(const Date& date);
// "YYYY-MM-DD", zero-padded.
std::string formatDate(const Date& date);
// Reads exactly "YYYY-MM-DD" (four, two and two digits) naming a real day, e.g. "2024-02-29".
// Anything else gives no date and, when `error` is given, a sentence saying what is wrong.
std::optional<Date> parseDate(std::string_view text, std::string* error = nullptr);

class Calendar {
  public:
    using Clock = std::chrono::system_clock;

    // Follows the device's date.
    Calendar() = default;
    explicit Calendar(const Date& fixedDate);

    // Every later `today()` is this date. An invalid date is logged and ignored (returns false).
    bool setFixedDate(const Date& date);
    // Back to the device's date.
    void clearFixedDate() { fixed_.reset(); }
    bool hasFixedDate() const { return fixed_.has_value(); }

    Date today() const;
    // `today()` as "YYYY-MM-DD".
    std::string todayString() const;

    // Wall time. With a fixed date this is that day at 12:00 UTC, the same at every call, so that a
    // headless run stays repeatable and the local date matches the fixed one in every time zone.
    Clock::time_point now() const;

  private:
    std::optional<Date> fixed_;
};

}  // namespace engine
