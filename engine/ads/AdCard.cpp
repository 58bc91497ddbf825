/*
 * Keeps the clock and the closed state of one full-screen advert and paints it as a flat list of
 * rectangles and texts. advance() moves the clock, press() and back() may close the card, and
 * draw() works the picture out from elapsed_, the screen size and the given content without
 * changing any state. Items are appended back to front, so the order of calls in the draw methods
 * is the stacking order. A closed card takes no more time or input and draws nothing.
 */
#include "engine/ads/AdCard.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace engine {

namespace {

constexpr float kTau = 6.2831853f;
// Frame times summed in floating point land a hair short of the video's length.
constexpr float kEndSlack = 1e-4f;

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kInk{0.05f, 0.05f, 0.07f, 1.0f};

void addRect(Overlay& out, glm::vec2 min, glm::vec2 size, Color color) {
    OverlayItem item;
    item.kind = OverlayItem::Kind::Rect;
    item.min = min;
    item.size = size;
    item.color = color;
    out.push_back(std::move(item));
}

void addText(Overlay& out, std::string text, glm::vec2 min, glm::vec2 size, float pixels,
             Color color) {
    OverlayItem item;
    item.kind = OverlayItem::Kind::Text;
    item.min = min;
    item.size = size;
    item.color = color;
    item.text = std::move(text);
    // Rounded to whole pixels but at least 1: on a very small screen 0.28 would otherwise become
    // 0.
    item.pixelSize = std::max(1, static_cast<int>(std::lround(pixels)));
    out.push_back(std::move(item));
}

Color withAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// Sizes based on the shorter side stay the same in portrait and landscape: 1280x720 and 720x1280
// both give 720.
float unitOf(glm::vec2 screen) {
    return std::min(screen.x, screen.y);
}

float fract(float x) {
    return x - std::floor(x);
}

}  // namespace

std::string countdownText(std::string_view countdown, int seconds) {
    constexpr std::string_view kSlot = "{s}";
    std::string out;
    for (std::size_t at = 0;;) {
        // The search goes on behind each slot, so "{s}/{s}" with 3 gives "3/3". When no slot is
        // left, substr() with npos takes the whole rest, which is empty if the text ended in a
        // slot.
        const std::size_t slot = countdown.find(kSlot, at);
        out.append(countdown.substr(at, slot == std::string_view::npos ? slot : slot - at));
        if (slot == std::string_view::npos) return out;
        out.append(std::to_string(seconds));
        at = slot + kSlot.size();
    }
}

AdCard::AdCard(AdKind kind, AdPoster poster, AdWords words)
    : kind_(kind), poster_(std::move(poster)), words_(std::move(words)) {}

// press(), back() and draw() all ask here, so the button works exactly while it is drawn.
bool AdCard::closeVisible() const {
    if (closed_) return false;
    return kind_ == AdKind::Rewarded || elapsed_ >= kCloseDelay;
}

void AdCard::advance(float realSeconds) {
    // The negated comparison turns away NaN as well as zero and negative steps; a NaN added to
    // elapsed_ would stay there for good.
    if (closed_ || !(realSeconds > 0.0f)) return;
    elapsed_ += realSeconds;
    // Three hundred steps of 1/60 s may add up to 4.99998 instead of 5, and the slack still ends
    // the video on that frame. An interstitial has no such end; its clock runs on until it is
    // closed.
    if (kind_ == AdKind::Rewarded && elapsed_ + kEndSlack >= kVideoSeconds) {
        elapsed_ = kVideoSeconds;
        completed_ = true;
        closed_ = true;
    }
}

void AdCard::press(glm::vec2 pixel, glm::ivec2 screenSize) {
    if (closeVisible() && closeButton(screenSize).contains(pixel)) close();
}

void AdCard::back() {
    if (closeVisible()) close();
}

// Both callers check closeVisible() first, which is false on a closed card, so a reward earned in
// advance() cannot be taken back here.
void AdCard::close() {
    closed_ = true;
    completed_ = false;
}

// press() and draw() share this rectangle, so the picture and the touch area agree. On 1280x720
// the side is 72 and the margin 21.6, which puts the left edge at 1186.4.
OverlayItem AdCard::closeButton(glm::ivec2 screenSize) {
    const glm::vec2 screen{screenSize};
    // Big enough for a thumb on a phone, never larger than a corner.
    const float side = std::max(44.0f, unitOf(screen) * 0.1f);
    const float margin = side * 0.3f;
    OverlayItem item;
    item.min = {screen.x - margin - side, margin};
    item.size = {side, side};
    item.color = {0.0f, 0.0f, 0.0f, 0.6f};
    return item;
}

