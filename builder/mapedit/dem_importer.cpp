/*
 * Turns a DEM into an intermediate elevation data file and resamples that file into a map's grid
 * of heights. A DEM goes through ConvertDem and is then read back by ReadDataFile, while a data
 * file goes straight to ReadDataFile, so both routes end with the same members filled. Those
 * members, the posts and the corner of the data, are what AskMapProduction and CreateElevationMap
 * work from, so ReadDataFile has to succeed first. File names pass between the steps in m_demName
 * and m_dataName, which must be set before ConvertDem runs.
 */
#include "builder/mapedit/dem_importer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "builder/mapedit/dem_reader.h"
#include "builder/mapedit/map_production_dialog.h"
#include "builder/mapedit/region_chooser_dialog.h"
#include "common/app_services.h"
#include "common/dialogs/progress_slice.h"
#include "common/geometry.h"
#include "model/battlefield/elevation_map.h"

using qor::AfxMessageBox;
using qor::App;
using qor::MsgButtons;
using qor::MsgIcon;
using qor::MsgResult;
using qor::XdmLayout;

namespace {

// Lets a FilePtr close its file on every return path. ConvertDem releases the pointer at its end
// because it needs the result of fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Gives the extension without its dot, "xdm" for "a/b.xdm", and an empty string when there is
// none. Case is kept, so the caller compares both spellings.
std::string ExtensionOf(const std::string& path) {
  const std::string ext = std::filesystem::path(path).extension().string();
  return ext.empty() ? ext : ext.substr(1);
}

// The whole file at once; false when it does not open or read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return false;
  bytes->resize(static_cast<size_t>(size));
  // An empty file counts as read. The test comes first so that fread is not handed the data
  // pointer of an empty vector, which may be null.
  return bytes->empty() || std::fread(bytes->data(), 1, bytes->size(), file.get()) == bytes->size();
}

// Writes the low byte first whatever the machine's own order: 252000 is 0x3D860 and goes out as 60
// D8 03 00. The shift works on the unsigned value, so negative numbers keep their two's complement
// bytes.
void PutInt32(std::vector<uint8_t>* out, int32_t v) {
  for (int k = 0; k < 4; ++k) out->push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
}
void PutInt16(std::vector<uint8_t>* out, int16_t v) {
  out->push_back(static_cast<uint8_t>(static_cast<uint16_t>(v)));
  out->push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
}

constexpr const char* kConverterQuestion =
    "Does this DEM carry one more header integer (written by some DEM converters)?";

}  // namespace

CDemImporter::CDemImporter() = default;

CDemImporter::CDemImporter(int* result) {
  *result = 0;
  // The result is already 0 here, so a cancel or a failure in any later step needs no handling of
  // its own.
  std::string path;
  const int kind = ChooseSourceFile(&path);
  if (kind == 2) {
    m_dataName = path;
    if (ReadDataFile()) *result = 1;
  } else if (kind == 1) {
    m_demName = path;
    // The steps run left to right and stop at the first false. The target is asked for before the
    // conversion, which writes to m_dataName, and the new file is then loaded from disk like a
    // chosen one.
    if (ChooseDataFile() && ConvertDem() && ReadDataFile()) *result = 1;
  }
}

int CDemImporter::ChooseSourceFile(std::string* path) {
  qor::FileDialogRequest request;
  request.open = true;
  request.defaultExt = "xdm";
  request.initialName = "*.xdm";
  request.filter = "Data Files (*.xdm)|*.xdm|DEM Files (*.dem)|*.dem|All Files (*.*)|*.*||";
  if (!App().FileDialog(request, *path)) return 0;
  // The extension of the chosen name decides the kind, not the filter picked in the dialog, so a
  // DEM chosen under "All Files" is still converted.
  const std::string ext = ExtensionOf(*path);
  if (ext == "xdm" || ext == "XDM") return 2;
  if (ext == "dem" || ext == "DEM") return 1;
  return 0;
}

bool CDemImporter::ChooseDemFile(std::string* path) {
  qor::FileDialogRequest request;
  request.open = true;
  request.defaultExt = "dem";
  request.initialName = "*.dem";
  return App().FileDialog(request, *path);
}

bool CDemImporter::ChooseDataFile() {
  qor::FileDialogRequest request;
  // Not an open request, since this names the file to be written. m_dataName changes only when the
  // dialog is confirmed.
  request.open = false;
  request.defaultExt = "xdm";
  request.initialName = "*.xdm";
  std::string path;
  if (!App().FileDialog(request, path)) return false;
  m_dataName = path;
  return true;
}

