#pragma once
// The reading rules of the configuration documents' attribute values: integers are decimal with
// an optional sign; a number list is the text cut at every separator, each piece a decimal
// number (an empty piece, from two separators in a row or one at either end, is not one).

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace game::config {

// False (and `out` unchanged) when `text` is not a whole 32-bit decimal integer.
bool parseInteger(std::string_view text, int& out);
// False (and `out` unchanged) when some piece is not a decimal number.
bool parseNumberList(std::string_view text, char separator, std::vector<float>& out);

// One document's elements, read under the rules every reader shares: the first element of a name
// directly under the root, attribute values only; a root of another name has no elements. Each
// getter is false (and logs why) when the element or attribute is missing or its value
// malformed, and then the caller stops.
class DocumentReader {
public:
    // `what` names the document in log lines.
    DocumentReader(std::string_view text, const char* rootName, const char* what);
    // False when the text was not XML or had another root: every getter then fails.
    bool readable() const { return static_cast<bool>(root_); }

    bool text(const char* element, const char* attribute, std::string& out);
    bool integer(const char* element, const char* attribute, int& out);
    bool list(const char* element, const char* attribute, char separator, std::vector<float>& out);
    bool atLeast(const std::vector<float>& list, std::size_t entries, const char* element);

private:
    pugi::xml_attribute find(const char* element, const char* attribute);
    bool stop(const char* element, const char* attribute, const char* why) const;

    pugi::xml_document doc_;
    pugi::xml_node root_;  // empty when the text was not XML or had another root
    const char* what_ = nullptr;
};

}  // namespace game::config
