#pragma once
// The long-lived configuration object every screen reaches through `instance`. For now it
// offers the services the reward buttons need: crediting coins with a label refresh, and toasts.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class ORVENConfigs : public engine::Component {
public:
    // The one created last; lives across scenes on an object marked to persist.
    static inline engine::Handle<ORVENConfigs> instance;

    static void describe(engine::TypeBuilder<ORVENConfigs>& t);

    void onCreate() override;

    // Adds `coins` to the main flow's total and shows the new total on the coin label of the
    // screen that is open. Credits the coins also when no such screen is live.
    static void AddCoinsInPages(int coins);
    // A short system toast.
    void ShowToast(std::string_view mystr);
};

}  // namespace game
