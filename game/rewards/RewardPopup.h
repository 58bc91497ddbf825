#pragma once
// The social rewards popup: one button per social page of the game (a page like, a channel
// subscription, two follows). A press opens the page and pays that row's coins once for ever;
// whether the player really liked or followed is not checked. A row once paid loses its button
// for good. One of the buttons along the bottom pulses to draw the eye.
//
// The row's flag is stored before its coins are added: should the store fail to save one of the
// two and the game stop before it catches up, the row may go unpaid but is never paid twice.
// A row already paid pays nothing more, so two taps that land in one frame pay once.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class RewardPopup : public engine::Component {
public:
    // Preference keys: "true" once a row was paid.
    static constexpr std::string_view isFbLiked = "isFBLiked";
    static constexpr std::string_view isSubscribed = "isSubscribed";
    static constexpr std::string_view isInstagramFollowed = "isInstagram";
    static constexpr std::string_view isTwitterFollowed = "isTwitterFollowed";
    // Seconds from the popup's showing to the pulse, the length of one pulse, and its peak scale.
    static constexpr float kPulseDelay = 1.0f;
    static constexpr float kPulseSeconds = 0.25f;
    static constexpr float kPulseScale = 1.08f;

    // The pages, one per row.
    std::string FBPageLink;
    std::string YoutubeChannelLink;
    std::string InstaPageLink;
    std::string twitterPageLink;
    engine::Handle<engine::GameObject> fbLikeBtn;
    engine::Handle<engine::GameObject> subscribeBtn;
    engine::Handle<engine::GameObject> instagramBtn;
    engine::Handle<engine::GameObject> twitterBtn;
    // Each row's coins, shown on its label: like, subscribe, Instagram, Twitter.
    std::vector<int> SocialAmounts;
    engine::Handle<engine::Text> FbLikeText;
    engine::Handle<engine::Text> SubscribeText;
    engine::Handle<engine::Text> instagramText;
    engine::Handle<engine::Text> twitterText;
    // The buttons along the bottom, one of which pulses while the popup is shown.
    std::vector<engine::Handle<engine::GameObject>> AllBottomBtns;
    // The free-coins page the popup's free-coins button opens; none in a popup without one.
    engine::Handle<engine::GameObject> freeCoinsPage;

    static void describe(engine::TypeBuilder<RewardPopup>& t);

    // Each showing lays the popup out afresh from the stored flags and schedules the pulse.
    void onEnable() override;
    // Stops the pulse and returns its button to its size.
    void onDisable() override;

    // Bound to every button of the popup with its name: "FbLike", "Subscribe", "Instagram",
    // "Twitter" or "CloseBtn". Other names only click.
    void OnButtonClicked(const std::string& BtnName);
    void FreeCoinsBtnClicked();

    void SocialAmountValues();
    void ShowSocialButtons();
    void TweenRandomButtons();

    // The button pulsing now, if any.
    engine::GameObject* pulsing() const;

private:
    struct Row {
        std::string_view name;  // the button's name and the handler's argument
        std::string RewardPopup::*link;
        engine::Handle<engine::GameObject> RewardPopup::*button;
        engine::Handle<engine::Text> RewardPopup::*label;
        std::string_view flag;
    };
    static const std::array<Row, 4> kRows;

    void pay(std::size_t index);
    void stopPulse();

    engine::Handle<engine::GameObject> pulsing_;
    float pulsingScaleX_ = 1.0f;
    float pulsingScaleY_ = 1.0f;
};

}  // namespace game
