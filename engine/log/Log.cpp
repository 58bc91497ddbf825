/*
 * Prints a log line to stderr when it is severe enough, then hands it to the installed sinks in
 * the order they were added. One process-wide state holds the sinks, the id counter and the stderr
 * threshold. Capture is itself a sink, installed for as long as the object lives.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine::log {
namespace {

struct SinkEntry {
    int id;
    Sink sink;
};

struct State {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    Level consoleLevel = Level::Warning;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

const char* levelName(Level level) {
    switch (level) {
        case Level::Debug:
            return "debug";
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "?";
}

void write(Level level, std::string_view message) {
    State& s = state();
    // The threshold governs stderr alone; sinks get lines of every level.
    if (level >= s.consoleLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    // A sink may add or remove sinks; walk a copy so that never disturbs this call.
    if (s.sinks.empty()) return;
    const std::vector<SinkEntry> sinks = s.sinks;
    for (const SinkEntry& entry : sinks)
        entry.sink(level, message);
}

int addSink(Sink sink) {
    State& s = state();
    // Ids only grow, so a stale id cannot remove a sink added later.
    const int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void removeSink(int id) {
    auto& sinks = state().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void setConsoleLevel(Level level) {
    state().consoleLevel = level;
}

Capture::Capture() {
    sink_ = addSink([this](Level level, std::string_view message) {
        lines_.emplace_back(level, std::string(message));
        text_.append(message);
        text_.push_back('\n');
    });
}

Capture::~Capture() {
    // The sink holds this object's address, so it must go before the members it writes to.
    removeSink(sink_);
}

bool Capture::contains(std::string_view needle, Level level) const {
    // Searches message by message, so a needle that spans two of them is not found, though text()
    // may contain it.
    return std::any_of(lines_.begin(), lines_.end(), [&](const auto& line) {
        return line.first >= level && line.second.find(needle) != std::string::npos;
    });
}

}  // namespace engine::log
