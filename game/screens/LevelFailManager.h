#pragma once
// The level fail screen ("LevelFail_New"): the fail sound, the way back (retry through the level
// selection, or home), and from the third fail screen in a row a skip paid for with videos.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class LevelFailManager : public engine::Component {
public:
    static inline engine::Handle<LevelFailManager> instance;
    // Fail screens opened in this run since the last unlock by a completion or the last skip.
    static inline int lfCount = 0;

    engine::Handle<engine::GameObject> lfPopup;
    engine::Handle<engine::GameObject> levelSkippedPopup;
    engine::Handle<engine::GameObject> skipLevelBtn;
    engine::Handle<engine::Text> lf_SkipLevelVideoCountText;

    static void describe(engine::TypeBuilder<LevelFailManager>& t);

    void onCreate() override;
    // Counts this fail screen; the skip button shows from the third in a row.
    void onStart() override;

    // The level fail page action; runs 1 s after the start unless the screen is left first.
    void ShowAds();
    // One watched skip video; the last one needed unlocks one more level.
    void SkipLevelSuccessEvent();
    // Back to the level selection, not straight into the level.
    void RetryBtnClicked();
    void HomeBtnClicked();
    void RateUSBtn();
    void FreeGiftBtnClicked();
    void MoreGamesBtnClicked();
    void ShareBtnClicked();
    // No sound: the panel's OK only leaves.
    void LevelSkip_OkayBtnClciked();

private:
    // The stored video count, mended to a fresh count when the store holds one that can never
    // reach a skip.
    int videosStillNeeded() const;
    void showVideoCount(int videos);
    void growSkippedPopup();
};

}  // namespace game
