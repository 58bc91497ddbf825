// Every test starts from the run values of a fresh start, whatever the test before it left in
// the statics that screens hand over (the level chosen, the fail count...).

#include <gtest/gtest.h>

#include "game/RunValues.h"

namespace {

class FreshRunValues : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { game::resetRunValues(); }
};

// Registered before main runs the tests; gtest owns and deletes the listener.
const bool kRegistered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshRunValues);
    return true;
}();

}  // namespace