void AdCard::draw(glm::ivec2 screenSize, Overlay& out) const {
    if (closed_ || screenSize.x <= 0 || screenSize.y <= 0) return;
    const glm::vec2 screen{screenSize};
    if (kind_ == AdKind::Interstitial) {
        drawPoster(screen, out);
    } else {
        drawVideo(screen, out);
    }
    const OverlayItem button = closeButton(screenSize);
    if (closeVisible()) {
        out.push_back(button);
        addText(out, "\xC3\x97", button.min, button.size, button.size.y * 0.8f, kWhite);
    } else {
        // The seconds until it can be closed, where the button will be.
        const int left = static_cast<int>(std::ceil(kCloseDelay - elapsed_));
        addText(out, std::to_string(std::max(left, 1)), button.min, button.size,
                button.size.y * 0.5f, withAlpha(kWhite, 0.6f));
    }
}

void AdCard::drawPoster(glm::vec2 screen, Overlay& out) const {
    const AdPoster& p = poster_;
    const float u = unitOf(screen);
    const float t = elapsed_;
    addRect(out, {0.0f, 0.0f}, screen, p.backdrop);

    // The panel, with light stripes drifting across it.
    const glm::vec2 panelMin{screen.x * 0.08f, screen.y * 0.14f};
    const glm::vec2 panelSize{screen.x * 0.84f, screen.y * 0.50f};
    addRect(out, panelMin, panelSize, p.panel);
    constexpr int kStripes = 6;
    const float stripe = panelSize.x * 0.05f;
    const Color light = withAlpha(kWhite, 0.18f);
    // The stripes sit a sixth of the panel apart and move 8% of its width per second, so each is
    // back where it began after 12.5 s.
    for (int i = 0; i < kStripes; ++i) {
        const float x =
            fract(static_cast<float>(i) / kStripes + t * 0.08f) * panelSize.x;  // from the left
        // On a panel 1000 wide a stripe is 50: at x = 980 only 20 fit, and the other 30 are drawn
        // from the left edge.
        const float first = std::min(stripe, panelSize.x - x);
        addRect(out, {panelMin.x + x, panelMin.y}, {first, panelSize.y}, light);
        // The part that slid off the right edge comes back on the left.
        if (first < stripe) addRect(out, panelMin, {stripe - first, panelSize.y}, light);
    }
    addText(out, p.title, panelMin, panelSize, u * 0.13f, kWhite);
    addText(out, p.tagline, {0.0f, screen.y * 0.66f}, {screen.x, screen.y * 0.08f}, u * 0.05f,
            withAlpha(kWhite, 0.85f));

    // A gently pulsing call to action.
    const float pulse = 1.0f + 0.05f * std::sin(t * kTau * 1.2f);
    // pulse swings between 0.95 and 1.05. The corner is derived from the scaled size, so the
    // button grows around its centre.
    const glm::vec2 buttonSize = glm::vec2{u * 0.62f, u * 0.13f} * pulse;
    const glm::vec2 buttonMin = glm::vec2{screen.x * 0.5f, screen.y * 0.84f} - buttonSize * 0.5f;
    addRect(out, buttonMin, buttonSize, p.accent);
    addText(out, words_.button, buttonMin, buttonSize, u * 0.06f * pulse, kInk);

    // The tag every advert carries.
    if (!words_.tag.empty()) {
        const glm::vec2 tagSize{u * 0.09f, u * 0.05f};
        addRect(out, glm::vec2{u * 0.03f}, tagSize, {1.0f, 0.85f, 0.2f, 1.0f});
        addText(out, words_.tag, glm::vec2{u * 0.03f}, tagSize, u * 0.035f, kInk);
    }
}

