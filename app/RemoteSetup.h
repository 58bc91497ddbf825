#pragma once
// What the executable hands the configuration component for a run: the server to fetch the
// documents from (--config-url, else the documents shipped in the asset folder), the folder the
// local copies go to (the one the preferences live in) and the installed version.

#include <string>
#include <string_view>

namespace app {

struct Options;

// The shipped documents, in the asset folder.
inline constexpr std::string_view kShippedDocumentsFolder = "remote";

// A server address as the component takes it: a folder path (absolute or from the working
// folder) becomes its file address, and every address ends in '/'.
std::string serverAddress(std::string_view given);

void handOverRemoteSetup(const Options& options, const std::string& assetDir,
                         std::string_view version);

}  // namespace app
