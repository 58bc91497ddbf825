#include "game/ui/PageTween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/state/MotionChoice.h"
#include "game/ui/PageTweenClasses.h"
#include "game/ui/UiComponents.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

constexpr float kStep = 0.01f;  // seconds per frame while watching an entrance

// A page of every group: three cleared images, two slides down, two scale-ups, one slide up,
// two from the left and two from the right, each a 100-unit element off the canvas's centre.
struct Page {
    ui_test::UiWorld w;
    engine::Tweens& tweens = engine::Tweens::install(w.world);
    engine::GameObject& canvas = w.canvas("Canvas");
    engine::GameObject& root = w.element(canvas, "Page", {1920, 1080});
    game::PageTween* page = nullptr;
    std::map<std::string, engine::GameObject*> elements;  // "MoveObj0", "ScaleObj1", ...
    std::map<std::string, glm::vec2> authored;            // their pivots before any entrance
    std::vector<engine::Image*> images;

    explicit Page(const std::string& className, bool startActive = true) {
        game::registerUiComponents();
        root.setActive(startActive);
        const auto groups = {std::pair{"MoveObj", 2},
                             {"ScaleObj", 2},
                             {"MoveObj_FromDown", 1},
                             {"MoveObj_FromLeft", 2},
                             {"MoveObj_FromRight", 2}};
        float x = -600.0f;
        for (const auto& [group, count] : groups) {
            for (int i = 0; i < count; ++i) {
                const std::string name = std::string(group) + std::to_string(i);
                elements[name] = &w.element(root, name, {100, 100}, {x, 50.0f});
                x += 110.0f;
            }
        }
        for (int i = 0; i < 3; ++i)
            images.push_back(&w.image(root, "Alpha" + std::to_string(i), {10, 10}));
        for (const auto& [name, o] : elements)
            authored[name] = pivotOf(*o);
        const engine::ComponentType* type = engine::componentRegistry().find(className);
        EXPECT_NE(type, nullptr) << className;
        page = static_cast<game::PageTween*>(&root.addComponent(*type));
        auto list = [&](const char* group, int count) {
            std::vector<engine::Handle<engine::GameObject>> out;
            for (int i = 0; i < count; ++i)
                out.emplace_back(elements[std::string(group) + std::to_string(i)]);
            return out;
        };
        page->MoveObj = list("MoveObj", 2);
        page->ScaleObj = list("ScaleObj", 2);
        page->MoveObj_FromDown = list("MoveObj_FromDown", 1);
        page->MoveObj_FromLeft = list("MoveObj_FromLeft", 2);
        page->MoveObj_FromRight = list("MoveObj_FromRight", 2);
        for (engine::Image* image : images)
            page->AlphaObjs.emplace_back(image);
    }

    // Plays `seconds` in frames of kStep (a single long frame would be cut short by the
    // world's longest frame).
    void advance(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kStep)
            w.world.step(kStep);
    }
    // The element's pivot on the canvas, in reference units from its bottom left.
    glm::vec2 pivotOf(const engine::GameObject& o) const {
        const auto* rt = o.getComponent<engine::RectTransform>();
        const engine::UiRect r = rt->canvasRect({1920, 1080});
        return r.min + r.size * rt->pivot;
    }
    // The first moment (seconds from now) each element leaves its start state, watched for
    // `seconds`; missing for one that never does.
    std::map<std::string, float> startTimes(float seconds) {
        std::map<std::string, glm::vec2> startAt;
        std::map<std::string, float> startScale;
        for (const auto& [name, o] : elements) {
            startAt[name] = pivotOf(*o);
            startScale[name] = o->transform().localScale().x;
        }
        std::map<std::string, float> out;
        for (float t = kStep; t <= seconds + 1e-4f; t += kStep) {
            w.world.step(kStep);
            for (const auto& [name, o] : elements) {
                if (out.contains(name)) continue;
                if (glm::distance(pivotOf(*o), startAt[name]) > 1e-3f ||
                    std::abs(o->transform().localScale().x - startScale[name]) > 1e-6f)
                    out[name] = t;
            }
        }
        return out;
    }
};

