// Every screen of the main flow fits every window shape a player may hold or drag the window to:
// from 21:9 and the 20:9 of most phones held sideways, through 16:9 and 4:3, down to square.
// Each screen is drawn at each size in turn, in one world, the way a window resized during play
// lays the game out again on its next frame; then every element a player can see must lie inside
// the window with the safe margin to spare, unless it is a backdrop or band that stretches across
// the window on purpose.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "app/WorldSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/RunValues.h"
#include "game/screens/MenuHandler.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/MotionChoice.h"
#include "game/state/Scenes.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/support/Assets.h"
#include "tests/support/Display.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Nothing may come closer to the window's edge than this, in canvas reference units (a
// rounded phone corner or a thumb resting on the edge would hide it).
constexpr float kSafeMargin = 20.0f;

struct Shape {
    const char* name;
    glm::ivec2 size;
};

// 16:9, the 20:9 phone shape, 4:3, square, the widest (21:9), and a window dragged narrower
// than square (600 x 700), where the menu once lost its side buttons.
constexpr Shape kShapes[] = {
    {"16:9", {1280, 720}}, {"20:9", {1280, 576}}, {"4:3", {1024, 768}},
    {"1:1", {720, 720}},   {"21:9", {1260, 540}}, {"6:7", {600, 700}},
};

struct Screen {
    const char* label;
    std::string_view scene;
    bool returningPlayer = true;      // a name is stored, so the menu skips the first-start pages
    std::vector<const char*> show{};  // pages a player can open on this screen, opened directly
    std::vector<const char*> hide{};
    int frames = 150;   // long enough for the screen's pop-in tweens to settle
    int menuPage = -1;  // the alternate menu's page to switch to, by its number
};

// A page of the screen by its path from the scene's root, shown or hidden.
engine::GameObject* pageOf(const engine::World& world, std::string_view path) {
    const auto slash = path.find('/');
    for (std::size_t i = 0; i < world.rootCount(); ++i) {
        engine::GameObject& root = world.root(i);
        if (root.name() == path.substr(0, slash)) return root.findChild(path.substr(slash + 1));
    }
    return nullptr;
}

// With BR_LAYOUT_SHOTS=DIR the test leaves each screen it checked as DIR/LABEL-WxH.ppm, to look
// at what it measured.
void keepShot(const std::string& label, glm::ivec2 size) {
    const char* dir = std::getenv("BR_LAYOUT_SHOTS");
    if (dir == nullptr) return;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x * size.y * 4));
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::ofstream out(std::string(dir) + "/" + label + "-" + std::to_string(size.x) + "x" +
                          std::to_string(size.y) + ".ppm",
                      std::ios::binary);
    out << "P6\n" << size.x << " " << size.y << "\n255\n";
    // GL rows run bottom up.
    for (int y = size.y - 1; y >= 0; --y) {
        for (int x = 0; x < size.x; ++x) {
            const auto* p = &rgba[static_cast<std::size_t>(y * size.x + x) * 4];
            out.write(reinterpret_cast<const char*>(p), 3);
        }
    }
}

// With BR_LAYOUT_LOCALE=LOCALE ("ar", "ja_JP.UTF-8") the screens are laid out in that language,
// as on a device set to it.
std::string layoutLocale() {
    const char* locale = std::getenv("BR_LAYOUT_LOCALE");
    return locale != nullptr ? locale : "";
}

std::string pathOf(const engine::GameObject& o) {
    return o.parent() == nullptr ? o.name() : pathOf(*o.parent()) + "/" + o.name();
}

bool shown(const engine::Graphic& g) {
    if (!g.isVisible()) return false;
    const auto* text = g.gameObject().getComponent<engine::Text>();
    return text == nullptr || !text->text.empty();
}

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.label;
}

class GlScreenLayout : public testing::TestWithParam<Screen> {
public:
    ~GlScreenLayout() override { game::resetRunValues(); }
};

