/*
 * Converts the list of pending notifications to text and back. writeRecord() escapes the id and
 * the data, so that raw tabs and line breaks occur only as separators; readRecord() can then split
 * on them first and unescape the pieces afterwards. Reading is strict for each line but tolerant
 * for the whole: a bad line is counted and skipped, and the others are kept in order.
 */
#include "engine/notify/detail/PendingRecord.h"

#include <charconv>
#include <cstdint>

namespace engine::notify_detail {

namespace {

// The backslash must be escaped too; otherwise data holding a backslash followed by t would come
// back as a tab.
std::string escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Returns false on an unknown escape or a lone backslash at the end. out may then hold a partial
// result, so the caller has to discard it.
bool unescape(std::string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) return false;
        switch (s[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

// An id of a, a due count of 5 and empty data give the line a, tab, 5, tab; an empty list gives an
// empty string.
std::string writeRecord(const std::vector<PendingNotification>& pending) {
    std::string out;
    for (const PendingNotification& p : pending) {
        out += escape(p.id);
        out += '\t';
        out += std::to_string(p.due.time_since_epoch().count());
        out += '\t';
        out += escape(p.data);
        out += '\n';
    }
    return out;
}

std::vector<PendingNotification> readRecord(std::string_view text, int& dropped) {
    std::vector<PendingNotification> out;
    dropped = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without a line break is still read. A blank line is not ignored: it has no
        // tabs and counts as dropped.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        PendingNotification p;
        std::int64_t due = 0;
        const std::string_view dueText = tab2 == std::string_view::npos
                                             ? std::string_view()
                                             : line.substr(tab1 + 1, tab2 - tab1 - 1);
        // from_chars stops at the first character that is not a digit, so the end pointer is
        // checked as well: "12x" parses as 12 but is rejected. A number too large for 64 bits sets
        // ec and is rejected too.
        const auto [ptr, ec] =
            std::from_chars(dueText.data(), dueText.data() + dueText.size(), due);
        // The missing-tab test comes first because the later substr calls rely on valid tab
        // positions. Empty data is accepted, an empty id is not.
        if (tab2 == std::string_view::npos || ec != std::errc() ||
            ptr != dueText.data() + dueText.size() || dueText.empty() ||
            !unescape(line.substr(0, tab1), p.id) || p.id.empty() ||
            !unescape(line.substr(tab2 + 1), p.data)) {
            ++dropped;
            continue;
        }
        p.due = Instant(Ticks(due));
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace engine::notify_detail