// When each element of the page above starts moving once Call_TweenIn runs, by class: the
// family's constants (first delay, steps, the level-complete page's left elements all at once,
// the level-fail page's scale elements on their own delay) as the player sees them.
TEST(PageTween, EachClassStartsItsGroupsWithItsOwnDelays) {
    const struct {
        const char* name;
        std::vector<float> moves, scales, down, left, right;
    } cases[] = {
        {"Menu_TweenUI", {0.18f, 0.38f}, {0.58f, 0.68f}, {0.78f}, {0.88f, 0.98f}, {1.08f, 1.13f}},
        {"Settings_TweenUI",
         {0.25f, 0.45f},
         {0.65f, 0.75f},
         {0.85f},
         {0.95f, 1.05f},
         {1.15f, 1.25f}},
        {"LevelSelection_TweenUI",
         {0.15f, 0.35f},
         {0.55f, 0.61f},
         {0.67f},
         {0.77f, 0.87f},
         {0.97f, 1.07f}},
        {"ModeSelection_TweenUI",
         {0.15f, 0.35f},
         {0.55f, 0.65f},
         {0.75f},
         {0.85f, 0.95f},
         {1.05f, 1.15f}},
        {"RatePopup_TweenUI",
         {0.18f, 0.38f},
         {0.58f, 0.68f},
         {0.78f},
         {0.88f, 0.98f},
         {1.08f, 1.13f}},
        {"UserAgreement_TweenUI",
         {0.18f, 0.38f},
         {0.58f, 0.68f},
         {0.78f},
         {0.88f, 0.98f},
         {1.08f, 1.13f}},
        {"WelcomeBonus_TweenUI",
         {0.18f, 0.38f},
         {0.58f, 0.68f},
         {0.78f},
         {0.88f, 0.98f},
         {1.08f, 1.13f}},
        {"Upgrade_TweenUI",
         {0.15f, 0.35f},
         {0.55f, 0.65f},
         {0.75f},
         {0.85f, 0.95f},
         {1.05f, 1.10f}},
        {"FreeCoins_TweenUI",
         {0.15f, 0.35f},
         {1.15f, 1.25f},
         {1.35f},
         {1.45f, 1.55f},
         {1.65f, 1.75f}},
        {"InGame_TweenUI", {0.15f, 0.35f}, {0.55f, 0.65f}, {0.75f}, {0.85f, 0.95f}, {1.05f, 1.15f}},
        {"PreLF_TweenUI", {0.45f, 0.65f}, {0.85f, 0.95f}, {1.05f}, {1.15f, 1.25f}, {1.35f, 1.45f}},
        {"MissionPopup_TweenUI",
         {0.75f, 0.95f},
         {1.15f, 1.50f},
         {1.85f},
         {1.95f, 2.05f},
         {2.15f, 2.25f}},
        {"Pause_TweenUI", {0.45f, 0.65f}, {0.85f, 0.85f}, {0.85f}, {0.95f, 1.05f}, {1.15f, 1.25f}},
        {"LC_TweenUI", {0.45f, 0.65f}, {0.85f, 0.98f}, {1.11f}, {0.0f, 0.0f}, {1.41f, 1.51f}},
        {"LF_TweenUI", {0.45f, 0.65f}, {0.0f, 0.13f}, {0.85f}, {0.95f, 1.05f}, {1.15f, 1.25f}},
    };
    ASSERT_EQ(std::size(cases), game::kPageTweenStyles.size()) << "a class without a case";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page p(c.name);
        p.w.step();  // the entry's own scheduled build-up, then the tweens it starts settle
        p.advance(3.0f);
        // A build-up as at the page's first entry: the running delays it keeps start afresh.
        p.page->_delay = game::PageTween::kSettingsFirstDelay;
        p.page->_scaledelay = 0.0f;
        p.page->Call_TweenIn();
        const std::map<std::string, float> starts = p.startTimes(2.5f);
        auto expect = [&](const char* group, const std::vector<float>& times) {
            for (std::size_t i = 0; i < times.size(); ++i) {
                const std::string name = group + std::to_string(i);
                ASSERT_TRUE(starts.contains(name)) << name << " never moved";
                // It moves in the first frame after its delay.
                EXPECT_GT(starts.at(name), times[i] - 1e-4f) << name;
                EXPECT_LE(starts.at(name), times[i] + kStep + 1e-4f) << name;
            }
        };
        expect("MoveObj", c.moves);
        expect("ScaleObj", c.scales);
        expect("MoveObj_FromDown", c.down);
        expect("MoveObj_FromLeft", c.left);
        expect("MoveObj_FromRight", c.right);
    }
}

