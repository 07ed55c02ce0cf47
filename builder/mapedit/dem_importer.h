#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CElevationMap;

namespace qor {

// The intermediate elevation data file (".xdm"): 1201 columns of 1201 int16
// posts three arc-seconds apart, west to east, each south to north, then the
// trailer (corner, minimum and maximum, and the two once more).
struct XdmLayout {
  static constexpr int kPosts = 1201;
  static constexpr size_t kGridBytes = size_t{2} * kPosts * kPosts;  // 2,884,802
  static constexpr size_t kFileSize = kGridBytes + 16;
};

}  // namespace qor

// Turns a one-degree DEM into the builder's elevation data file and fills
// new elevation maps from such a file. Lives for one command.
class CDemImporter {
 public:
  // Empty (Map > New > XDM...).
  CDemImporter();
  // Chooses a data file or a DEM (converting it); *result 1 when a data
  // file is ready, else 0.
  explicit CDemImporter(int* result);

  // 2 for a data file, 1 for a DEM, 0 for any other extension or Cancel.
  int ChooseSourceFile(std::string* path);
  bool ChooseDemFile(std::string* path);
  bool ChooseDataFile();
  // The DEM into the data file; false when cancelled or the DEM is damaged
  // (then with a message and no data file left).
  bool ConvertDem();
  bool ConvertDemToDataFile();
  // The whole data file into memory; false with a message when it does not
  // open or is not of the layout's size.
  bool ReadDataFile();
  bool AskMapProduction(CElevationMap* map);
  bool CreateElevationMap(CElevationMap* map);

  // The post of data column c, row r (both within the grid).
  int16_t DataAt(int c, int r) const { return m_posts[static_cast<size_t>(qor::XdmLayout::kPosts) * c + r]; }
  const std::vector<int16_t>& Posts() const { return m_posts; }

  std::string m_demName;
  std::string m_dataName;
  int32_t m_dataLongitude = 0;  // arc-seconds
  int32_t m_dataLatitude = 0;
  int16_t m_minimum = 0;
  int16_t m_maximum = 0;
  float m_alpha = 0.0f;  // mils
  int32_t m_latitude = 0;
  int32_t m_longitude = 0;
  float m_metresPerSecond = 25.0f;

 private:
  std::vector<int16_t> m_posts;  // its grid, column by column
};