TEST_P(GlScreenLayout, EveryVisibleElementLiesInsideTheWindowAtEveryShape) {
    BR_REQUIRE_DISPLAY_OR_SKIP();
    const Screen& screen = GetParam();
    glm::ivec2 largest{0};
    for (const Shape& s : kShapes)
        largest = glm::max(largest, s.size);
    render_test::GlContext gl(largest.x, largest.y);
    ASSERT_TRUE(gl.ok()) << gl.error();

    app::registerAllComponents();
    engine::World world;
    app::installServices(
        world, {.prefs = std::make_unique<engine::MemoryPrefs>(), .locale = layoutLocale()});
    // The layout at rest: a pulsing button grows into the margin and back by design.
    game::MotionChoice::setForRun(true);
    auto& scenes = engine::SceneManager::install(world, test_support::gameAssets());
    ASSERT_TRUE(scenes.loadBuildList());
    if (screen.returningPlayer) {
        game::GameEnumsManager::PlayerName("Ada");
        game::GameEnumsManager::ShowDoctor(1);
    }
    ASSERT_TRUE(scenes.loadNow(screen.scene));
    // The pages open once the screen has started, as a player's tap would open them.
    world.step(kFrame);
    for (const char* path : screen.show) {
        engine::GameObject* page = pageOf(world, path);
        ASSERT_NE(page, nullptr) << path;
        page->setActive(true);
    }
    for (const char* path : screen.hide) {
        engine::GameObject* page = pageOf(world, path);
        ASSERT_NE(page, nullptr) << path;
        page->setActive(false);
    }
    if (screen.menuPage >= 0) {
        ASSERT_NE(game::MenuHandler::Instance.get(), nullptr);
        game::MenuHandler::Instance->Enable_UI_Page(screen.menuPage);
    }
    std::string error;
    auto renderer = engine::Renderer::create(world, error);
    ASSERT_NE(renderer, nullptr) << error;

    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(std::string(screen.label) + " at " + shape.name + " " +
                     std::to_string(shape.size.x) + "x" + std::to_string(shape.size.y));
        // The screen settles once; each later shape is a resize, laid out on the next frame.
        const int frames = &shape == &kShapes[0] ? screen.frames : 2;
        for (int i = 0; i < frames; ++i) {
            world.step(kFrame);
            renderer->drawFrame(shape.size);
        }
        ASSERT_EQ(scenes.activeScene(), screen.scene) << "the screen moved on while it settled";
        keepShot(screen.label, shape.size);
        const glm::vec2 window{shape.size};
        int checked = 0;
        for (engine::Graphic* g : world.findObjectsOfType<engine::Graphic>()) {
            const auto* rt = g->gameObject().getComponent<engine::RectTransform>();
            if (rt == nullptr || !shown(*g) || rt->canvas() == nullptr) continue;
            const engine::UiRect r = rt->screenRect(window);
            if (r.empty()) continue;
            ++checked;
            const float margin = kSafeMargin * rt->canvas()->scaleFactor(window);
            // A backdrop or a band across the window is meant to reach its edges.
            const auto spans = [&](int axis) {
                return r.min[axis] <= 0.5f && r.max()[axis] >= window[axis] - 0.5f;
            };
            if (spans(0) || spans(1)) continue;
            for (int axis = 0; axis < 2; ++axis) {
                EXPECT_GE(r.min[axis], margin - 0.5f)
                    << pathOf(g->gameObject()) << (axis == 0 ? " left" : " top") << " edge at "
                    << r.min[axis];
                EXPECT_LE(r.max()[axis], window[axis] - margin + 0.5f)
                    << pathOf(g->gameObject()) << (axis == 0 ? " right" : " bottom") << " edge at "
                    << r.max()[axis];
            }
        }
        EXPECT_GT(checked, 0) << "nothing visible to check";
    }
}

// The crosshair stays where the bullets go, at the middle of the window, at every shape.
TEST(GlScreenLayoutCrosshair, SitsAtTheCentreOfEveryShape) {
    BR_REQUIRE_DISPLAY_OR_SKIP();
    app::registerAllComponents();
    engine::World world;
    app::installServices(world, {.prefs = std::make_unique<engine::MemoryPrefs>()});
    auto& scenes = engine::SceneManager::install(world, test_support::gameAssets());
    ASSERT_TRUE(scenes.loadBuildList());
    ASSERT_TRUE(scenes.loadNow(game::scenes::kLevel));
    // The controls come in half a second into the level.
    for (float t = 0.0f; t < 0.6f; t += kFrame)
        world.step(kFrame);
    const engine::GameObject* aim = world.find("Canvas/Controls_UI/AIM");
    ASSERT_NE(aim, nullptr);
    const auto* rt = aim->getComponent<engine::RectTransform>();
    ASSERT_NE(rt, nullptr);
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const glm::vec2 window{shape.size};
        const glm::vec2 c = rt->screenRect(window).center();
        EXPECT_NEAR(c.x, window.x / 2, 1.0f);
        EXPECT_NEAR(c.y, window.y / 2, 1.0f);
    }
    game::resetRunValues();
}

