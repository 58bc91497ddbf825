// What the executable hands the configuration component: server addresses as it takes them, and
// the local copies beside the preference store.

#include "app/RemoteSetup.h"

#include <gtest/gtest.h>

#include "app/Options.h"
#include "game/remote/ORVENConfigs.h"

namespace {

TEST(RemoteSetup, ServerAddressesEndInASlashAndFoldersBecomeFileAddresses) {
    EXPECT_EQ(app::serverAddress("http://localhost:8000"), "http://localhost:8000/");
    EXPECT_EQ(app::serverAddress("https://cfg.example/game/"), "https://cfg.example/game/");
    EXPECT_EQ(app::serverAddress("/srv/remote/../remote"), "file:///srv/remote/");
    EXPECT_EQ(app::serverAddress("file:///srv/remote"), "file:///srv/remote/");
}

TEST(RemoteSetup, TheCopiesGoBesideTheStoreAndTheShippedDocumentsAreTheDefault) {
    app::Options options;
    options.prefs = "/data/player/prefs.sqlite";
    app::handOverRemoteSetup(options, "/opt/game/assets", "1.2.3");
    EXPECT_EQ(game::ORVENConfigs::dataFolder, "/data/player");
    EXPECT_EQ(game::ORVENConfigs::shippedServer, "file:///opt/game/assets/remote/");
    EXPECT_EQ(game::ORVENConfigs::configServer, "");
    EXPECT_EQ(game::ORVENConfigs::installedVersion, "1.2.3");

    options.autoplayAll = true;  // a store in memory keeps no copies either
    options.prefs.reset();
    options.configUrl = "http://localhost:8000";
    game::ORVENConfigs::dataFolder.clear();
    app::handOverRemoteSetup(options, "/opt/game/assets", "1.2.3");
    EXPECT_EQ(game::ORVENConfigs::dataFolder, "");
    EXPECT_EQ(game::ORVENConfigs::configServer, "http://localhost:8000/");
}

}  // namespace
