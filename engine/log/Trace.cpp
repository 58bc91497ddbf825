/*
 * Turns events into one-line JSON objects and hands each to the installed sinks. openFile connects
 * two sinks: one here that writes the file, and one in the log that feeds log lines back through
 * emit as "log" events. Both reach the file handle through one process-wide state.
 */
#include "engine/log/Trace.h"

#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace engine::trace {
namespace {

struct SinkEntry {
    int id;
    Sink sink;
};

struct State {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    std::int64_t frame = 0;
    std::FILE* file = nullptr;
    int fileSink = 0;
    int logSink = 0;
    bool inLogSink = false;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool enabled() {
    return !state().sinks.empty();
}

void emit(std::string_view event, std::initializer_list<Field> fields) {
    State& s = state();
    if (s.sinks.empty()) return;
    nlohmann::json j;
    j["event"] = std::string(event);
    j["frame"] = s.frame;
    // Set after the two fixed keys, so a field named "event" or "frame" would replace them.
    for (const Field& field : fields) {
        std::visit([&](const auto& v) { j[std::string(field.first)] = v; }, field.second);
    }
    // Invalid UTF-8 is replaced instead of throwing, and line breaks inside strings are escaped,
    // so the result stays one line.
    const std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // A copy, so a sink may add or remove sinks while it is called.
    const std::vector<SinkEntry> sinks = s.sinks;
    for (const SinkEntry& entry : sinks)
        entry.sink(line);
}

int addSink(Sink sink) {
    State& s = state();
    const int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void removeSink(int id) {
    std::erase_if(state().sinks, [id](const SinkEntry& e) { return e.id == id; });
}

bool openFile(const std::string& path) {
    closeFile();
    State& s = state();
    s.file = std::fopen(path.c_str(), "w");
    if (s.file == nullptr) {
        log::error("trace:: cannot open " + path);
        return false;
    }
    s.fileSink = addSink([](std::string_view line) {
        State& st = state();
        std::fwrite(line.data(), 1, line.size(), st.file);
        std::fputc('\n', st.file);
        std::fflush(st.file);
    });
    // Log lines are part of the trace, so a failed run can be read in one place.
    s.logSink = log::addSink([](log::Level level, std::string_view message) {
        State& st = state();
        // emit may reach a sink that logs, which would lead back here without end; such nested
        // lines stay out of the trace.
        if (st.inLogSink) return;
        st.inLogSink = true;
        emit("log",
             {{"level", std::string(log::levelName(level))}, {"text", std::string(message)}});
        st.inLogSink = false;
    });
    return true;
}

void closeFile() {
    State& s = state();
    if (s.file == nullptr) return;
    // Both sinks go before the close, since either could otherwise write to a closed file.
    log::removeSink(s.logSink);
    removeSink(s.fileSink);
    std::fclose(s.file);
    s.file = nullptr;
}

void setFrame(std::int64_t frame) {
    state().frame = frame;
}

}  // namespace engine::trace
