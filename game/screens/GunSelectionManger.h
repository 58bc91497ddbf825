#pragma once
// The alternate menu's gun page: one gun on show at a time with three stat bars, stepped through
// with a small shake of the camera, bought with the alternate flow's coins, unlocked by a number
// of watched videos counted per gun, or (the second gun) by sharing the game. It keeps its own
// records: the owned-guns string under StaticVariables::TotalUnlocked_Gun and the video counts
// under GunVideoCountPref, decimal numbers joined by '_', gun n in field n - 1.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class GunSelectionManger : public engine::Component {
public:
    static constexpr std::string_view GunVideoCountPref = "GunVideoCountPrefA";
    // The gun that sharing unlocks, 1-based.
    static constexpr int kShareGun = 2;
    // The most guns the page steps through.
    static constexpr int kMaxGuns = 10;
    // The camera's shake on every step: metres on x, seconds.
    static constexpr float kShakeX = 0.3f;
    static constexpr float kShakeTime = 0.2f;

    static inline engine::Handle<GunSelectionManger> Instance;
    static inline int CurrentGun = 1;  // 1-based

    std::vector<engine::Handle<engine::GameObject>> MyGuns;
    std::vector<int> GunPrices;
    std::string GunVideoCount;  // the video counts' default

    engine::Handle<engine::Image> im_SpeedFill, im_HandlingFill, im_BrakesFill;
    std::vector<float> mf_Speedval, mf_Handlingval, mf_BrakesFill;  // 0 to 1, per gun

    engine::Handle<engine::GameObject> Btn_Play, Btn_Buy, Btn_WatchVideo, ShareButton, Or_Text;
    engine::Handle<engine::Button> Btn_Next, Btn_Prev;
    engine::Handle<engine::Text> Text_Price, Text_VideoCount, AvailCash_Text;
    engine::Handle<engine::GameObject> MyCam;

    static void describe(engine::TypeBuilder<GunSelectionManger>& t);

    void onCreate() override;
    void onStart() override;

    void Check_CurrentGun();
    void CheckToShowPresentGun(int gun);
    void Next_Pressed();
    void Prev_Pressed();
    void CamShake();
    void Check_Buy();
    void VideoSucces_UnlockGun();
    void Call_RewardVideo(int videotype);
    void ShareToUnlock_FB();
    void UnlockGun_FB();
    // The share button: offers the game's share message, then unlocks the second gun.
    void ShareForGun();
    void GunSelected();

    // Whether the alternate flow owns gun `gun` (1-based).
    static bool owns(int gun);
    // Field `index` of a '_'-joined count string, or `fallback` when it has none or no number.
    static int countAt(std::string_view counts, std::size_t index, int fallback);
    // `counts` with field `index` set to `value`, padded from `defaults` (else "0") as needed.
    static std::string withCount(std::string_view counts, std::size_t index, int value,
                                 std::string_view defaults);

private:
    int gunCount() const;
    void own(int gun);
    std::string videoCounts() const;
};

}  // namespace game
