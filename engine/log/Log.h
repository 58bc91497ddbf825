#pragma once
// Diagnostic log. Lines go to every installed sink; the default sink prints warnings and errors
// to stderr. Data errors (a bad file, a failed download) are logged and recovered from.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::log {

enum class Level { Debug, Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

void write(Level level, std::string_view message);
inline void debug(std::string_view message) {
    write(Level::Debug, message);
}
inline void info(std::string_view message) {
    write(Level::Info, message);
}
inline void warn(std::string_view message) {
    write(Level::Warning, message);
}
inline void error(std::string_view message) {
    write(Level::Error, message);
}

// Returns an id for removeSink. Sinks are called in the order they were added.
int addSink(Sink sink);
void removeSink(int id);

// Lowest level the stderr sink prints (default Warning; --verbose lowers it to Debug).
void setConsoleLevel(Level level);

const char* levelName(Level level);

// Collects every line written while it lives; tests use it to check what was logged.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // True when some captured line of at least `level` contains `needle`.
    bool contains(std::string_view needle, Level level = Level::Debug) const;
    const std::string& text() const { return text_; }

private:
    int sink_;
    std::string text_;
    std::vector<std::pair<Level, std::string>> lines_;
};

}  // namespace engine::log