// Where each group waits before its tween starts, and the layout every page ends in.
TEST(PageTween, ElementsWaitAtTheirStartAndEndWhereTheyWereAuthored) {
    for (const game::PageTweenClass& c : game::kPageTweenStyles) {
        SCOPED_TRACE(std::string(c.name));
        Page p(std::string(c.name));
        const std::map<std::string, glm::vec2>& rest = p.authored;
        p.advance(3.0f);
        p.page->Call_TweenIn();
        p.w.world.step(kStep);
        EXPECT_FLOAT_EQ(p.pivotOf(*p.elements["MoveObj1"]).y, game::PageTween::kTopY);
        EXPECT_FLOAT_EQ(p.pivotOf(*p.elements["MoveObj_FromDown0"]).y, game::PageTween::kBottomY);
        EXPECT_FLOAT_EQ(p.pivotOf(*p.elements["MoveObj_FromRight1"]).x, c.style.rightX);
        EXPECT_EQ(p.elements["ScaleObj1"]->transform().localScale(), glm::vec3(0.0f));
        if (!c.style.leftAllAtOnce) {
            EXPECT_FLOAT_EQ(p.pivotOf(*p.elements["MoveObj_FromLeft1"]).x, c.style.leftX);
        }
        p.advance(4.0f);
        p.w.world.step(kStep);
        for (const auto& [name, o] : p.elements) {
            EXPECT_NEAR(glm::distance(p.pivotOf(*o), rest.at(name)), 0.0f, 1e-3f) << name;
            EXPECT_EQ(o->transform().localScale(), glm::vec3(1.0f)) << name;
        }
        EXPECT_TRUE(p.root.activeSelf());
    }
}

// What entering does before the build-up: the hook (creation or each activation), the images'
// alpha, and a page hidden at entry that its own scheduled build-up brings back.
TEST(PageTween, EntryClearsAlphaHidesAndBuildsUpAsItsClassSays) {
    using Alpha = game::PageTweenStyle::AlphaAtEntry;
    for (const game::PageTweenClass& c : game::kPageTweenStyles) {
        SCOPED_TRACE(std::string(c.name));
        const game::PageTweenStyle& s = c.style;
        const bool eachTime = s.entry == game::PageTweenStyle::Entry::EachActivation;
        Page p(std::string(c.name), /*startActive=*/false);
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(visit == 0 ? "first activation" : "second activation");
            for (engine::Image* image : p.images)
                image->color.a = 0.5f;
            p.root.setActive(true);
            const bool enters = visit == 0 || eachTime;
            float alpha = 0.5f;
            if (enters && !s.alphaInTweenIn && s.alphaAtEntry == Alpha::Zero) alpha = 0.0f;
            if (enters && !s.alphaInTweenIn && s.alphaAtEntry == Alpha::One) alpha = 1.0f;
            EXPECT_EQ(p.images[0]->color.a, alpha) << "at entry";
            EXPECT_EQ(p.root.activeSelf(), !(enters && s.deactivateAtEntry)) << "at entry";
            p.advance(s.tweenInAfter + 0.02f);
            EXPECT_TRUE(p.root.activeSelf()) << "after the build-up";
            if (enters && s.alphaInTweenIn) {
                EXPECT_EQ(p.images[0]->color.a, 0.0f) << "cleared by the build-up";
            }
            p.advance(3.0f);
            p.root.setActive(false);
        }
    }
}

TEST(PageTween, LeavingThePageDeactivatesItAndShowingItAgainRestartsFromTheStart) {
    Page p("Menu_TweenUI");
    const glm::vec2 rest = p.authored.at("MoveObj0");
    p.advance(0.3f);  // on its way down
    const glm::vec2 halfway = p.pivotOf(*p.elements["MoveObj0"]);
    EXPECT_GT(halfway.y, rest.y + 1.0f);

    p.page->setEnabled(false);  // the page's own switch off: leaving, like deactivation
    EXPECT_FALSE(p.root.activeSelf());
    p.page->setEnabled(true);
    p.root.setActive(true);
    p.w.step();
    EXPECT_FLOAT_EQ(p.pivotOf(*p.elements["MoveObj0"]).y, game::PageTween::kTopY)
        << "from its start, not from where the last entrance left it";
    p.advance(2.0f);
    p.w.world.step(kStep);
    EXPECT_NEAR(glm::distance(p.pivotOf(*p.elements["MoveObj0"]), rest), 0.0f, 1e-3f);

    // Destroying a page mid-entrance leaves no tween behind.
    p.root.setActive(false);
    p.root.setActive(true);
    p.advance(0.2f);
    p.w.world.destroy(p.root);
    p.w.step(2);  // gone at the end of the first frame, their tweens at the next step
    EXPECT_EQ(p.tweens.activeCount(), 0u);
}

