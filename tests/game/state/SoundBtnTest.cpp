// The sound toggle: its stored choice drives the master volume, the face sprite, the label and
// the side lamps, and a press flips and stores it.

#include "game/state/SoundBtn.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/SoundManager.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/Assets.h"
#include "tests/support/Words.h"

namespace {

using game::SoundBtn;

// Runs the shipped sound toggle prefab in a world with in-memory prefs and, unless a test opts
// out, silent audio. SettingsPage builds the world, brings the toggle to life and presses it
// through its button. shown() then gathers the stored choice and its visible and audible effects
// into one Shown value, which is compared with kOn or kOff. Prefs have to be filled before
// toggle() is called, because the stored choice is applied as the toggle comes alive.
constexpr const char* kKey = "sound";  // the key the shipped toggle is authored with

struct SettingsPage {
    engine::World world;
    // Refers to the service owned by the world, so it must stay declared after world. Tests use it
    // to plant a stored choice and to read back what the toggle wrote.
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    engine::AssetLibrary assets{world, test_support::gameAssets()};
    // Stays null when the page is built with withAudio false; shown() dereferences it, so such a
    // test has to check fields one by one.
    engine::Audio* audio = nullptr;

    explicit SettingsPage(bool withAudio = true) {
        app::registerAllComponents();
        test_support::installGameWords(world);
        if (withAudio) audio = &engine::Audio::install(world, engine::AudioBackend::Silent);
    }
    engine::GameObject& prefab(const char* name) {
        std::string error;
        engine::GameObject* p = assets.prefab(name, error);
        EXPECT_NE(p, nullptr) << error;
        return *p;
    }
    // The shipped toggle, changed by `edit` before it comes alive.
    SoundBtn& toggle(const std::function<void(SoundBtn&)>& edit = {}) {
        // Created detached so that `edit` can change fields before start-up code sees them;
        // attach() is what sets the toggle going. The tests read the result straight after this
        // call, without stepping a frame.
        engine::GameObject& o = world.instantiateDetached(prefab("SoundToggle"));
        SoundBtn& t = *o.getComponent<SoundBtn>();
        if (edit) edit(t);
        world.attach(o);
        return t;
    }
    // Goes through the Button component rather than calling the toggle directly, so the prefab's
    // click wiring is tested as well.
    static void press(SoundBtn& t) { t.gameObject().getComponent<engine::Button>()->click(); }
};

// One value for the whole outward state, so a single EXPECT_EQ covers all seven fields. The stream
// operator lets a failed comparison print them readably.
struct Shown {
    std::string stored;
    std::string sprite;
    std::string label;
    float alpha;
    bool lampOn;
    bool lampOff;
    float volume;
    friend bool operator==(const Shown&, const Shown&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Shown& s) {
        return os << s.stored << " " << s.sprite << " '" << s.label << "' a=" << s.alpha
                  << " lamps=" << s.lampOn << s.lampOff << " vol=" << s.volume;
    }
};

Shown shown(SettingsPage& p, SoundBtn& t) {
    return {p.prefs.getString(kKey, "<none>"),
            t.Btn_Sound->sprite,
            t.gameObject().findChild("Label")->getComponent<engine::Text>()->text,
            t.gameObject().findChild("Label")->getComponent<engine::Text>()->color.a,
            t.gameObject().findChild("LampOn")->getComponent<engine::Image>()->enabled(),
            t.gameObject().findChild("LampOff")->getComponent<engine::Image>()->enabled(),
            p.audio->masterVolume()};
}

const Shown kOn{"On", "ui/sound_on.png", "Sound On", 1.0f, true, false, 1.0f};
const Shown kOff{"Off", "ui/sound_off.png", "Sound Off", 0.7f, false, true, 0.0f};

TEST(SoundBtn, FirstLaunchStoresOnAndEachPressFlipsAndStores) {
    SettingsPage p;
    // Neither 0 nor 1, so the 1.0 expected in kOn can only come from the toggle applying its
    // choice.
    p.audio->setMasterVolume(0.3f);
    SoundBtn& t = p.toggle();
    EXPECT_EQ(SoundBtn::myScript.get(), &t);
    EXPECT_EQ(shown(p, t), kOn);

    SettingsPage::press(t);
    EXPECT_EQ(shown(p, t), kOff);
    EXPECT_EQ(t.Is_Sound, "Off");
    // Only the alpha is dimmed; the label keeps its authored colour.
    const engine::Color label = t.Text_Sound->color;
    // Both sides carry alpha 1, which takes the dimmed 0.7 out of the comparison and leaves red,
    // green and blue.
    EXPECT_EQ((engine::Color{label.r, label.g, label.b, 1.0f}),
              (engine::Color{0xf4 / 255.0f, 0xf1 / 255.0f, 0xea / 255.0f, 1.0f}));

    SettingsPage::press(t);
    EXPECT_EQ(shown(p, t), kOn);
}

TEST(SoundBtn, StoredChoiceIsAppliedAtStart) {
    const struct {
        const char* stored;
        Shown expected;
    } cases[] = {
        {"Off", kOff},
        {"On", kOn},
        // Anything but "Off" sounds, so a damaged value never leaves the game mute.
        {"off", {"off", "ui/sound_on.png", "Sound On", 1.0f, true, false, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A new page per row, so no stored value or toggle carries over from the row before.
        SettingsPage p;
        p.prefs.setString(kKey, c.stored);
        SoundBtn& t = p.toggle();
        EXPECT_EQ(shown(p, t), c.expected);
    }
}

TEST(SoundBtn, WithoutALabelItSwitchesSpriteAndVolumeButNotTheLamps) {
    SettingsPage p;
    engine::Image* lampOn = nullptr;
    engine::Image* lampOff = nullptr;
    SoundBtn& t = p.toggle([&](SoundBtn& b) {
        // Has to happen inside `edit`: once attached, the toggle would already have applied its
        // choice with the label in place.
        b.Text_Sound.reset();
        lampOn = b.ImgSound_On.get();
        lampOff = b.ImgSound_Off.get();
        lampOff->setEnabled(true);  // both lit, so any switch would show
    });
    EXPECT_EQ(t.Btn_Sound->sprite, "ui/sound_on.png");
    EXPECT_EQ(p.audio->masterVolume(), 1.0f);

    SettingsPage::press(t);
    EXPECT_EQ(p.prefs.getString(kKey), "Off");
    EXPECT_EQ(t.Btn_Sound->sprite, "ui/sound_off.png");
    EXPECT_EQ(p.audio->masterVolume(), 0.0f);
    // Switching to on would have put out lampOff and switching to off would have put out lampOn,
    // so both still being lit shows that neither step touched them.
    EXPECT_TRUE(lampOn->enabled());
    EXPECT_TRUE(lampOff->enabled());
}

TEST(SoundBtn, APressClicksThroughThePlayerAndThePlayerIsMutedWithTheRest) {
    SettingsPage p;
    p.world.instantiate(p.prefab("SoundManager"));
    SoundBtn& t = p.toggle();
    // Starts recording after the player and the toggle exist, so the trace holds just what the
    // press causes. The click is started even though the same press takes the master volume to 0.
    audio_test::SoundTrace trace;
    SettingsPage::press(t);
    EXPECT_EQ(trace.take(), std::vector<std::string>{"started sounds/button_click.wav Button"});
    EXPECT_EQ(p.audio->masterVolume(), 0.0f);
}

TEST(SoundBtn, WithoutAudioItStillStoresAndShows) {
    SettingsPage p(false);
    SoundBtn& t = p.toggle();
    // Start-up with empty prefs chose "On", so a single press has to arrive at "Off" with no audio
    // service to talk to.
    SettingsPage::press(t);
    EXPECT_EQ(p.prefs.getString(kKey), "Off");
    EXPECT_EQ(t.Text_Sound->text, "Sound Off");
}

}  // namespace
