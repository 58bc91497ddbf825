/*
 * Parses JSON text into flat arrays and reads values back out of them. JsonParser walks the text
 * by recursive descent, appending one node per value and listing each container's child indices in
 * one contiguous run of children_. A Json is a document pointer and a node index, so it is cheap
 * to pass around but stops being meaningful when its document is parsed again. Strings and names
 * are views into the source text, or into decoded_ when they hold escapes, so the source must
 * outlive the document's use.
 */
#include "engine/scene/JsonDoc.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/core/Utf8.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Values

JsonKind Json::kind() const {
    assert(doc_ != nullptr && "reading an absent JSON value");
    return doc_->nodes_[index_].kind;
}

bool Json::asBool() const {
    return doc_->nodes_[index_].boolean;
}

// A fractional number is truncated toward zero: 2.9 gives 2 and -2.9 gives -2.
std::int64_t Json::asInteger() const {
    const auto& n = doc_->nodes_[index_];
    if (n.kind == JsonKind::Integer) return n.integer;
    // A number beyond int64 (1e19) has no integer value; the nearest end of the range stands
    // in, and NaN reads as 0, rather than a conversion whose result is undefined.
    if (std::isnan(n.number)) return 0;
    constexpr double kTop = 9223372036854775808.0;  // 2^63, the first double past the range
    if (n.number >= kTop) return std::numeric_limits<std::int64_t>::max();
    // The lowest int64 is exactly -2^63, which a double can hold, so that value converts normally
    // and the test is strict, unlike the one at the top.
    if (n.number < -kTop) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(n.number);
}

double Json::asNumber() const {
    const auto& n = doc_->nodes_[index_];
    // Integers beyond 2^53 may be rounded here, as a double cannot hold them all.
    return n.kind == JsonKind::Integer ? static_cast<double>(n.integer) : n.number;
}

std::string_view Json::asString() const {
    return doc_->nodes_[index_].text;
}

std::size_t Json::size() const {
    return doc_->nodes_[index_].size;
}

// Children are reached through children_, because the nodes of nested values lie between siblings
// in nodes_. The index must be below size(); the assert checks that in debug builds alone.
Json Json::at(std::size_t index) const {
    const auto& n = doc_->nodes_[index_];
    assert(index < n.size);
    return Json(doc_, doc_->children_[n.firstChild + index]);
}

std::string_view Json::key() const {
    return doc_->nodes_[index_].key;
}

// Scans the members in source order. A missing name and a value that is not an object both give an
// absent Json, which must be tested before it is read, as kind() asserts on it.
Json Json::find(std::string_view key) const {
    const auto& n = doc_->nodes_[index_];
    if (n.kind != JsonKind::Object) return {};
    for (std::uint32_t i = 0; i < n.size; ++i) {
        const std::uint32_t c = doc_->children_[n.firstChild + i];
        if (doc_->nodes_[c].key == key) return Json(doc_, c);
    }
    return {};
}

std::string Json::describe() const {
    const auto& n = doc_->nodes_[index_];
    switch (n.kind) {
        case JsonKind::Null:
            return "null";
        case JsonKind::Bool:
            return n.boolean ? "true" : "false";
        case JsonKind::Integer:
        case JsonKind::Number:
            // Numbers keep their source spelling, so 1e3 is described as 1e3 and not as 1000.
            return std::string(n.text);
        case JsonKind::String: {
            std::string quoted;
            quoted.reserve(n.text.size() + 2);
            quoted += '"';
            quoted += n.text;
            quoted += '"';
            return quoted;
        }
        case JsonKind::Array:
            return "an array";
        case JsonKind::Object:
            return "an object";
    }
    return "?";
}

const char* Json::typeName() const {
    switch (kind()) {
        case JsonKind::Null:
            return "null";
        case JsonKind::Bool:
            return "boolean";
        case JsonKind::Integer:
            return "integer";
        case JsonKind::Number:
            return "number";
        case JsonKind::String:
            return "string";
        case JsonKind::Array:
            return "array";
        case JsonKind::Object:
            return "object";
    }
    return "value";
}

