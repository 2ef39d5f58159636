/*
 * Checks, formats and parses calendar dates, and tells which day it is. Parsing and validation
 * share one month-length rule, so they accept the same days. A Calendar keeps an optional fixed
 * date: while one is set, its day and time answers come from that date, otherwise from the system
 * clock at each call.
 */
#include "engine/platform/calendar.h"

#include <cstdio>
#include <ctime>

#include "engine/core/log.h"

namespace engine {
namespace {

// Century years are leap only when 400 divides them: 2000 is, 1900 is not.
bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be 1 to 12, because it indexes the table unchecked.
int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year)) return 29;
    return kDays[month - 1];
}

// Reads `count` decimal digits at `pos`; -1 if any is not a digit.
int digits(std::string_view text, size_t pos, size_t count) {
    // The caller must make sure that pos + count lies within the text. Digits alone never give a
    // negative value, so -1 is unambiguous.
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

bool isValidDate(const Date& date) {
    // The month test must stay ahead of daysInMonth, which relies on it.
    return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
           date.day >= 1 && date.day <= daysInMonth(date.year, date.month);
}

std::string formatDate(const Date& date) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buf;
}

std::optional<Date> parseDate(std::string_view text, std::string* error) {
    auto reject = [&](std::string why) -> std::optional<Date> {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    const std::string quoted = jsonQuote(text);
    // The length is tested first, so the indexing here and the digit reads below stay inside the
    // text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return reject("date " + quoted + " is not in the form YYYY-MM-DD");
    }
    Date date{digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2)};
    if (date.year < 0 || date.month < 0 || date.day < 0) {
        return reject("date " + quoted + " is not in the form YYYY-MM-DD (digits only)");
    }
    if (date.year < 1) return reject("date " + quoted + ": year 0000 does not exist");
    if (date.month < 1 || date.month > 12) {
        return reject("date " + quoted + ": month " + std::to_string(date.month) +
                      " is not between 1 and 12");
    }
    // For "2023-02-29" this is 28, so the day is refused; for 2024 it is 29.
    const int last = daysInMonth(date.year, date.month);
    if (date.day < 1 || date.day > last) {
        return reject("date " + quoted + ": day " + std::to_string(date.day) +
                      " is not between 1 and " + std::to_string(last) + " in that month");
    }
    if (error != nullptr) error->clear();
    return date;
}

// An invalid date leaves fixed_ empty, so the calendar then follows the device.
Calendar::Calendar(const Date& fixedDate) {
    setFixedDate(fixedDate);
}

bool Calendar::setFixedDate(const Date& date) {
    if (!isValidDate(date)) {
        logLine("calendar: " + formatDate(date) + " is not a valid date; the date stays as it was");
        return false;
    }
    fixed_ = date;
    return true;
}

Date Calendar::today() const {
    if (fixed_) return *fixed_;
    std::time_t t = Clock::to_time_t(Clock::now());
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        gmtime_r(&t, &local);  // no time zone data: UTC is the best we can say
    }
    // tm counts years from 1900 and months from 0: 124 and 1 mean February 2024.
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string Calendar::todayString() const {
    return formatDate(today());
}

Calendar::Clock::time_point Calendar::now() const {
    if (!fixed_) return Clock::now();
    using namespace std::chrono;
    const year_month_day ymd{year{fixed_->year}, month{static_cast<unsigned>(fixed_->month)},
                             day{static_cast<unsigned>(fixed_->day)}};
    // Noon is added to the day's UTC midnight, so 1970-01-02 gives 36 hours after the epoch.
    return time_point_cast<Clock::duration>(sys_days{ymd} + hours{12});
}

}  // namespace engine