// Only makes the data file. m_posts stays as it was until ReadDataFile is called.
bool CDemImporter::ConvertDemToDataFile() {
  std::string path;
  if (!ChooseDemFile(&path)) return false;
  m_demName = path;
  return ChooseDataFile() && ConvertDem();
}

bool CDemImporter::ConvertDem() {
  // The DEM is read whole and its header parsed before the data file is
  // made, so a DEM that does not open or parse leaves no file behind.
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(m_demName, &bytes)) {
    AfxMessageBox("The DEM file " + m_demName + " could not be opened.", "Error", MsgButtons::Ok,
                  MsgIcon::Error);
    return false;
  }
  // The answer decides whether ReadHeader takes one more integer. Left unread, that integer would
  // become the first number of the first profile and shift everything after it by one place.
  const bool extra = App().MessageBox(kConverterQuestion, "Question", MsgButtons::YesNo, MsgIcon::Question) ==
                     MsgResult::Yes;
  // The reader only views the text, so bytes must stay alive and unchanged as long as the reader
  // is used.
  qor::DemReader reader(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  qor::DemReader::Header header;
  // Captures by reference, so the message shows the reader's error at the time of the call. It
  // returns false so that callers can return its result directly.
  auto refuse = [&] {
    AfxMessageBox("The DEM file " + m_demName + " cannot be converted: " + reader.Error() + ".", "Error",
                  MsgButtons::Ok, MsgIcon::Error);
    return false;
  };
  if (!reader.ReadHeader(&header, extra)) return refuse();
  const qor::DemReader::Band band = qor::DemReader::BandOf(header.latitude);

  FilePtr out(std::fopen(m_dataName.c_str(), "wb"));
  if (!out) {
    AfxMessageBox("The data file " + m_dataName + " could not be created.", "Error", MsgButtons::Ok,
                  MsgIcon::Error);
    return false;
  }
  // The file is closed before it is removed, because Windows does not delete a file that is still
  // open through fopen. The error code keeps a failed removal from throwing.
  auto dropFile = [&] {
    out.reset();
    std::error_code ec;
    std::filesystem::remove(m_dataName, ec);
  };
  std::vector<int16_t> profile(qor::DemReader::kPostsPerProfile);
  std::vector<uint8_t> column;
  column.reserve(2 * profile.size());
  bool written = true;
  qor::ProgressSlice progress("Creating data file from DEM...");
  for (int k = 0; k < band.profiles; ++k) {
    if (!reader.ReadProfile(profile.data())) {
      dropFile();
      return refuse();
    }
    column.clear();
    for (int16_t e : profile) PutInt16(&column, e);
    // The last profile is written once and the others band.repeats times, which gives 1201 columns
    // in every band: 601 profiles with 2 repeats make 600 * 2 + 1, and 201 with 6 make 200 * 6 +
    // 1.
    const int times = k == band.profiles - 1 ? 1 : band.repeats;
    // Once a write fails, written stays false and later writes are skipped. The failure is
    // reported after the file is closed.
    for (int t = 0; t < times; ++t)
      written = written && std::fwrite(column.data(), 1, column.size(), out.get()) == column.size();
    // Cancelled: the data file stays as far as it was written.
    if (!progress.Step(k / 12)) return false;
  }
  // The trailer takes 4 + 4 + 2 * (2 + 2) = 16 bytes, the amount kFileSize adds to the grid. A
  // change here must be matched in XdmLayout and in ReadDataFile.
  std::vector<uint8_t> trailer;
  PutInt32(&trailer, header.longitude);
  PutInt32(&trailer, header.latitude);
  for (int twice = 0; twice < 2; ++twice) {
    PutInt16(&trailer, header.minimum);
    PutInt16(&trailer, header.maximum);
  }
  written = written && std::fwrite(trailer.data(), 1, trailer.size(), out.get()) == trailer.size();
  // fclose flushes the last buffered bytes, so its result counts as part of the writing. It stands
  // first in the expression so that the file is closed even when written is already false, and
  // release() keeps FilePtr from closing it again.
  written = std::fclose(out.release()) == 0 && written;
  if (!written) {
    std::error_code ec;
    std::filesystem::remove(m_dataName, ec);
    AfxMessageBox("The data file " + m_dataName + " could not be written.", "Error", MsgButtons::Ok,
                  MsgIcon::Error);
    return false;
  }
  return true;
}

