/*
 * Turns the text of an XML document into strings, integers and float lists, refusing a malformed
 * value instead of reading part of it. The free functions check the characters first, convert
 * afterwards and write their output only on success. DocumentReader parses once in its
 * constructor; its attribute getters then use find() to reach a value and stop() to log a refusal,
 * so a caller can leave at the first false.
 */
#include "game/remote/ConfigReading.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/log/Log.h"

namespace game::config {

namespace {

// An empty view is refused, so a lone sign fails in both parsers. The cast matters because isdigit
// is undefined for a negative char, which a UTF-8 byte can be.
bool digitsOnly(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
    return true;
}

// "+12", "-3", "4.5", "-.5": a sign, then digits with at most one point among them. No spaces,
// exponents, "inf" or "nan", which from_chars would otherwise take.
bool isDecimal(std::string_view s) {
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    const std::size_t point = s.find('.');
    if (point == std::string_view::npos) return digitsOnly(s);
    const std::string_view whole = s.substr(0, point);
    const std::string_view fraction = s.substr(point + 1);
    if (whole.empty() && fraction.empty()) return false;
    return (whole.empty() || digitsOnly(whole)) && (fraction.empty() || digitsOnly(fraction));
}

// isDecimal also rules out empty text, so front() has a character to read. The sign is taken off
// by hand because from_chars refuses a leading plus: "-.5" is read as .5 and then negated. A
// number too large for a float is refused.
bool parseNumber(std::string_view text, float& out) {
    if (!isDecimal(text)) return false;
    const bool negative = text.front() == '-';
    if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

}  // namespace

bool parseInteger(std::string_view text, int& out) {
    const bool negative = !text.empty() && text.front() == '-';
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    if (!digitsOnly(digits)) return false;
    // Read with the sign, so the most negative value still fits.
    long long value = 0;
    // The wider type leaves room for the range check below: -2147483648 passes and 2147483648 is
    // refused. More digits than a long long holds fail here.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// Pieces gather in a local list, so a bad one late in the text leaves out untouched. With '_' as
// separator "1_0_1" gives 1, 0, 1, while "1_" fails because its last piece is empty.
bool parseNumberList(std::string_view text, char separator, std::vector<float>& out) {
    std::vector<float> list;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        const std::string_view piece = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        float value = 0.0f;
        if (!parseNumber(piece, value)) return false;
        list.push_back(value);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    out = std::move(list);
    return true;
}

// The text is copied by load_buffer, but what is kept as a pointer and must outlive the reader. On
// malformed XML what_ stays null, which keeps find() from logging again for each getter after this
// one warning.
DocumentReader::DocumentReader(std::string_view text, const char* rootName, const char* what) {
    const pugi::xml_parse_result parsed = doc_.load_buffer(text.data(), text.size());
    if (!parsed) {
        engine::log::warn(std::string(what) + ":: not well-formed XML (" + parsed.description() +
                          " at byte " + std::to_string(parsed.offset) + "); nothing read");
        return;
    }
    root_ = doc_.child(rootName);
    what_ = what;
}

bool DocumentReader::text(const char* element, const char* attribute, std::string& out) {
    const pugi::xml_attribute a = find(element, attribute);
    if (!a) return false;
    out = a.value();
    return true;
}

bool DocumentReader::integer(const char* element, const char* attribute, int& out) {
    const pugi::xml_attribute a = find(element, attribute);
    if (!a) return false;
    if (parseInteger(a.value(), out)) return true;
    return stop(element, attribute, "is not an integer");
}

bool DocumentReader::list(const char* element, const char* attribute, char separator,
                          std::vector<float>& out) {
    const pugi::xml_attribute a = find(element, attribute);
    if (!a) return false;
    if (parseNumberList(a.value(), separator, out)) return true;
    return stop(element, attribute, "has a piece that is not a number");
}

bool DocumentReader::atLeast(const std::vector<float>& list, std::size_t entries,
                             const char* element) {
    if (list.size() >= entries) return true;
    return stop(element, "", ("has fewer than " + std::to_string(entries) + " entries").c_str());
}

// pugixml answers child() and attribute() on an empty node with an empty result, so a missing root
// or element needs no check of its own.
pugi::xml_attribute DocumentReader::find(const char* element, const char* attribute) {
    const pugi::xml_node node = root_.child(element);
    const pugi::xml_attribute a = node.attribute(attribute);
    if (!a && what_ != nullptr) stop(element, attribute, node ? "is missing" : "has no element");
    return a;
}

// Returns false in every case, so a getter can log and fail in one statement.
bool DocumentReader::stop(const char* element, const char* attribute, const char* why) const {
    engine::log::info(std::string(what_ != nullptr ? what_ : "document") + ":: " + element + " " +
                      attribute + " " + why + "; the read stops there");
    return false;
}

}  // namespace game::config
