/*
 * Cuts a line by binary search over the number of characters kept, measuring each candidate with
 * its ellipsis attached.
 */
#include "engine/ui/TextFit.h"

#include "engine/core/Utf8.h"

namespace engine {

namespace {

std::string withEllipsis(std::string_view text, int characters) {
    std::string line(utf8::trimBlank(text.substr(0, utf8::characterPrefix(text, characters))));
    line.append(kEllipsis);
    return line;
}

}  // namespace

std::string fitWithEllipsis(std::string_view text, float width,
                            const std::function<float(std::string_view)>& widthOf) {
    if (widthOf(text) <= width) return std::string(text);
    // The widest start that fits: widths only grow as characters are added.
    int fits = 0;
    int tooMany = utf8::characterCount(text);
    // fits stays below tooMany, which starts at the full count. With 5 characters of which 3 fit,
    // it tries 2, 3 and 4, then stops at 3.
    while (tooMany - fits > 1) {
        const int middle = fits + (tooMany - fits) / 2;
        if (widthOf(withEllipsis(text, middle)) <= width) {
            fits = middle;
        } else {
            tooMany = middle;
        }
    }
    return withEllipsis(text, fits);
}

}  // namespace engine
