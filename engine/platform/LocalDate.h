#pragma once
// Today's date on this machine's calendar (the day a result enters the score table).

namespace platform {

struct LocalDate {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
};

// The local date now; 1970-1-1 if the clock cannot be read.
LocalDate localDate();

}  // namespace platform
