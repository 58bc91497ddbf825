#pragma once
// How a rewarded video ends. Without an advertising network (headless runs, tests) the answer
// comes from the run's settings: scripts change it with `ads complete|close|fail`.

#include <string_view>

namespace engine {

enum class RewardedAnswer { Complete, Close, Fail };

// The answer rewarded videos give from now on, kept as a world service.
struct HeadlessAdAnswers {
    RewardedAnswer rewarded = RewardedAnswer::Complete;
};

constexpr std::string_view rewardedAnswerName(RewardedAnswer a) {
    switch (a) {
        case RewardedAnswer::Complete:
            return "complete";
        case RewardedAnswer::Close:
            return "close";
        case RewardedAnswer::Fail:
            return "fail";
    }
    return "?";
}

}  // namespace engine
