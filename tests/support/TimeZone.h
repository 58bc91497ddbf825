#pragma once
// Puts the process in a time zone for one test and back afterwards. POSIX rules need no zone
// database: "CET-1CEST,M3.5.0,M10.5.0/3" is Central Europe (UTC+1, summer UTC+2 from the last
// Sunday of March 02:00 to the last Sunday of October 03:00).

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace test_support {

inline constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace test_support
