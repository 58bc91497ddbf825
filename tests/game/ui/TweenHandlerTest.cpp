// The element effects of the one-scene menu's pages: where each effect puts its element when it
// becomes active, brings it in and sends it out, with the tween timings that show.

#include "game/ui/TweenHandler.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using game::TweenHandler;
using Effect = TweenHandler::e_EffectType;
using From = TweenHandler::e_SlideFrom;

// A 0.5 s tween takes 30 of these frames, so the tests that step 31 leave one frame to spare
// before they compare end values exactly.
constexpr float kFrame = 1.0f / 60.0f;

// A page element built inactive, so the handler's fields are set before it first becomes
// active, as a scene file would have them.
struct Page {
    engine::World world;
    engine::GameObject& canvas = world.createObject("Canvas");
    engine::GameObject* element = nullptr;
    TweenHandler* handler = nullptr;

    Page() {
        engine::UiSystem::install(world);
        engine::Tweens::install(world);
        canvas.addComponent<engine::Canvas>();
    }

    // Leaves the element inactive and hands back its handler, so a test sets the fields first and
    // then calls show(), which makes the handler put the element in its waiting state. Each call
    // points `element` and `handler` at the new element. Even with a text the element keeps its
    // image; which of the two an effect works on is for the test to choose, through mb_IsText.
    TweenHandler& make(glm::vec2 position, bool withText = false) {
        element = &world.createObject("Element", &canvas);
        element->setActive(false);
        element->addComponent<engine::RectTransform>().size = {200, 100};
        element->transform().setLocalPosition({position.x, position.y, 0.0f});
        element->addComponent<engine::Image>();
        if (withText) element->addComponent<engine::Text>().text = "Play";
        handler = &element->addComponent<TweenHandler>();
        return *handler;
    }
    void show() { element->setActive(true); }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(kFrame);
    }
    glm::vec2 position() const {
        return element->getComponent<engine::RectTransform>()->anchoredPosition();
    }
    engine::Image& image() const { return *element->getComponent<engine::Image>(); }
    engine::Text& text() const { return *element->getComponent<engine::Text>(); }
};

TEST(TweenHandler, SlideFromLeftWaitsOffScreenComesBackAndLeavesAgain) {
    Page page;
    TweenHandler& h = page.make({120, -40});
    h.m_EffectType = Effect::Slide;
    h.m_SlideFrom = From::Left;
    h.mf_Time = 0.5f;
    page.show();
    EXPECT_EQ(page.position(), glm::vec2(-1500, -40));
    // The authored position is kept in mv_PosVec while the element waits off screen. It is where
    // Call_Anim has to bring it, since by then the element's own position no longer tells.
    EXPECT_EQ(h.mv_PosVec, glm::vec2(120, -40));

    h.Call_Anim();
    page.frames(31);
    EXPECT_EQ(page.position(), glm::vec2(120, -40));

    h.Reverse_Anim();
    page.frames(31);
    EXPECT_EQ(page.position(), glm::vec2(-1500, -40));
}

TEST(TweenHandler, HiddenPositionsOfEachEdgeKeepTheOtherCoordinate) {
    const struct {
        From from;
        glm::vec2 hidden;
    } cases[] = {
        {From::Left, {-1500, 70}}, {From::Right, {1500, 70}}, {From::Up, {30, 1500}},
        {From::Down, {30, -1500}}, {From::None, {30, 70}},
    };
    for (const auto& c : cases) {
        Page page;
        TweenHandler& h = page.make({30, 70});
        // m_EffectType keeps its default here, so this also holds the default effect to being one
        // that moves the element.
        h.m_SlideFrom = c.from;
        page.show();
        EXPECT_EQ(page.position(), c.hidden) << static_cast<int>(c.from);
    }
}

TEST(TweenHandler, SlideFromNoneNeverMovesButStillFadesAndSwitchesItsBackground) {
    Page page;
    TweenHandler& h = page.make({50, 60});
    h.m_SlideFrom = From::None;
    h.mb_WithAlphaFade = true;
    h.mb_isBG = true;
    h.mf_AlphaVal = 0.8f;
    h.mf_Time = 0.5f;
    page.show();
    EXPECT_EQ(page.position(), glm::vec2(50, 60));
    EXPECT_EQ(page.image().color.a, 0.0f);
    EXPECT_FALSE(page.image().enabled());

    h.Call_Anim();
    // The picture is switched on within Call_Anim itself, before a frame has run; only the fade
    // needs time.
    EXPECT_TRUE(page.image().enabled());
    // 40 frames are 0.67 s, well past mf_Time. The fade has to end at mf_AlphaVal, 0.8, and not at
    // full opacity.
    page.frames(40);
    EXPECT_EQ(page.position(), glm::vec2(50, 60));
    EXPECT_FLOAT_EQ(page.image().color.a, 0.8f);
}

