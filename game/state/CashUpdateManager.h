#pragma once
// The alternate flow's coin total ("TotalCoins") on its screens: every label in AvailCash_Text
// shows it, and each change counts the labels from the old total to the new one in 1 s.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/TweenParams.h"

namespace engine {
class Text;
}

namespace game {

class CashUpdateManager : public engine::Component {
public:
    static constexpr float kCountTime = 1.0f;

    // The one created last.
    static inline engine::Handle<CashUpdateManager> Instance;

    std::vector<engine::Handle<engine::Text>> AvailCash_Text;
    // The coin total before the last change, where the count starts.
    int tempcoins = 0;

    static void describe(engine::TypeBuilder<CashUpdateManager>& t);

    void onCreate() override;

    static int GetCoins();
    // Adds `coins` (negative to spend) to the stored total at once, then counts the labels to
    // it. Spenders check the total suffices first.
    void SetCoins(int coins);
    void UpdateCash();
    void SetCashValue(int val);

private:
    engine::TweenId count_;
};

}  // namespace game
