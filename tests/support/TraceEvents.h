#pragma once
// The trace as tests read it: one JSON object a line, read with the engine's own JSON reader.
// TraceEvents collects what is emitted while it lives; readTraceFile reads a run's --trace file.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/Trace.h"
#include "engine/scene/JsonDoc.h"

namespace test_support {

class TraceEvent {
public:
    explicit TraceEvent(std::string line) : parsed_(std::make_shared<Parsed>()) {
        parsed_->line = std::move(line);
        std::string error;
        parsed_->ok = parsed_->doc.parse(parsed_->line, error) && parsed_->doc.root().isObject();
    }

    // A JSON object: anything else is a broken line.
    bool valid() const { return parsed_->ok; }
    const std::string& line() const { return parsed_->line; }
    std::string_view event() const { return text("event"); }

    bool has(std::string_view key) const { return static_cast<bool>(member(key)); }
    // A member's value; the type's empty value when it is absent or of another type.
    std::string_view text(std::string_view key) const {
        const engine::Json m = member(key);
        return m && m.isString() ? m.asString() : std::string_view{};
    }
    std::int64_t integer(std::string_view key) const {
        const engine::Json m = member(key);
        return m && m.isInteger() ? m.asInteger() : 0;
    }
    bool flag(std::string_view key) const {
        const engine::Json m = member(key);
        return m && m.isBool() && m.asBool();
    }
    bool isInteger(std::string_view key) const {
        const engine::Json m = member(key);
        return m && m.isInteger();
    }
    // A member as written ("4", "\"Ann\"", "false"), or "absent".
    std::string written(std::string_view key) const {
        const engine::Json m = member(key);
        return m ? m.describe() : "absent";
    }
    // Every member but `event` and `frame`, as `key=value` pairs in order, blank-separated.
    std::string fields() const {
        std::string out;
        const engine::Json root = valid() ? parsed_->doc.root() : engine::Json();
        for (std::size_t i = 0; root && i < root.size(); ++i) {
            const engine::Json m = root.at(i);
            if (m.key() == "event" || m.key() == "frame") continue;
            if (!out.empty()) out += ' ';
            out.append(m.key()).append("=").append(m.describe());
        }
        return out;
    }

private:
    struct Parsed {
        std::string line;  // the document's values are views into it
        engine::JsonDoc doc;
        bool ok = false;
    };
    engine::Json member(std::string_view key) const {
        return valid() ? parsed_->doc.root().find(key) : engine::Json();
    }
    std::shared_ptr<Parsed> parsed_;  // shared, so copies keep the document and its text
};

// The events named `event` (every event when empty) emitted while it lives.
class TraceEvents {
public:
    explicit TraceEvents(std::string event = {})
        : event_(std::move(event)), sink_(engine::trace::addSink([this](std::string_view line) {
              TraceEvent e{std::string(line)};
              if (event_.empty() || e.event() == event_) events_.push_back(std::move(e));
          })) {}
    ~TraceEvents() { engine::trace::removeSink(sink_); }
    TraceEvents(const TraceEvents&) = delete;
    TraceEvents& operator=(const TraceEvents&) = delete;

    // The events so far, forgotten once taken.
    std::vector<TraceEvent> take() { return std::exchange(events_, {}); }

private:
    std::string event_;
    std::vector<TraceEvent> events_;
    int sink_;
};

// Every line of a --trace file.
inline std::vector<TraceEvent> readTraceFile(const std::string& path) {
    std::vector<TraceEvent> events;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        events.emplace_back(std::move(line));
    return events;
}

}  // namespace test_support