void AdCard::drawVideo(glm::vec2 screen, Overlay& out) const {
    const float u = unitOf(screen);
    const float t = elapsed_;
    addRect(out, {0.0f, 0.0f}, screen, {0.0f, 0.0f, 0.0f, 1.0f});

    // The "video": a bottle swinging over a range, the sights chasing it, a shot every 1.25 s.
    const float videoHeight = screen.y * 0.86f;
    const float dusk = 0.5f + 0.5f * std::sin(t * 0.8f);
    addRect(out, {0.0f, 0.0f}, {screen.x, videoHeight},
            {0.25f + 0.25f * dusk, 0.45f + 0.15f * dusk, 0.75f, 1.0f});
    addRect(out, {0.0f, screen.y * 0.66f}, {screen.x, videoHeight - screen.y * 0.66f},
            {0.30f, 0.42f, 0.18f, 1.0f});
    addRect(out, {0.0f, screen.y * 0.62f}, {screen.x, screen.y * 0.04f},
            {0.45f, 0.30f, 0.15f, 1.0f});

    // The vertical swing runs at twice the horizontal rate, which traces a figure of eight. Being
    // a function of time, it can also tell where the bottle was a moment ago.
    const auto bottleAt = [&](float when) {
        return glm::vec2{screen.x * (0.5f + 0.35f * std::sin(when * 1.3f)),
                         screen.y * (0.42f + 0.08f * std::sin(when * 2.6f))};
    };
    const glm::vec2 bottle = bottleAt(t);
    const float shot = fract(t / 1.25f);
    // Each cycle opens with the break: up to 0.35 of it, about 0.44 s, shards and flash are drawn,
    // then the bottle is whole until the next cycle.
    if (shot > 0.35f) {
        const glm::vec2 body{u * 0.06f, u * 0.14f};
        const glm::vec2 neck{u * 0.025f, u * 0.05f};
        const Color glass{0.20f, 0.65f, 0.30f, 0.9f};
        addRect(out, bottle - body * 0.5f, body, glass);
        addRect(out, {bottle.x - neck.x * 0.5f, bottle.y - body.y * 0.5f - neck.y}, neck, glass);
    } else {
        // Shards fly apart from where the bottle broke.
        for (int i = 0; i < 6; ++i) {
            const float angle = static_cast<float>(i) / 6.0f * kTau + 0.4f;
            const glm::vec2 at =
                bottle + glm::vec2{std::cos(angle), std::sin(angle)} * (u * 0.3f * shot);
            addRect(out, at - glm::vec2{u * 0.0125f}, glm::vec2{u * 0.025f},
                    {0.25f, 0.75f, 0.35f, 1.0f - shot * 2.0f});
        }
        // The flash fades from 0.35 to nothing just as the bottle returns.
        addRect(out, {0.0f, 0.0f}, {screen.x, videoHeight},
                withAlpha(kWhite, 0.35f * (1.0f - shot / 0.35f)));
    }
    // The bottle's place 0.2 s ago makes the sights trail it with no stored state.
    const glm::vec2 sight = bottleAt(t - 0.2f);
    const Color red{0.95f, 0.15f, 0.1f, 1.0f};
    const float arm = u * 0.05f, gap = u * 0.015f, thick = std::max(2.0f, u * 0.006f);
    addRect(out, {sight.x - gap - arm, sight.y - thick * 0.5f}, {arm, thick}, red);
    addRect(out, {sight.x + gap, sight.y - thick * 0.5f}, {arm, thick}, red);
    addRect(out, {sight.x - thick * 0.5f, sight.y - gap - arm}, {thick, arm}, red);
    addRect(out, {sight.x - thick * 0.5f, sight.y + gap}, {thick, arm}, red);

    addText(out, words_.videoTitle, {0.0f, screen.y * 0.04f}, {screen.x, screen.y * 0.1f},
            u * 0.07f, kWhite);

    // How far the video has played, and what is left until the reward.
    const glm::vec2 barMin{screen.x * 0.05f, screen.y * 0.91f};
    const glm::vec2 barSize{screen.x * 0.9f, std::max(6.0f, screen.y * 0.025f)};
    addRect(out, barMin, barSize, {0.25f, 0.25f, 0.28f, 1.0f});
    addRect(out, barMin, {barSize.x * std::clamp(t / kVideoSeconds, 0.0f, 1.0f), barSize.y},
            {1.0f, 0.80f, 0.15f, 1.0f});
    const int left = std::max(1, static_cast<int>(std::ceil(kVideoSeconds - t)));
    addText(out, countdownText(words_.countdown, left), {barMin.x, videoHeight},
            {barSize.x * 0.3f, barMin.y - videoHeight}, u * 0.04f, kWhite);
}

}  // namespace engine
