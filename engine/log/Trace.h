#pragma once
// Machine-readable event trace of a run (--trace FILE): one JSON object per line, each with an
// "event" name, the frame number and the event's own fields. Costs nothing while no sink listens.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine::trace {

using Value = std::variant<std::string, std::int64_t, double, bool>;
using Field = std::pair<std::string_view, Value>;
// Receives one finished JSON line (without the newline).
using Sink = std::function<void(std::string_view line)>;

// True when some sink listens; callers may skip building expensive fields otherwise.
bool enabled();
void emit(std::string_view event, std::initializer_list<Field> fields = {});

int addSink(Sink sink);
void removeSink(int id);

// Writes every event to a file, one line each, flushed per line so a crash loses nothing.
// Returns false (and logs) when the file cannot be opened.
bool openFile(const std::string& path);
void closeFile();

// The frame counter stamped on each event; the world advances it.
void setFrame(std::int64_t frame);

}  // namespace engine::trace
