/*
 * Reads the link file and refreshes it from the web. RefreshLinkFile finds the download address in
 * the local file, fetches a new copy, lets IsAcceptableLinkFile judge it before it replaces the
 * old one, and then reads the values from the disk. A failed or refused download therefore leaves
 * the old values in use. The readers and the check all go through ForEachLine and take their keys
 * from LinkFileKeys, so a key added there is known to reading and checking alike.
 */
#include "common/web/link_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <system_error>

#include "common/folders.h"
#include "common/safe_file.h"
#include "common/settings.h"

namespace qor {

namespace {

// A local link file is read no further than this: more is not a link file.
constexpr size_t kMaxLocalBytes = 1 << 20;

// Splits the text into lines without their carriage returns and line feeds
// and hands each to `line` until it answers false.
void ForEachLine(std::string_view text, const std::function<bool(std::string&)>& line) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // A copy, because the callbacks cut keys out of the line they are given.
    std::string current(text.substr(start, end - start));
    current.erase(std::remove(current.begin(), current.end(), '\r'), current.end());
    if (!line(current)) return;
    // A line feed at the very end gives no extra empty line: for "a\n" the start becomes 2, the
    // size of the text, and the loop ends.
    start = end + 1;
  }
}

// "[words]" of letters and blanks: what a key looks like. Other bracketed
// text (an IPv6 host "[::1]") is not taken for one.
bool HoldsKeyLikeWord(const std::string& line) {
  size_t open = line.find('[');
  while (open != std::string::npos) {
    size_t i = open + 1;
    while (i < line.size() && (std::isalpha(static_cast<unsigned char>(line[i])) || line[i] == ' ')) ++i;
    // "[help page]" counts; "[]", "[ help]" and "[::1]" do not.
    if (i < line.size() && line[i] == ']' && i > open + 1 &&
        std::isalpha(static_cast<unsigned char>(line[open + 1]))) {
      return true;
    }
    // Goes on just behind the last "[", so the word in "[[help]" is still found.
    open = line.find('[', open + 1);
  }
  return false;
}

// Nothing when the path is no regular file or cannot be opened; an empty file gives an empty
// string. A file over the limit is cut there, not refused.
std::optional<std::string> ReadLocal(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!f) return std::nullopt;
  std::string text;
  char block[4096];
  while (text.size() < kMaxLocalBytes) {
    const size_t n = std::fread(block, 1, std::min(sizeof block, kMaxLocalBytes - text.size()), f.get());
    if (n == 0) break;
    text.append(block, n);
  }
  return text;
}

}  // namespace

const std::vector<std::string>& LinkFileKeys() {
  // The download key must stay at index 0, since ReadLinkValues starts at 1 to pass it over.
  static const std::vector<std::string> keys = {
      kTextDownloadLinkKey,     "[about icon link]",         "[about text link]",
      "[help menu link]",       "[arena post results link]", "[arena chat post link]",
      "[arena talk post link]", "[arena post game link]",    "[arena delete post link]",
      "[arena get list link]",  "[arena delete talk link]",  "[arena commanders list link]",
      "[version message]",
  };
  return keys;
}

std::string ReadDownloadAddress(std::string_view text) {
  std::string address;
  ForEachLine(text, [&address](std::string& line) {
    if (RemoveAll(line, kTextDownloadLinkKey)) address = line;
    return address.empty();
  });
  return address;
}

std::map<std::string, std::string> ReadLinkValues(std::string_view text) {
  const std::vector<std::string>& keys = LinkFileKeys();
  std::map<std::string, std::string> values;
  ForEachLine(text, [&](std::string& line) {
    // The search goes on after a match, so a line may set several keys, each to what is left at
    // that point: "[about icon link][help menu link]x" gives the icon link "[help menu link]x" and
    // the help link "x". A key found again on a later line replaces the earlier value.
    for (size_t k = 1; k < keys.size(); ++k) {
      if (RemoveAll(line, keys[k])) values[keys[k]] = line;
    }
    // A line with nothing but a key stores an empty value and then ends the reading, just as a
    // blank line does.
    return !line.empty();
  });
  return values;
}

bool IsAcceptableLinkFile(std::string_view bytes, std::string* why) {
  auto refuse = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  if (bytes.size() > kMaxLinkFileBytes)
    return refuse("larger than " + std::to_string(kMaxLinkFileBytes) + " bytes");
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && c != '\t' && c != '\r' && c != '\n') || b == 0x7F) return refuse("not text");
  }
  const std::vector<std::string>& keys = LinkFileKeys();
  bool anyKey = false;
  std::string reason;
  // The callback can only stop the walk, so `reason` carries the refusal out; it stays empty when
  // all lines pass.
  ForEachLine(bytes, [&](std::string& line) {
    if (line.size() > kMaxLinkLineBytes) {
      reason = "a line longer than " + std::to_string(kMaxLinkLineBytes) + " bytes";
      return false;
    }
    if (std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; })) return true;
    bool known = false;
    // RemoveAll must stand before `known`: the other way round, || would skip it after the first
    // match, and a second known key left in the line would be refused by HoldsKeyLikeWord.
    for (const std::string& key : keys) known = RemoveAll(line, key) || known;
    if (!known || HoldsKeyLikeWord(line)) {
      reason = "a line without a known key";
      return false;
    }
    anyKey = true;
    return true;
  });
  if (!reason.empty()) return refuse(reason);
  // Reached by an empty or blank text, which would otherwise wipe out the local links.
  if (!anyKey) return refuse("no known key");
  return true;
}

std::string LinkFileAddress(const std::string& folderAddress, const std::string& fileName) {
  return folderAddress + "/" + fileName;
}

std::map<std::string, std::string> RefreshLinkFile(const std::filesystem::path& base,
                                                   const std::string& fileName,
                                                   const std::string& defaultAddress, const LinkFetch& fetch,
                                                   bool* downloaded) {
  if (downloaded) *downloaded = false;
  const std::optional<std::filesystem::path> existing = Folders::ResolveIn(base, fileName);
  // A file not there yet gets a target path, so a first download can create it.
  const std::optional<std::filesystem::path> target = existing ? existing : Folders::TargetIn(base, fileName);
  if (!target) return {};
  std::string address;
  if (std::optional<std::string> text = ReadLocal(*target)) address = ReadDownloadAddress(*text);
  if (address.empty()) address = defaultAddress;
  if (!address.empty() && fetch) {
    std::optional<std::string> page = fetch(LinkFileAddress(address, Folders::FileNameOf(fileName)));
    if (page && IsAcceptableLinkFile(*page)) {
      const bool written = WriteFileReplacing(*target, [&page](std::FILE* f) {
        // A short write answers false, to report that the content is not whole.
        return std::fwrite(page->data(), 1, page->size(), f) == page->size();
      });
      if (downloaded) *downloaded = written;
    }
  }
  // Read again even after a download, so the values match what is on the disk.
  std::optional<std::string> text = ReadLocal(*target);
  return text ? ReadLinkValues(*text) : std::map<std::string, std::string>{};
}

}  // namespace qor