// ---------------------------------------------------------------------------------------------
// Parsing

// The member names of one object being read, to refuse a name given twice. Authored objects
// have a handful of members, which a scan compares fastest and without allocating; past that a
// hash set keeps a large object linear instead of comparing each name with every earlier one.
class KeySet {
public:
    // False when `key` is already in.
    bool insert(std::string_view key) {
        // A non-empty hashed_ is the sign that the scan has been given up. The first 15 names stay
        // in few_; the 16th fills it and copies all 16 across, and later names go to the set
        // alone. That switch is what keeps push_back, which has no bounds check, inside its array.
        if (hashed_.empty()) {
            if (std::find(few_.begin(), few_.end(), key) != few_.end()) return false;
            few_.push_back(key);
            if (few_.size() < kScanLimit) return true;
            hashed_.reserve(few_.size() * 4);
            hashed_.insert(few_.begin(), few_.end());
            return true;
        }
        return hashed_.insert(key).second;
    }

private:
    static constexpr std::size_t kScanLimit = 16;
    // Small-object storage that stays off the heap for the common case.
    struct Few {
        std::string_view keys[kScanLimit];
        std::size_t count = 0;
        const std::string_view* begin() const { return keys; }
        const std::string_view* end() const { return keys + count; }
        std::size_t size() const { return count; }
        void push_back(std::string_view k) { keys[count++] = k; }
    };
    Few few_;
    std::unordered_set<std::string_view> hashed_;
};

// Single-use parser that fills the JsonDoc it is given. Its methods return false after recording a
// message with fail(), and leave pos_ near the trouble so that run() can add the line and column.
class JsonParser {
public:
    JsonParser(JsonDoc& doc, std::string_view text) : doc_(doc), text_(text) {}

    bool run(std::string& error) {
        doc_.nodes_.clear();
        doc_.children_.clear();
        doc_.decoded_.clear();
        // A rough guess from typical scene files (one value per dozen bytes) spares regrowth.
        doc_.nodes_.reserve(text_.size() / 12 + 4);
        doc_.children_.reserve(text_.size() / 12 + 4);
        // Skips a UTF-8 byte order mark. Its three bytes still count in the columns reported for
        // the first line.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        skipSpace();
        // The root value always becomes node 0, since nodes_ was just emptied and value() creates
        // a value's own node before those of its children.
        if (!value(0)) {
            error = where() + ": " + what_;
            return false;
        }
        skipSpace();
        if (pos_ != text_.size()) {
            error = where() + ": unexpected text after the document";
            return false;
        }
        return true;
    }

private:
    // Bounds the recursion, and so the call stack, on deeply nested input. The root is at depth 0,
    // so 256 containers may nest and the 257th is refused.
    static constexpr int kMaxDepth = 256;

    bool fail(std::string what) {
        what_ = std::move(what);
        return false;
    }

    std::string where() const {
        int line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(pos_ - lineStart + 1);
    }

