// The files of a folder a piece of work opens, learnt from the kernel's
// notices: what a floor row made of reading those files reads. Shared by the
// benchmarks that time an open against that floor.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace qor::bench {

// The files of `folder` opened while `run` runs, by name.
inline std::set<std::string> FilesOpenedDuring(const std::filesystem::path& folder,
                                               const std::function<void()>& run) {
  std::set<std::string> opened;
  const int fd = ::inotify_init1(IN_NONBLOCK);
  if (fd < 0) return opened;
  ::inotify_add_watch(fd, folder.c_str(), IN_OPEN);
  run();
  alignas(inotify_event) char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && !(event->mask & IN_ISDIR)) opened.insert(event->name);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  ::close(fd);
  return opened;
}

}  // namespace qor::bench