bool CDemImporter::ReadDataFile() {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(m_dataName, &bytes)) {
    AfxMessageBox("The data file " + m_dataName + " could not be opened.", "Error", MsgButtons::Ok,
                  MsgIcon::Error);
    return false;
  }
  // The exact size, 2,884,802 + 16 bytes, keeps all the fixed offsets below inside the buffer.
  // m_posts is not touched before this test, so a refused file leaves the earlier grid in place.
  if (bytes.size() != XdmLayout::kFileSize) {
    AfxMessageBox("The data file " + m_dataName + " is not an elevation data file: it holds " +
                      std::to_string(bytes.size()) + " bytes, not " + std::to_string(XdmLayout::kFileSize) +
                      ".",
                  "Error", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  m_posts.resize(static_cast<size_t>(XdmLayout::kPosts) * XdmLayout::kPosts);
  const uint8_t* p = bytes.data();
  for (int16_t& e : m_posts) {
    // Low byte first, as PutInt16 writes it: FE FF becomes 0xFFFE and so -2.
    e = static_cast<int16_t>(p[0] | (p[1] << 8));
    p += 2;
  }
  // The top byte is made unsigned before its shift, because a value of 128 or more moved up by 24
  // bits does not fit a signed int.
  auto i32 = [&](size_t at) {
    return static_cast<int32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                (static_cast<uint32_t>(bytes[at + 3]) << 24));
  };
  auto i16 = [&](size_t at) { return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8)); };
  m_dataLongitude = i32(XdmLayout::kGridBytes);
  m_dataLatitude = i32(XdmLayout::kGridBytes + 4);
  // Only the first copy of the minimum and maximum is used; the second one, at offset 12 of the
  // trailer, is not read.
  m_minimum = i16(XdmLayout::kGridBytes + 8);
  m_maximum = i16(XdmLayout::kGridBytes + 10);
  return true;
}

// Returns false only when the first dialog is not confirmed, and the map is then unchanged. After
// that the map's squares, origin, size and appearance are set, whatever happens in the region
// chooser.
bool CDemImporter::AskMapProduction(CElevationMap* map) {
  CMapProductionDialog dialog;
  dialog.Preset(m_dataLongitude, m_dataLatitude);
  if (!App().RunDialog(dialog)) return false;
  m_alpha = dialog.m_alpha;
  m_latitude = dialog.m_latitude;
  m_longitude = dialog.m_longitude;
  m_metresPerSecond = dialog.m_metresPerSecond;
  map->m_northSquare = dialog.m_upperLeft;
  map->m_northEastSquare = dialog.m_upperRight;
  map->m_originSquare = dialog.m_lowerLeft;
  map->m_eastSquare = dialog.m_lowerRight;
  map->m_originEasting = dialog.m_originEast;
  map->m_originNorthing = dialog.m_originNorth;
  map->m_width = dialog.m_width;
  map->m_height = dialog.m_height;
  map->m_appearance = dialog.Appearance();

  CRegionChooserDialog chooser;
  // The chooser gets a pointer into m_posts, so the vector must not be resized while the chooser
  // is in use.
  chooser.m_data = m_posts.empty() ? nullptr : m_posts.data();
  chooser.m_dataLongitude = m_dataLongitude;
  chooser.m_dataLatitude = m_dataLatitude;
  chooser.m_minimum = m_minimum;
  chooser.m_maximum = m_maximum;
  chooser.m_alpha = m_alpha;
  chooser.m_metresPerSecond = m_metresPerSecond;
  chooser.m_width = map->m_width;
  chooser.m_height = map->m_height;
  chooser.m_latitude = m_latitude;
  chooser.m_longitude = m_longitude;
  // Closed without OK (or its overview cancelled): the corner typed in
  // stays.
  if (chooser.DrawOverview() && App().RunDialog(chooser)) {
    m_latitude = chooser.m_latitude;
    m_longitude = chooser.m_longitude;
  }
  return true;
}

