#include "engine/text/PoFile.h"

#include <gettext-po.h>

#include <csetjmp>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/core/Utf8.h"

namespace engine {
namespace {

// The library reports problems through callbacks that carry no user pointer; a read is
// synchronous and the game reads from one thread, so the read in progress is thread-local.
struct ReadState {
    std::string error;
    std::jmp_buf fatal{};
};
thread_local ReadState* tReading = nullptr;

void note(int severity, const char* file, std::size_t line, const char* text) {
    if (tReading == nullptr || severity == PO_SEVERITY_WARNING || !tReading->error.empty()) return;
    std::string& e = tReading->error;
    e = file != nullptr ? file : "?";
    if (line != static_cast<std::size_t>(-1)) e.append(":").append(std::to_string(line));
    e.append(": ").append(text != nullptr ? text : "unreadable");
    while (!e.empty() && e.back() == '\n')
        e.pop_back();
}

void xerror(int severity, po_message_t, const char* file, std::size_t line, std::size_t, int,
            const char* text) {
    note(severity, file, line, text);
    // The library requires that a fatal report does not return.
    if (severity == PO_SEVERITY_FATAL_ERROR && tReading != nullptr)
        std::longjmp(tReading->fatal, 1);  // NOLINT(cert-err52-cpp): a C library's contract
}

void xerror2(int severity, po_message_t, const char* file, std::size_t line, std::size_t, int,
             const char* text, po_message_t, const char*, std::size_t, std::size_t, int,
             const char*) {
    xerror(severity, nullptr, file, line, 0, 0, text);
}

const po_xerror_handler kHandler{xerror, xerror2};

bool isUtf8(std::string_view s) {
    for (std::size_t at = 0; at < s.size();) {
        const utf8::Decoded d = utf8::decode(s, at);
        if (!d.valid) return false;
        at += d.length;
    }
    return true;
}

// Reads the entries of an opened file; nothing may be live across the library's calls that
// a fatal report would skip the destructor of, so this is its own frame.
bool collect(po_file_t file, WordMap& words, std::string& error) {
    po_message_iterator_t it = po_message_iterator(file, nullptr);
    bool ok = true;
    while (po_message_t m = po_next_message(it)) {
        const char* id = po_message_msgid(m);
        const char* str = po_message_msgstr(m);
        if (id == nullptr || str == nullptr || *id == '\0' || *str == '\0') continue;
        if (po_message_is_obsolete(m) != 0 || po_message_is_fuzzy(m) != 0) continue;
        if (!isUtf8(id) || !isUtf8(str)) {
            error = std::string("word '") + utf8::printable(id) + "' is not UTF-8 text";
            ok = false;
            break;
        }
        words.insert_or_assign(id, str);
    }
    po_message_iterator_free(it);
    return ok;
}

// The library's read, with the way out a fatal report takes; no object with a destructor lives
// in this frame, so the jump skips nothing.
po_file_t readGuarded(const char* path, ReadState& state) {
    if (setjmp(state.fatal) != 0) return nullptr;
    return po_file_read(path, &kHandler);
}

}  // namespace

std::optional<WordMap> readPoFile(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": no such file";
        return std::nullopt;
    }
    ReadState state;
    tReading = &state;
    po_file_t file = readGuarded(path.c_str(), state);
    tReading = nullptr;
    if (!state.error.empty() || file == nullptr) {
        if (file != nullptr) po_file_free(file);
        error = !state.error.empty() ? state.error : path + ": cannot be read";
        return std::nullopt;
    }
    WordMap words;
    std::string bad;
    const bool ok = collect(file, words, bad);
    po_file_free(file);
    if (!ok) {
        error = path + ": " + bad;
        return std::nullopt;
    }
    return words;
}

}  // namespace engine
