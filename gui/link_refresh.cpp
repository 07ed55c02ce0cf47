/*
 * Runs the link file refresh with a fetch function that makes an asynchronous web request look
 * synchronous: it starts the job, handles window events until the job is done, then returns the
 * body, or nothing on failure.
 */
#include "gui/link_refresh.h"

#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <optional>

#include "common/web/http_client.h"
#include "common/web/link_file.h"

namespace qor {

std::map<std::string, std::string> RefreshLinkFileKeepingWindows(http::Client& client,
                                                                 const std::filesystem::path& base,
                                                                 const std::string& name,
                                                                 const std::string& defaultLink) {
  auto fetch = [&client](const std::string& address) -> std::optional<std::string> {
    http::Request request;
    request.url = address;
    // One byte more than a link file may have, so that a larger one is seen.
    request.maxBytes = kMaxLinkFileBytes + 1;
    std::shared_ptr<http::Job> job = client.Start(request);
    // Each wait lasts at most 20 ms, so repaints run between waits. Excluded input events are not
    // lost; Qt delivers them once normal event handling resumes.
    while (!job->WaitFor(std::chrono::milliseconds(20)))
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    http::Response response = job->Result();
    if (!response.Ok()) return std::nullopt;
    return std::move(response.body);
  };
  return RefreshLinkFile(base, name, defaultLink, fetch);
}

}  // namespace qor