bool CDemImporter::CreateElevationMap(CElevationMap* map) {
  // The empty test stands first so that no dialog appears when there is no data to sample.
  if (m_posts.empty() || !AskMapProduction(map)) return false;
  // Width and height count units of 10 metres and posts lie 100 metres apart, hence the division.
  // A remainder is dropped: a width of 1005 gives 100 columns, and CreateGrid is given 1000.
  const int columns = map->m_width / 10;
  const int rows = map->m_height / 10;
  // Mils to radians: 1600 mils become about 1.5708, a quarter turn.
  double a = m_alpha * 0.00098174706;
  // A zero angle becomes a very small one, which moves a post 1000 steps away by about 10 metres.
  if (a == 0.0) a = 0.0001;
  // The origin moves to the next multiple of 10 above it, a full 10 when it
  // is on one already; the map's corner moves with it.
  const int cE = 10 - map->m_originEasting % 10;
  const int cN = 10 - map->m_originNorthing % 10;
  // An easting of 1234 has cE = 6 and an easting of 1230 has cE = 10; both end at 1240.
  map->m_originEasting += cE;
  map->m_originNorthing += cN;
  const double s = m_metresPerSecond;
  // Metres from the data's corner to the map's moved origin. With 60 arc-seconds of longitude
  // between them, s = 25 and cE = 6, x0 is 1500 + 60 = 1560, which is 1560 / 75 = 20.8 data
  // columns.
  const double x0 = (static_cast<double>(m_longitude) - m_dataLongitude) * s + 10.0 * cE;
  const double y0 = (static_cast<double>(m_latitude) - m_dataLatitude) * 31.0 + 10.0 * cN;
  const double columnMetres = 3.0 * s;
  constexpr double kRowsPerMetre = 0.010808473;
  static constexpr int kLast = XdmLayout::kPosts - 1;

  // A data index and its fraction, kept to the grid: posts west or south of
  // the data and on its last column or row take the edge values.
  auto place = [](double u, int* f, int* f1, double* fraction) {
    // Written as a negated test so that a NaN also lands on index 0. Otherwise 20.8 gives index
    // 20, neighbour 21 and fraction 0.8, while 1300 gives 1200 for both indices and fraction 0.
    if (!(u > 0.0)) {
      *f = 0;
      *fraction = 0.0;
    } else if (u >= kLast) {
      *f = kLast;
      *fraction = 0.0;
    } else {
      *f = static_cast<int>(u);
      *fraction = u - *f;
    }
    *f1 = std::min(*f + 1, kLast);
  };
  {
    int f = 0, f1 = 0, g = 0, g1 = 0;
    double fu = 0.0, fv = 0.0;
    place(x0 / columnMetres, &f, &f1, &fu);
    place(y0 * kRowsPerMetre, &g, &g1, &fv);
    // Both extremes start from the data post at or below the origin's position. That post counts
    // in the final range even where interpolation gives the map another height.
    map->m_minElevation = map->m_maxElevation = DataAt(f, g);
  }
  map->CreateGrid(columns * 10, rows * 10);
  std::vector<int16_t> posts(static_cast<size_t>(columns) * rows);
  const double ca = std::cos(a);
  const double sa = std::sin(a);
  qor::ProgressSlice progress("Creating CElevationMap object from data file...");
  int lowest = map->m_minElevation;
  int highest = map->m_maxElevation;
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      // Turns the grid about its origin. At a quarter turn, ten steps in j lead about 1000 metres
      // east and ten steps in i about 1000 metres south.
      const double X = x0 + 100.0 * (i * ca + j * sa);
      const double Y = y0 + 100.0 * (j * ca - i * sa);
      int F = 0, F1 = 0, G = 0, G1 = 0;
      double fu = 0.0, fv = 0.0;
      place(X / columnMetres, &F, &F1, &fu);
      place(Y * kRowsPerMetre, &G, &G1, &fv);
      const int zA = DataAt(F, G);
      const int zB = DataAt(F, G1);
      const int zC = DataAt(F1, G);
      const int zD = DataAt(F1, G1);
      // Interpolates between the two columns on each row, then between the rows, rounding at each
      // step. With zA = 100, zC = 110, zB = 120, zD = 140, fu = 0.8 and fv = 0.5, e0 is 108, e1 is
      // 136 and the post is 122.
      const auto e0 = static_cast<int16_t>(zA + qor::Round(fu * (zC - zA)));
      const auto e1 = static_cast<int16_t>(zB + qor::Round(fu * (zD - zB)));
      const auto post = static_cast<int16_t>(e0 + qor::Round((e1 - e0) * fv));
      // Stored column by column with j running fastest, the same order as the data grid in DataAt.
      posts[static_cast<size_t>(i) * rows + j] = post;
      lowest = std::min<int>(lowest, post);
      highest = std::max<int>(highest, post);
    }
    // A cancel returns with the map's settings and grid already changed but its posts not set, so
    // false can mean a partly filled map.
    if (!progress.Step(100 * i / columns)) return false;
  }
  map->SetPosts(std::move(posts));
  map->m_minElevation = lowest;
  map->m_maxElevation = highest;
  map->ComputeGridLineOffsets();
  return true;
}
