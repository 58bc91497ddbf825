// What the game reads back from its store about the calendar: a date-time's text (a damaged or
// hand-edited "LastDayTimeA") and the record of pending reminders. Any bytes either read or are
// refused; what reads converts to a wall-clock reading, and a record written back reads the same.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/clock/DateTimeBinary.h"
#include "engine/clock/LocalTime.h"
#include "engine/notify/detail/PendingRecord.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto value = engine::datetime::parseText(text)) {
        fuzz::check(engine::datetime::toText(*value) == text || text.starts_with("-0") ||
                        text.starts_with("0"),
                    "a stored number writes back as it was read");
        if (const auto instant = engine::datetime::fromBinary(*value)) {
            (void)engine::formatLocal(*instant);
            fuzz::check(
                engine::datetime::fromBinary(engine::datetime::toLocalBinary(*instant)) == instant,
                "a decoded instant survives being stored again");
        }
    }
    if (size >= sizeof(std::int64_t)) {
        std::int64_t raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        if (const auto instant = engine::datetime::fromBinary(raw)) (void)engine::toLocal(*instant);
    }

    int dropped = 0;
    const auto record = engine::notify_detail::readRecord(text, dropped);
    int again = 0;
    const auto reread =
        engine::notify_detail::readRecord(engine::notify_detail::writeRecord(record), again);
    fuzz::check(again == 0 && reread.size() == record.size(), "a written record reads whole");
    for (std::size_t i = 0; i < record.size(); ++i) {
        fuzz::check(reread[i].id == record[i].id && reread[i].due == record[i].due &&
                        reread[i].data == record[i].data,
                    "a written record reads back the same");
    }
    return 0;
}
