#pragma once

#include <chrono>
#include <optional>

namespace engine {

/// A calendar date in local time.
struct LocalDate {
    int year = 0;
    int month = 0; ///< 1..12
    int day = 0;   ///< 1..31
    /// As yyyymmdd, e.g. 20160704.
    int asNumber() const { return year * 10000 + month * 100 + day; }
};

/// Wall-clock time as the game sees it. Tests fix it to a moment of their choosing.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static Clock& shared();

    TimePoint now() const;
    /// Today in the machine's local time zone.
    LocalDate today() const;

    void setFixed(TimePoint moment) { fixed_ = moment; }
    /// Fixes the clock to noon of a local date.
    void setFixedDate(int year, int month, int day);
    void useSystemTime() { fixed_.reset(); }

private:
    std::optional<TimePoint> fixed_;
};

} // namespace engine