// The pause page opens as the game stops: its entrance runs in real time. Closed mid-entrance
// it keeps nothing running and, opened again, is whole at once (it builds up once per level).
TEST(PageTween, ThePausePageBuildsUpWhilePausedAndReopensWhole) {
    Page p("Pause_TweenUI", /*startActive=*/false);
    p.w.world.time().timeScale = 0.0f;
    auto atRest = [&] {
        for (const auto& [name, o] : p.elements) {
            EXPECT_NEAR(glm::distance(p.pivotOf(*o), p.authored.at(name)), 0.0f, 1e-3f) << name;
            EXPECT_EQ(o->transform().localScale(), glm::vec3(1.0f)) << name;
            EXPECT_EQ(p.tweens.count(*o), 0) << name;
        }
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "opened, left mid-entrance" : "played to its end");
        p.root.setActive(true);
        p.w.world.step(kStep);
        EXPECT_TRUE(p.root.activeSelf());
        if (round == 0) {
            EXPECT_FLOAT_EQ(p.pivotOf(*p.elements["MoveObj0"]).y, game::PageTween::kTopY);
            p.advance(0.5f);
            EXPECT_LT(p.pivotOf(*p.elements["MoveObj0"]).y, game::PageTween::kTopY)
                << "moving while the game stands still";
            p.root.setActive(false);
            atRest();
            p.advance(1.0f);
            p.root.setActive(true);
            p.w.world.step(kStep);
            atRest();
            p.root.setActive(false);
        } else {
            atRest();
            p.advance(2.0f);
            atRest();
            p.root.setActive(false);
        }
    }
}

// The level shows its controls as it starts; the class that hides them for half a second
// keeps them hidden until its build-up, and reduced motion drops the wait.
TEST(PageTween, APageHiddenUntilItsBuildUpStaysHiddenWhenShownSooner) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        game::MotionChoice::setForRun(reduced);
        Page p("InGame_TweenUI");
        EXPECT_FALSE(p.root.activeSelf());
        p.root.setActive(true);
        EXPECT_FALSE(p.root.activeSelf());
        if (!reduced) {
            p.advance(0.45f);
            EXPECT_FALSE(p.root.activeSelf());
            p.advance(0.1f);
            EXPECT_TRUE(p.root.activeSelf());
            EXPECT_FLOAT_EQ(p.pivotOf(*p.elements["MoveObj0"]).y, game::PageTween::kTopY);
        } else {
            p.w.world.step(kStep);
            EXPECT_TRUE(p.root.activeSelf());
            for (const auto& [name, o] : p.elements)
                EXPECT_EQ(p.pivotOf(*o), p.authored.at(name)) << name;
        }
        // Hidden by the game mid-entrance (the pause page opens) and shown again, it is whole.
        p.advance(0.3f);
        p.root.setActive(false);
        p.advance(1.0f);
        p.root.setActive(true);
        EXPECT_TRUE(p.root.activeSelf());
        p.w.world.step(kStep);
        for (const auto& [name, o] : p.elements) {
            EXPECT_NEAR(glm::distance(p.pivotOf(*o), p.authored.at(name)), 0.0f, 1e-3f) << name;
            EXPECT_EQ(p.tweens.count(*o), 0) << name;
        }
        game::MotionChoice::setForRun(false);
    }
}

TEST(PageTween, TheSettingsPageStartsAtAQuarterSecondEachTimeItOpens) {
    Page p("Settings_TweenUI", /*startActive=*/false);
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        p.root.setActive(false);
        p.root.setActive(true);
        p.w.world.step(kStep);  // the build-up, scheduled 0 s after entry
        EXPECT_FLOAT_EQ(p.pivotOf(*p.elements["MoveObj0"]).y, game::PageTween::kTopY);
        p.advance(0.25f - kStep - 0.005f);
        EXPECT_FLOAT_EQ(p.pivotOf(*p.elements["MoveObj0"]).y, game::PageTween::kTopY);
        p.advance(0.04f);
        EXPECT_LT(p.pivotOf(*p.elements["MoveObj0"]).y, game::PageTween::kTopY);
        p.advance(3.0f);
    }
}

TEST(PageTween, WithReducedMotionAPageAppearsAtOnceInItsFinalLayout) {
    for (bool fromPreference : {true, false}) {
        SCOPED_TRACE(fromPreference ? "stored choice" : "for the run");
        Page p("Menu_TweenUI", /*startActive=*/false);
        auto& prefs =
            p.w.world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
        if (fromPreference)
            prefs.setInt(game::MotionChoice::kPrefKey, 1);
        else
            game::MotionChoice::setForRun(true);
        std::map<std::string, glm::vec2> rest;
        for (const auto& [name, o] : p.elements)
            rest[name] = p.pivotOf(*o);
        p.root.setActive(true);
        p.w.world.step(kStep);
        for (const auto& [name, o] : p.elements) {
            EXPECT_EQ(p.pivotOf(*o), rest[name]) << name;
            EXPECT_EQ(o->transform().localScale(), glm::vec3(1.0f)) << name;
        }
        EXPECT_EQ(p.tweens.activeCount(), 0u);
        game::MotionChoice::setForRun(false);
    }
}

}  // namespace
