// The JSON reader behind every scene, prefab and animation file: any text either parses or is
// refused with a message, and every value of a parsed document can be read back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/JsonDoc.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Visits every value without recursion: a deeply nested input must not overflow the harness's
// own stack before it finds anything in the reader.
void readEverything(engine::Json root) {
    std::vector<engine::Json> pending{root};
    while (!pending.empty()) {
        const engine::Json v = pending.back();
        pending.pop_back();
        (void)v.typeName();
        switch (v.kind()) {
            case engine::JsonKind::Null:
                break;
            case engine::JsonKind::Bool:
                (void)v.asBool();
                break;
            case engine::JsonKind::Integer:
            case engine::JsonKind::Number:
                (void)v.asInteger();
                (void)v.asNumber();
                break;
            case engine::JsonKind::String:
                (void)v.asString();
                break;
            case engine::JsonKind::Array:
                for (std::size_t i = 0; i < v.size(); ++i)
                    pending.push_back(v.at(i));
                break;
            case engine::JsonKind::Object:
                for (std::size_t i = 0; i < v.size(); ++i) {
                    const engine::Json member = v.at(i);
                    // Keys are unique, so looking a member up by its key finds that member.
                    const engine::Json found = v.find(member.key());
                    fuzz::check(static_cast<bool>(found), "a member is found by its own key");
                    fuzz::check(found.key() == member.key(), "find answers the member asked for");
                    pending.push_back(member);
                }
                fuzz::check(!v.find("\x01not a key\x02"), "a missing key is absent");
                break;
        }
    }
    // The whole document as written: containers describe their members too.
    (void)root.describe();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The document keeps views into the text, which therefore lives as long as it does.
    const std::string text(fuzz::text(data, size));
    engine::JsonDoc doc;
    std::string error;
    if (!doc.parse(text, error)) {
        fuzz::check(!error.empty(), "a refused document says why");
        return 0;
    }
    fuzz::check(static_cast<bool>(doc.root()), "a parsed document has a root");
    readEverything(doc.root());
    return 0;
}
