#pragma once
// One house advert on screen, as a state machine the frame loop drives in real time.
//
// An interstitial is a poster for one of our other games; its close button appears after
// kCloseDelay seconds and it stays up until closed. A rewarded video runs kVideoSeconds with a
// progress bar and a close button from the start: closing it early forfeits the reward,
// reaching the end closes it with the reward earned. Escape acts as the close button whenever
// the button is visible. Once closed, the card ignores everything.

#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/Overlay.h"

namespace engine {

enum class AdKind { Interstitial, Rewarded };

constexpr std::string_view adKindName(AdKind kind) {
    return kind == AdKind::Interstitial ? "interstitial" : "rewarded";
}

class AdCard {
public:
    static constexpr float kCloseDelay = 2.0f;
    static constexpr float kVideoSeconds = 5.0f;

    // `poster` picks which of our games an interstitial shows; any number (it wraps).
    AdCard(AdKind kind, int poster);

    AdKind kind() const { return kind_; }
    float elapsed() const { return elapsed_; }
    bool closeVisible() const;
    // Closed by the player, or a video that played to the end.
    bool isClosed() const { return closed_; }
    // A rewarded video watched to its end.
    bool completed() const { return completed_; }

    void advance(float realSeconds);
    // Closes the card when `pixel` is on the visible close button; a press elsewhere does
    // nothing (the poster's own button would open a store page we cannot reach).
    void press(glm::vec2 pixel, glm::ivec2 screenSize);
    void back();

    // Where the close button sits on a screen of that size: a square in the top right corner.
    static OverlayItem closeButton(glm::ivec2 screenSize);
    void draw(glm::ivec2 screenSize, Overlay& out) const;

private:
    void close();
    void drawPoster(glm::vec2 screen, Overlay& out) const;
    void drawVideo(glm::vec2 screen, Overlay& out) const;

    AdKind kind_;
    int poster_;
    float elapsed_ = 0.0f;
    bool closed_ = false;
    bool completed_ = false;
};

}  // namespace engine
