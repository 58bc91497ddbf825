#pragma once
// How a person plays, for the autoplay bot to play like one: a reaction time before a new
// bottle is aimed at, a finger that drags at a person's speed, a flick that overshoots and is
// corrected, a touch-aim error that grows with the bottle's distance and speed, a short hold of
// the sight before the fire button, and a second chance taken only as often as players take it.
//
// The numbers are authored in one table (assets/bots/human-player.json, each with the reason
// for its value); this module reads it and draws the random parts from a seed of its own, so a
// run with the same seed plays the same way.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace game {

struct HumanTraits {
    float reactionSeconds = 0.25f;         // mean time from a new bottle to the first move
    float reactionSpreadSeconds = 0.04f;   // its standard deviation
    float correctionSeconds = 0.15f;       // from seeing the sight off to correcting it
    float dragPixelsPerSecond = 1800.0f;   // the fastest a finger drags
    float turnDegreesPerSecond = 110.0f;   // the fastest the view is swung
    float overshootShare = 0.12f;          // a flick goes this part of its turn too far...
    float overshootSpread = 0.06f;         // ...give or take this
    float aimErrorPixels = 3.0f;           // touch-aim error, standard deviation, at rest
    float aimErrorPixelsPerMetre = 0.25f;  // more for a far bottle, that looks small
    float trackingLagSeconds = 0.06f;      // a moving bottle is aimed where it was this long ago
    float settleSeconds = 0.15f;           // the sight is held on the bottle before firing
    float zoomDistance = 11.0f;            // metres; farther bottles are shot through the scope
    float secondChanceShare = 0.3f;        // share of offers the player takes
    float offerDecisionSeconds = 1.2f;     // time to read the offer and choose
    float screenHeightPixels = 720.0f;     // the screen the pixel figures are measured on
};

// The table, in the asset folders.
inline constexpr const char* kHumanTraitsFile = "bots/human-player.json";

// The table's text: an object whose every member is one of the traits above by name, as
// {"value": number, "why": text}. Every trait must be there, and nothing else; a value must be
// positive (a share at most 1). On error returns nothing and says why in `error`.
std::optional<HumanTraits> parseHumanTraits(std::string_view json, std::string& error);
std::optional<HumanTraits> readHumanTraits(const std::string& path, std::string& error);

// The player's mind while one level is played: what it is doing now and when it may act next.
// Times are the level's seconds (scaled time, so a pause holds them).
class HumanPlayer {
public:
    HumanPlayer(const HumanTraits& traits, std::uint64_t seed);

    const HumanTraits& traits() const { return traits_; }
    void reseed(std::uint64_t seed);

    enum class Phase {
        Reacting,    // a new bottle was seen; nothing moves yet
        Flicking,    // swinging the view towards it, too far
        Correcting,  // seeing the overshoot, about to correct it
        Aiming,      // bringing the sight onto the bottle, with its aim error
        Holding,     // the sight is on; firing once it has been held
    };
    Phase phase() const { return phase_; }

    // A new bottle is aimed at from now on; `turn` is the yaw and pitch, degrees, from the view
    // to it.
    void noticed(float now, glm::vec2 turn);
    // Where the player means the view to point, as yaw and pitch degrees off the bottle's
    // leading point; `degreesPerPixel` is the view's scale on the screen, `distance` in metres,
    // `speedDegrees` the bottle's angular speed in degrees a second.
    glm::vec2 aimOffset(float degreesPerPixel, float distance, float speedDegrees);
    // Advance by the frame: `onTarget` tells whether the view has reached where it was meant
    // to point. Returns whether the player may move the view now (false while reacting).
    bool update(float now, bool onTarget);
    // True when the sight has been held long enough to fire.
    bool readyToFire(float now) const;
    // A shot was fired: the player sees where it went and aims again.
    void fired(float now);

    // The second chance: whether this player takes it (drawn once per offer) and when it
    // answers; `offered` is when the offer appeared.
    bool takesSecondChance();
    float answersOfferAt(float offered) const { return offered + traits_.offerDecisionSeconds; }

private:
    float reaction();
    void drawAimError(float degreesPerPixel, float distance, float speedDegrees);

    HumanTraits traits_;
    std::mt19937_64 random_;
    Phase phase_ = Phase::Reacting;
    float until_ = 0.0f;  // when the current wait ends
    glm::vec2 overshoot_{0.0f};
    glm::vec2 errorPixels_{0.0f};  // drawn in pixels, as a finger errs on the screen
    bool errorDrawn_ = false;
    float heldSince_ = 0.0f;
};

}  // namespace game
