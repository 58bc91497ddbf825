/*
 * Fills static fields of ORVENConfigs from the run's options and asset folder, so it has to run
 * before anything reads them. Both server addresses go through serverAddress first.
 */
#include "app/RemoteSetup.h"

#include <filesystem>

#include "app/Options.h"
#include "app/Product.h"
#include "engine/net/Net.h"
#include "engine/prefs/PrefsPath.h"
#include "game/remote/ORVENConfigs.h"

namespace app {

std::string serverAddress(std::string_view given) {
    std::string address(given);
    if (engine::schemeOf(address).empty()) {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::absolute(address, ec);
        address = "file://" + (ec ? address : folder.lexically_normal().string());
    }
    if (!address.ends_with('/')) address += '/';
    return address;
}

void handOverRemoteSetup(const Options& options, const std::string& assetDir,
                         std::string_view version) {
    using game::ORVENConfigs;
    ORVENConfigs::shippedServer =
        serverAddress((std::filesystem::path(assetDir) / kShippedDocumentsFolder).string());
    if (options.configUrl) ORVENConfigs::configServer = serverAddress(*options.configUrl);
    // The bot's full run keeps nothing: its store is in memory, and so are its documents.
    if (!botRun(options)) {
        const std::string prefs =
            options.prefs ? *options.prefs : engine::defaultPrefsPath(kPrefsFile);
        std::error_code ec;
        // Made absolute before taking the parent, because a bare name such as "prefs.sqlite" has
        // an empty parent path. On failure dataFolder is set empty.
        const std::filesystem::path folder =
            std::filesystem::absolute(std::filesystem::path(prefs), ec).parent_path();
        ORVENConfigs::dataFolder = ec ? std::string() : folder.string();
    }
    ORVENConfigs::installedVersion = std::string(version);
}

}  // namespace app
