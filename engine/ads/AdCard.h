#pragma once
// One house advert on screen, as a state machine the frame loop drives in real time.
//
// An interstitial is a poster for one of the maker's other games; its close button appears after
// kCloseDelay seconds and it stays up until closed. A rewarded video runs kVideoSeconds with a
// progress bar and a close button from the start: closing it early forfeits the reward,
// reaching the end closes it with the reward earned. Escape acts as the close button whenever
// the button is visible. Once closed, the card ignores everything.

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Overlay.h"

namespace engine {

enum class AdKind { Interstitial, Rewarded };

constexpr std::string_view adKindName(AdKind kind) {
    return kind == AdKind::Interstitial ? "interstitial" : "rewarded";
}

// What a house advert shows. The game supplies its own (the executable reads them from the
// asset folder); without one a card is plain.
struct AdPoster {
    std::string title;
    std::string tagline;
    Color panel{0.3f, 0.3f, 0.35f, 1.0f};
    Color backdrop{0.1f, 0.1f, 0.12f, 1.0f};
    Color accent{0.9f, 0.9f, 0.9f, 1.0f};
    // The word id of the tagline in the game's word files; empty shows `tagline` as it is. The
    // title is a game's name, the same in every language.
    std::string taglineWord = {};
};

// The words on every card, the game's like its posters; an empty one is left out.
struct AdWords {
    std::string button;      // an interstitial's call to action
    std::string tag;         // the mark in the corner that says this is an advert
    std::string videoTitle;  // over a rewarded video
    std::string countdown;   // under the video's bar; "{s}" becomes the whole seconds left
    // Their word ids, for a card in the current language; an empty one shows the text above.
    std::string buttonWord = {};
    std::string tagWord = {};
    std::string countdownWord = {};
};

// `countdown` with its "{s}" replaced by `seconds` (every one of them).
std::string countdownText(std::string_view countdown, int seconds);

class AdCard {
public:
    static constexpr float kCloseDelay = 2.0f;    // seconds before an interstitial can close
    static constexpr float kVideoSeconds = 5.0f;  // how long a rewarded video plays

    // `poster` is what an interstitial shows; `words` label both kinds.
    explicit AdCard(AdKind kind, AdPoster poster = {}, AdWords words = {});

    AdKind kind() const { return kind_; }
    const AdPoster& poster() const { return poster_; }
    const AdWords& words() const { return words_; }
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
    AdPoster poster_;
    AdWords words_;
    float elapsed_ = 0.0f;
    bool closed_ = false;
    bool completed_ = false;
};

}  // namespace engine