const Screen kScreens[] = {
    {.label = "splash", .scene = game::scenes::kSplash, .frames = 20},
    {.label = "welcome bonus",
     .scene = game::scenes::kSplash,
     .show = {"Canvas/welcomeBonusPopup"},
     .frames = 20},
    {.label = "social rewards",
     .scene = game::scenes::kSplash,
     .show = {"ORVENConfigs/ConfigCanvas/RewardsPopup"},
     .frames = 20},
    {.label = "free coins",
     .scene = game::scenes::kSplash,
     .show = {"ORVENConfigs/ConfigCanvas/RewardsPopup", "ORVENConfigs/ConfigCanvas/FreeCoinsPage"},
     .frames = 40},
    {.label = "first start name page", .scene = game::scenes::kMenu, .returningPlayer = false},
    {.label = "doctor page",
     .scene = game::scenes::kMenu,
     .show = {"Canvas/doctorsPage"},
     .hide = {"Canvas/MenuPage"}},
    {.label = "menu", .scene = game::scenes::kMenu},
    {.label = "menu settings",
     .scene = game::scenes::kMenu,
     .show = {"Canvas/SettingPage"},
     .hide = {"Canvas/MenuPage"}},
    {.label = "menu player settings",
     .scene = game::scenes::kMenu,
     .show = {"Canvas/GameSettingsPage"},
     .hide = {"Canvas/MenuPage"}},
    {.label = "achievements",
     .scene = game::scenes::kMenu,
     .show = {"Canvas/AchievementsPage"},
     .hide = {"Canvas/MenuPage"}},
    {.label = "leaderboard",
     .scene = game::scenes::kMenu,
     .show = {"Canvas/LeaderboardPage"},
     .hide = {"Canvas/MenuPage"}},
    {.label = "level selection", .scene = game::scenes::kLevelSelection},
    {.label = "gun shop hint", .scene = game::scenes::kGunShop},
    {.label = "gun shop",
     .scene = game::scenes::kGunShop,
     .show = {"Canvas/upgradePage/buyBtn", "Canvas/upgradePage/watchVideoBtn",
              "Canvas/upgradePage/prevBtn"},
     .hide = {"Canvas/HintPanel", "Canvas/upgradePage/selectBtn"}},
    {.label = "loading", .scene = game::scenes::kLoading, .frames = 1},
    {.label = "level", .scene = game::scenes::kLevel},
    {.label = "level paused", .scene = game::scenes::kLevel, .show = {"Canvas/Pause_UI"}},
    {.label = "settings from pause",
     .scene = game::scenes::kLevel,
     .show = {"Canvas/Pause_UI", "Canvas/Pause_UI/GameSettingsPage"},
     .hide = {"Canvas/Pause_UI/PausePanel"}},
    {.label = "second chance", .scene = game::scenes::kLevel, .show = {"Canvas/prelevelfail"}},
    {.label = "doctor warning",
     .scene = game::scenes::kLevel,
     .show = {"Canvas/doctor_WarningPopup"}},
    {.label = "level complete", .scene = game::scenes::kLevelComplete},
    {.label = "level complete with a new best",
     .scene = game::scenes::kLevelComplete,
     .show = {"Canvas/newBestText"}},
    {.label = "level fail", .scene = game::scenes::kLevelFail},
    {.label = "level skipped",
     .scene = game::scenes::kLevelFail,
     .show = {"Canvas/levelSkippedPopup"},
     .hide = {"Canvas/lfPopup"}},
    // The popups and promotion the first screen keeps for the whole run, over its own page
    // (before the agreement page comes up).
    {.label = "exit popup with games",
     .scene = game::scenes::kSplash,
     .show = {"ORVENConfigs/ConfigCanvas/ExitPage/ExitWithInternetObj"},
     .frames = 40},
    {.label = "exit popup",
     .scene = game::scenes::kSplash,
     .show = {"ORVENConfigs/ConfigCanvas/ExitPage/ExitPageObj"},
     .frames = 40},
    {.label = "update popup",
     .scene = game::scenes::kSplash,
     .show = {"ORVENConfigs/ConfigCanvas/updateGamePopup"},
     .frames = 40},
    {.label = "rate and share popups",
     .scene = game::scenes::kSplash,
     .show = {"ORVENConfigs/ConfigCanvas/RatePopup", "ORVENConfigs/ConfigCanvas/SharePopup"},
     .frames = 40},
    {.label = "menu advert",
     .scene = game::scenes::kSplash,
     .show = {"ORVENConfigs/ConfigCanvas/menuAdPopup",
              "ORVENConfigs/ConfigCanvas/menuAdPopup/menuAd_CloseBtn"},
     .frames = 40},
    {.label = "more games panel",
     .scene = game::scenes::kSplash,
     .show = {"ORVENMoreGames/MoreGamesCanvas/moreGamesObj"},
     .frames = 40},
    {.label = "promotion icon and level end advert",
     .scene = game::scenes::kSplash,
     .show = {"ORVENMoreGames/MoreGamesCanvas/MGIcon1", "ORVENMoreGames/MoreGamesCanvas/lcAdObj"},
     .frames = 40},
};

std::string screenName(const testing::TestParamInfo<Screen>& p) {
    std::string name = p.param.label;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(GlMainFlow, GlScreenLayout, testing::ValuesIn(kScreens), screenName);

// The alternate menu's pages (its level list scrolls past the window's edges by design).
const Screen kAlternateScreens[] = {
    {.label = "alternate menu", .scene = game::scenes::kAltMenu, .menuPage = 0},
    {.label = "alternate settings", .scene = game::scenes::kAltMenu, .menuPage = 1},
    {.label = "alternate gun page",
     .scene = game::scenes::kAltMenu,
     .show = {"Canvas/GunPage/Btn_Buy", "Canvas/GunPage/Btn_WatchVideo", "Canvas/GunPage/Or_Text"},
     .hide = {"Canvas/GunPage/Btn_Play"},
     .menuPage = 5},
    {.label = "alternate rate question", .scene = game::scenes::kAltMenu, .menuPage = 9},
    {.label = "alternate thanks", .scene = game::scenes::kAltMenu, .menuPage = 10},
};

INSTANTIATE_TEST_SUITE_P(GlAlternateFlow, GlScreenLayout, testing::ValuesIn(kAlternateScreens),
                         screenName);

}  // namespace