TEST(TweenHandler, AlphaFadeComesInOverTimeLessATenthAndATextLeavesOverTheWholeTime) {
    Page page;
    TweenHandler& h = page.make({0, 0}, true);
    h.m_EffectType = Effect::AlphaFade;
    h.mb_IsText = true;
    h.mf_Time = 0.5f;
    h.mf_AlphaVal = 0.75f;
    // With a linear ease the alpha can be worked out. Coming in takes 0.5 - 0.1 = 0.4 s, so after
    // 23 frames it is 0.383 / 0.4 of 0.75, about 0.72, which lies between the two bounds below.
    h.effectType = engine::Ease::Linear;
    page.show();
    EXPECT_EQ(page.text().color.a, 0.0f);

    h.Call_Anim();
    page.frames(23);  // 0.383 s: still fading
    EXPECT_LT(page.text().color.a, 0.75f);
    EXPECT_GT(page.text().color.a, 0.6f);
    page.frames(2);  // past 0.4 s
    EXPECT_EQ(page.text().color.a, 0.75f);

    h.Reverse_Anim();
    // A fade out that was also a tenth of a second shorter would have ended by 0.4 s, so an alpha
    // still above zero here shows that the whole of mf_Time is used.
    page.frames(29);  // 0.483 s: not gone yet
    EXPECT_GT(page.text().color.a, 0.0f);
    page.frames(2);
    EXPECT_EQ(page.text().color.a, 0.0f);
}

TEST(TweenHandler, ScaleGrowsOverItsTimeAndShrinksInATenthLinearly) {
    Page page;
    TweenHandler& h = page.make({0, 0});
    h.m_EffectType = Effect::Scale;
    h.mf_Time = 0.5f;
    h.effectType = engine::Ease::EaseOutBack;
    page.show();
    EXPECT_EQ(page.element->transform().localScale(), glm::vec3(0.0f));

    h.Call_Anim();
    // 15 frames are half of mf_Time. A linear growth would be at 0.5 here, while ease-out-back is
    // already slightly past 1, so the bound below tells whether effectType is used.
    page.frames(15);
    EXPECT_GT(page.element->transform().localScale().x, 0.5f);  // ease-out-back is well along
    page.frames(16);
    EXPECT_EQ(page.element->transform().localScale(), glm::vec3(1.0f));

    h.Reverse_Anim();
    page.frames(3);  // 0.05 s of 0.1 s, linear: half way
    EXPECT_NEAR(page.element->transform().localScale().x, 0.5f, 0.02f);
    page.frames(4);
    // Shrinking leaves z at 1, unlike the waiting state set on activation, where all three axes
    // are 0.
    EXPECT_EQ(page.element->transform().localScale(), glm::vec3(0.0f, 0.0f, 1.0f));
}

TEST(TweenHandler, BackgroundIsOffWhileOutAndOnAtOnceWhenComingInDespiteTheDelay) {
    Page page;
    TweenHandler& h = page.make({0, 0});
    h.m_EffectType = Effect::ImageFill;
    h.mb_isBG = true;
    h.mf_Delay = 1.0f;
    h.mf_FillVal = 0.6f;
    h.mf_Time = 0.5f;
    page.show();
    EXPECT_FALSE(page.image().enabled());
    EXPECT_EQ(page.image().fillAmount, 0.0f);

    h.Call_Anim();
    EXPECT_TRUE(page.image().enabled());
    page.frames(30);  // still inside the delay
    EXPECT_EQ(page.image().fillAmount, 0.0f);
    // 90 frames in all make 1.5 s, the 1 s delay plus the 0.5 s of mf_Time, so the fill has just
    // arrived.
    page.frames(60);
    EXPECT_FLOAT_EQ(page.image().fillAmount, 0.6f);

    h.Reverse_Anim();
    EXPECT_FALSE(page.image().enabled());
    // 31 frames are about 0.52 s, less than mf_Delay, so the way out does not wait for the delay.
    // The fill still runs down to 0 although the picture is already off, which leaves it ready for
    // the next entrance.
    page.frames(31);
    EXPECT_EQ(page.image().fillAmount, 0.0f);
}

}  // namespace