    void skipSpace() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
            ++pos_;
        }
    }

    // Hands back an index rather than a reference, because parsing a child can grow nodes_ and
    // move every node.
    std::uint32_t newNode(JsonKind kind) {
        doc_.nodes_.emplace_back();
        doc_.nodes_.back().kind = kind;
        return static_cast<std::uint32_t>(doc_.nodes_.size() - 1);
    }

    // Checks just the word itself; in "truex" the x is left for the caller, which refuses it as
    // unexpected text or a missing separator.
    bool literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return fail("unexpected character");
        pos_ += word.size();
        return true;
    }

    // The first node added by a successful call is the value's own, at the index nodes_.size() had
    // on entry. array() and object() rely on this when they note a child's index before parsing
    // it.
    bool value(int depth) {
        if (pos_ >= text_.size()) return fail("unexpected end of input");
        switch (text_[pos_]) {
            case '{':
                return object(depth);
            case '[':
                return array(depth);
            case '"': {
                const std::uint32_t n = newNode(JsonKind::String);
                std::string_view s;
                if (!string(s)) return false;
                doc_.nodes_[n].text = s;
                return true;
            }
            case 't':
                if (!literal("true")) return false;
                doc_.nodes_[newNode(JsonKind::Bool)].boolean = true;
                return true;
            case 'f':
                if (!literal("false")) return false;
                newNode(JsonKind::Bool);
                return true;
            case 'n':
                if (!literal("null")) return false;
                newNode(JsonKind::Null);
                return true;
            default:
                return number();
        }
    }

    bool number() {
        const std::size_t start = pos_;
        auto digits = [&] {
            const std::size_t from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
                ++pos_;
            return pos_ > from;
        };
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        // A leading zero stands alone, as JSON requires: in "012" the number ends after 0 and the
        // caller stops at the 1.
        if (pos_ < text_.size() && text_[pos_] == '0') {
            ++pos_;
        } else if (!digits()) {
            pos_ = start;
            return fail("unexpected character");
        }
        bool integral = true;
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            integral = false;
            if (!digits()) return fail("expected a digit after the decimal point");
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            integral = false;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (!digits()) return fail("expected a digit in the exponent");
        }
        const std::string_view literal = text_.substr(start, pos_ - start);
        const char* first = literal.data();
        const char* last = first + literal.size();
        // A fraction or exponent makes the value a Number even when it is whole, so 1.0 and 1e3
        // are not Integers.
        if (integral) {
            std::int64_t i = 0;
            const auto r = std::from_chars(first, last, i);
            if (r.ec == std::errc() && r.ptr == last) {
                const std::uint32_t n = newNode(JsonKind::Integer);
                doc_.nodes_[n].integer = i;
                doc_.nodes_[n].text = literal;
                return true;
            }
            // Too large for 64 bits: kept as a number, which integer fields then refuse.
        }
        double d = 0.0;
        const auto r = std::from_chars(first, last, d);
        if (r.ptr != last || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)) {
            return fail("bad number");
        }
        if (r.ec == std::errc::result_out_of_range) d = literal[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        const std::uint32_t n = newNode(JsonKind::Number);
        doc_.nodes_[n].number = d;
        doc_.nodes_[n].text = literal;
        return true;
    }

    bool hex4(std::uint32_t& out) {
        // Checked once for all four digits, so the loop below can advance without testing the end.
        if (pos_ + 4 > text_.size()) return fail("unexpected end of input in an escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return fail("bad \\u escape");
        }
        return true;
    }

    // Reads a string starting at its opening quote. Without escapes it is a view of the text.
    bool string(std::string_view& out) {
        const std::size_t start = ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                out = text_.substr(start, pos_ - start);
                ++pos_;
                return true;
            }
            if (c == '\\') break;
            // The cast matters where char is signed: bytes of 0x80 and up, found in UTF-8 text,
            // would otherwise be negative and be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string");
            ++pos_;
        }
        if (pos_ >= text_.size()) return fail("unterminated string");
        // Decoded text never outgrows its source, so one reservation keeps earlier views valid.
        std::string& buf = doc_.decoded_;
        if (buf.capacity() < text_.size()) buf.reserve(text_.size());
        const std::size_t from = buf.size();
        // The part already scanned had no escapes and is copied as it stands; from here on the
        // string is built in the buffer, starting at offset from.
        buf.append(text_.substr(start, pos_ - start));
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                out = std::string_view(buf).substr(from);
                ++pos_;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string");
            if (c != '\\') {
                buf += c;
                ++pos_;
                continue;
            }
            // This break leaves the loop, so a backslash at the very end is reported as an
            // unterminated string.
            if (++pos_ >= text_.size()) break;
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                    buf += '"';
                    break;
                case '\\':
                    buf += '\\';
                    break;
                case '/':
                    buf += '/';
                    break;
                case 'b':
                    buf += '\b';
                    break;
                case 'f':
                    buf += '\f';
                    break;
                case 'n':
                    buf += '\n';
                    break;
                case 'r':
                    buf += '\r';
                    break;
                case 't':
                    buf += '\t';
                    break;
                case 'u': {
                    std::uint32_t cp = 0;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        std::uint32_t low = 0;
                        if (text_.substr(pos_, 2) != "\\u") return fail("unpaired surrogate");
                        pos_ += 2;
                        if (!hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF) return fail("unpaired surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return fail("unpaired surrogate");
                    }
                    utf8::append(buf, cp);
                    break;
                }
                default:
                    // Steps back so the error points at the unknown letter after the backslash.
                    --pos_;
                    return fail("bad escape");
            }
        }
        return fail("unterminated string");
    }

    // Moves the children collected since `mark` into the children array, in order.
    void close(std::uint32_t node, std::size_t mark) {
        // Inner containers close first. For [1,[2,3]] the nodes are 0 to 4 in reading order; the
        // inner array writes 3,4 at position 0 of children_, then the outer one writes 1,2 at
        // position 2. Collecting on stack_ first is what keeps each container's run unbroken.
        auto& n = doc_.nodes_[node];
        n.firstChild = static_cast<std::uint32_t>(doc_.children_.size());
        n.size = static_cast<std::uint32_t>(stack_.size() - mark);
        doc_.children_.insert(doc_.children_.end(),
                              stack_.begin() + static_cast<std::ptrdiff_t>(mark), stack_.end());
        stack_.resize(mark);
    }

    bool array(int depth) {
        if (depth >= kMaxDepth) return fail("nested too deeply");
        const std::uint32_t node = newNode(JsonKind::Array);
        const std::size_t mark = stack_.size();
        ++pos_;
        skipSpace();
        // The empty array is handled apart from the loop, so a trailing comma is refused: in [1,]
        // the loop expects a value and meets the bracket.
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            close(node, mark);
            return true;
        }
        while (true) {
            skipSpace();
            stack_.push_back(static_cast<std::uint32_t>(doc_.nodes_.size()));
            if (!value(depth + 1)) return false;
            skipSpace();
            if (pos_ >= text_.size()) return fail("unexpected end of input in an array");
            const char c = text_[pos_++];
            if (c == ']') break;
            if (c != ',') {
                // The character was already consumed, so pos_ goes back for the error to name its
                // column.
                --pos_;
                return fail("expected ',' or ']'");
            }
        }
        close(node, mark);
        return true;
    }

    bool object(int depth) {
        if (depth >= kMaxDepth) return fail("nested too deeply");
        const std::uint32_t node = newNode(JsonKind::Object);
        const std::size_t mark = stack_.size();
        KeySet seen;
        ++pos_;
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            close(node, mark);
            return true;
        }
        while (true) {
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != '"') return fail("expected a member name");
            const std::size_t keyPos = pos_;
            std::string_view key;
            if (!string(key)) return false;
            if (!seen.insert(key)) {
                pos_ = keyPos;
                return fail("duplicate key \"" + std::string(key) + "\"");
            }
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != ':') return fail("expected ':'");
            ++pos_;
            skipSpace();
            const auto child = static_cast<std::uint32_t>(doc_.nodes_.size());
            stack_.push_back(child);
            if (!value(depth + 1)) return false;
            // The name is stored after value() returns because the child's node does not exist
            // before then. The key view is still good, as decoded_ does not move.
            doc_.nodes_[child].key = key;
            skipSpace();
            if (pos_ >= text_.size()) return fail("unexpected end of input in an object");
            const char c = text_[pos_++];
            if (c == '}') break;
            if (c != ',') {
                --pos_;
                return fail("expected ',' or '}'");
            }
        }
        close(node, mark);
        return true;
    }

    JsonDoc& doc_;
    // The views stored in the document point into this text, not into a copy.
    std::string_view text_;
    std::size_t pos_ = 0;
    // Child indices of the containers still open, the innermost last; each container owns the part
    // from its mark upward and removes it in close().
    std::vector<std::uint32_t> stack_;
    std::string what_;
};

bool JsonDoc::parse(std::string_view text, std::string& error) {
    JsonParser parser(*this, text);
    if (parser.run(error)) return true;
    // A failed parse leaves an empty document rather than half a tree, whose open containers would
    // not yet have their children recorded.
    nodes_.clear();
    children_.clear();
    return false;
}

}  // namespace engine
