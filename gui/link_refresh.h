#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace qor {

namespace http {
class Client;
}

// The link file `name` of the base folder refreshed from the web (when it or
// `defaultLink` names an address) and its values read. The window keeps
// painting while a request runs; the user's input waits.
std::map<std::string, std::string> RefreshLinkFileKeepingWindows(http::Client& client,
                                                                 const std::filesystem::path& base,
                                                                 const std::string& name,
                                                                 const std::string& defaultLink);

}  // namespace qor
