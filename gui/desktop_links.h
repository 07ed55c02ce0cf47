#pragma once

#include <QUrl>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace qor {

// The desktop's handler of web addresses and files (the browser, a page
// viewer). Tests put a scripted one in its place, so that no test opens a
// real browser; null restores the desktop's own.
using DesktopHandler = std::function<bool(const QUrl&)>;
void SetDesktopHandler(DesktopHandler handler);

// What a link may open: an http or https address, or a local file inside the
// base folder (a path, relative ones taken from the base folder, or a
// "file:" address) that is a regular file nobody may run. Nothing for
// anything else: other schemes ("javascript:", "mailto:"), files outside
// the base folder, programs and folders.
std::optional<QUrl> LinkTarget(const std::string& target, const std::filesystem::path& base);

// Opens the target through the desktop's handler. False, with nothing
// opened, when the target is refused or the handler fails.
bool OpenLink(const std::string& target, const std::filesystem::path& base);

}  // namespace qor
