/*
 * Breaks the system clock down into local calendar fields, keeping the struct's defaults on
 * failure.
 */
#include "engine/platform/LocalDate.h"

#include <ctime>

namespace platform {

LocalDate localDate() {
    LocalDate date;
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &parts) == nullptr) return date;
    // tm counts years from 1900 and months from 0.
    date.year = parts.tm_year + 1900;
    date.month = parts.tm_mon + 1;
    date.day = parts.tm_mday;
    return date;
}

}  // namespace platform
