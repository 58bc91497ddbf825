/*
 * Fills the rows of two record pages each time they are enabled, so values changed while a page
 * was closed appear at the next opening. The achievements page pairs row i with entry i of the
 * achievement list and hides the surplus rows; the leaderboard pairs row i with level i + 1. Both
 * find a row's labels by child name and leave out those that are missing.
 */
#include "game/screens/RecordPages.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/text/TextStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/Records.h"

namespace game {

namespace {

// A missing child or one without a Text is passed over silently, so a row may be authored with
// only some of its labels.
void setText(engine::GameObject& row, std::string_view child, const std::string& text) {
    if (engine::GameObject* o = row.findChild(child)) {
        if (auto* t = o->getComponent<engine::Text>()) t->text = text;
    }
}

// "0:23" for whole seconds.
std::string clock(int seconds) {
    // The extra zero keeps two digits: 65 gives 1 and 5, shown as "1:05", and 83 gives "1:23".
    const int s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

}  // namespace

void AchievementsPage::describe(engine::TypeBuilder<AchievementsPage>& t) {
    t.field("rows", &AchievementsPage::rows);
    t.field("earnedColour", &AchievementsPage::earnedColour);
    t.field("lockedColour", &AchievementsPage::lockedColour);
}

void AchievementsPage::onEnable() {
    const auto& list = records::achievements(world());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* row = rows[i].get();
        if (row == nullptr) continue;
        // Set both ways, not only to hide: a row hidden earlier comes back if the list has an
        // entry for it now. Entries beyond the last row are not shown.
        row->setActive(i < list.size());
        if (i >= list.size()) continue;
        const records::Achievement& a = list[i];
        const bool done = records::earned(a);
        // The word id is built from the achievement's id, so an id of "x" looks up
        // "Ach_x_TitleID", with the authored title as the fallback.
        setText(*row, "Title", engine::TextStore::wordOr("Ach_" + a.id + "_TitleID", a.title));
        // Capped at the target so the count can't read past it: progress 12 with target 10 would
        // give 10/10.
        const int now = std::min(records::progress(a), a.target);
        setText(*row, "Detail",
                engine::TextStore::wordOr("Ach_" + a.id + "_TextID", a.text) +
                    (done ? "  " + engine::TextStore::word("AchievementEarnedID")
                          : "  " + std::to_string(now) + "/" + std::to_string(a.target)));
        if (engine::GameObject* icon = row->findChild("Icon")) {
            if (auto* image = icon->getComponent<engine::Image>()) {
                image->sprite = a.icon;
                image->color = done ? earnedColour : lockedColour;
            }
        }
    }
}

void LeaderboardPage::describe(engine::TypeBuilder<LeaderboardPage>& t) {
    t.field("rows", &LeaderboardPage::rows);
}

void LeaderboardPage::onEnable() {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* row = rows[i].get();
        if (row == nullptr) continue;
        const int level = static_cast<int>(i) + 1;
        // A negative result means there is no record and shows as "-". Zero is a real value: a
        // best time of 0 shows "0:00" in the filled-in text.
        const int time = records::bestTime(level);
        const int shots = records::bestShots(level);
        using engine::TextStore;
        setText(*row, "Level",
                TextStore::fillIn(TextStore::word("RecordLevelID"), {std::to_string(level)}));
        setText(*row, "Time",
                time >= 0 ? TextStore::fillIn(TextStore::word("RecordTimeLeftID"), {clock(time)})
                          : "-");
        setText(*row, "Shots",
                shots >= 0
                    ? TextStore::fillIn(TextStore::word("RecordShotsID"), {std::to_string(shots)})
                    : "-");
    }
}

}  // namespace game
