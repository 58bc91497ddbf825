#pragma once
// Additions that stop at the ends of int's range instead of overflowing. Stored totals (coins,
// counts) come back from the preference store and may sit anywhere in that range; one more
// reward must not turn a wallet negative.

#include <algorithm>
#include <limits>

namespace engine {

constexpr int saturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + static_cast<long long>(b);
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace engine
