#include "display/bitmap_image.h"

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "common/background_job.h"
#include "display/image_prefetch.h"

namespace qor {

namespace {

uint32_t Le32(const uint8_t* b) {
  return uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
}
uint16_t Le16(const uint8_t* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }

// An uncompressed 24-bit Windows bitmap, the form map tile sheets are
// written in, read in one go: the general reader takes it line by line and
// converts the picture twice. Anything else, or any header or size that
// does not add up exactly, is left to the general reader (false), so that
// such files load, or fail, as they always did.
bool LoadPlainBitmap(const std::string& path, int* width, int* height, std::vector<uint32_t>* pixels) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return false;
  constexpr size_t kHeaders = 14 + 40;
  uint8_t h[kHeaders];
  if (std::fread(h, 1, kHeaders, file.get()) != kHeaders || h[0] != 'B' || h[1] != 'M') return false;
  const uint32_t bitsAt = Le32(h + 10), infoSize = Le32(h + 14);
  const auto w = static_cast<int32_t>(Le32(h + 18)), hh = static_cast<int32_t>(Le32(h + 22));
  const uint16_t planes = Le16(h + 26), bits = Le16(h + 28);
  const uint32_t compression = Le32(h + 30);
  if (infoSize != 40 || planes != 1 || bits != 24 || compression != 0) return false;
  if (w <= 0 || hh == 0 || hh == INT32_MIN || w > BitmapImage::kMaxSide ||
      std::abs(hh) > BitmapImage::kMaxSide)
    return false;
  const int rows = std::abs(hh);
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  const size_t need = stride * static_cast<size_t>(rows);
  if (bitsAt < kHeaders || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
  const long size = std::ftell(file.get());
  if (size < 0 || static_cast<uint64_t>(size) < uint64_t{bitsAt} + need) return false;
  std::vector<uint8_t> data(need);
  if (std::fseek(file.get(), static_cast<long>(bitsAt), SEEK_SET) != 0 ||
      std::fread(data.data(), 1, need, file.get()) != need)
    return false;
  try {
    pixels->resize(static_cast<size_t>(w) * static_cast<size_t>(rows));
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int y = 0; y < rows; ++y) {
    // Rows are stored from the bottom unless the height is negative.
    const uint8_t* s = data.data() + stride * static_cast<size_t>(hh > 0 ? rows - 1 - y : y);
    uint32_t* d = pixels->data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x, s += 3)
      d[x] = 0xFF000000u | (uint32_t{s[2]} << 16) | (uint32_t{s[1]} << 8) | uint32_t{s[0]};
  }
  *width = w;
  *height = rows;
  return true;
}

// What a file is, as far as telling it changed: its size and time.
struct FileMark {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type time{};
  bool operator==(const FileMark&) const = default;
};

FileMark MarkOf(const std::string& path) {
  std::error_code error;
  FileMark mark;
  mark.size = std::filesystem::file_size(path, error);
  if (!error) mark.time = std::filesystem::last_write_time(path, error);
  return error ? FileMark{} : mark;
}

// The picture decoded ahead. The job writes the result; the main side reads
// it only after waiting for the job, under the lock.
struct Prefetch {
  std::mutex mutex;
  std::string path;  // empty when none
  FileMark mark;
  BackgroundJob job;
  bool loaded = false;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;

  // The job writes into the members: it is done before they go.
  ~Prefetch() { job.Wait(); }

  void Forget() {
    job.Wait();
    path.clear();
    loaded = false;
    std::vector<uint32_t>().swap(pixels);
  }
};

Prefetch& ThePrefetch() {
  static Prefetch prefetch;
  return prefetch;
}

// The pixels decoded ahead for `path`, if any and the file is as it was.
bool TakePrefetched(const std::string& path, int* width, int* height, std::vector<uint32_t>* pixels) {
  Prefetch& p = ThePrefetch();
  const std::lock_guard<std::mutex> lock(p.mutex);
  if (p.path.empty() || p.path != path) return false;
  p.job.Wait();
  const bool taken = p.loaded && MarkOf(path) == p.mark;
  if (taken) {
    *width = p.width;
    *height = p.height;
    pixels->swap(p.pixels);
  }
  p.Forget();
  return taken;
}

}  // namespace

void PrefetchImage(const std::string& path) {
  Prefetch& p = ThePrefetch();
  const std::lock_guard<std::mutex> lock(p.mutex);
  p.Forget();
  if (path.empty()) return;
  p.path = path;
  p.mark = MarkOf(path);
  p.job.Start([&p, path] { p.loaded = LoadPlainBitmap(path, &p.width, &p.height, &p.pixels); });
}

void DropPrefetchedImage() {
  Prefetch& p = ThePrefetch();
  const std::lock_guard<std::mutex> lock(p.mutex);
  p.Forget();
}

BitmapImage::BitmapImage(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
  try {
    m_pixels.assign(static_cast<size_t>(width) * height, 0xFF000000u);
  } catch (const std::bad_alloc&) {
    return;
  }
  m_width = width;
  m_height = height;
}

bool BitmapImage::Load(const std::string& path) {
  {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (TakePrefetched(path, &width, &height, &pixels) || LoadPlainBitmap(path, &width, &height, &pixels)) {
      BitmapImage loaded;
      loaded.m_width = width;
      loaded.m_height = height;
      loaded.m_pixels = std::move(pixels);
      *this = std::move(loaded);
      return true;
    }
  }
  QImageReader reader(QString::fromLocal8Bit(path.c_str()));
  reader.setAutoTransform(false);
  QSize size = reader.size();
  if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide)) return false;
  QImage image = reader.read();
  if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide) return false;
  image = image.convertToFormat(QImage::Format_RGB32);
  BitmapImage loaded(image.width(), image.height());
  if (loaded.IsNull()) return false;
  for (int y = 0; y < image.height(); ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    std::copy(src, src + image.width(), loaded.Row(y));
  }
  *this = std::move(loaded);
  return true;
}

bool BitmapImage::SavePng(const std::string& path) const {
  if (IsNull()) return false;
  QImage image(reinterpret_cast<const uchar*>(m_pixels.data()), m_width, m_height, m_width * 4,
               QImage::Format_RGB32);
  return image.save(QString::fromLocal8Bit(path.c_str()), "PNG");
}

bool BitmapImage::SwapStore(std::vector<uint32_t>& store) {
  if (m_pixels.empty() || store.size() != m_pixels.size()) return false;
  m_stamp.Clear();
  m_pixels.swap(store);
  return true;
}

void BitmapImage::Fill(uint32_t pixel) {
  Touch();
  std::fill(m_pixels.begin(), m_pixels.end(), pixel);
}

uint64_t BitmapImage::Stamp::Get() const {
  static std::atomic<uint64_t> next{1};
  if (m_value == 0) m_value = next.fetch_add(1, std::memory_order_relaxed);
  return m_value;
}

}  // namespace qor
