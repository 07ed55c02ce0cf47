/*
 * Fills a uniquely named file in the target's own folder, forces it to the disk and only then
 * renames it over the target, so the old content stays in place until the new is complete. A
 * failure once the new file exists removes it again.
 */
#include "common/safe_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <system_error>

#include "common/archive_error.h"

namespace qor {

namespace {

// A name beside the target that no other writer of this program picks.
std::filesystem::path PartName(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path part = target;
  // The process id keeps running copies apart, the counter the calls within one: process 812 first
  // writes "a.txt" as "a.txt.part812-0".
  part += ".part" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return part;
}

}  // namespace

bool WriteFileReplacing(const std::filesystem::path& target, const std::function<bool(std::FILE*)>& write) {
  const std::filesystem::path part = PartName(target);
  // Made new, never following or reusing something already there.
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    ::close(fd);
    std::error_code ec;
    std::filesystem::remove(part, ec);
    return false;
  }
  auto discard = [&] {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
    std::error_code ec;
    std::filesystem::remove(part, ec);
  };
  bool ok = false;
  try {
    ok = write(file);
  } catch (const ArchiveError&) {
    ok = false;
  } catch (...) {
    discard();
    throw;
  }
  // fflush only hands the bytes to the system; fsync, after it, puts them on the disk.
  ok = ok && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  const bool closed = std::fclose(file) == 0;
  file = nullptr;
  if (!ok || !closed) {
    discard();
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(part, target, ec);
  if (ec) {
    discard();
    return false;
  }
  return true;
}

}  // namespace qor
