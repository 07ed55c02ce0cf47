/*
 * Paints simple pictures in memory and saves them as BMP files in the data folder. Both public
 * functions work the same way: they test whether the file exists, draw it if not, and add its path
 * to the result once the save has succeeded. A picture that could not be written is therefore just
 * absent from the returned list.
 */
#include "gui/interface_bitmaps.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <system_error>

namespace qor {

namespace {

constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;

// The initials of a command's words ("Zoom In" -> "ZI"), at most three.
QString Initials(const QString& text) {
  QString plain = text;
  plain.remove('&');
  // Cuts the shortcut text after the tab and the dots of a dialog command, so "&Zoom
  // In...\tCtrl+I" is left as "Zoom In" and gives "ZI".
  plain = plain.section('\t', 0, 0).remove("...");
  QString out;
  for (const QString& word : plain.split(' ', Qt::SkipEmptyParts)) {
    if (out.size() < 3) out += word.front().toUpper();
  }
  return out;
}

bool WriteStrip(const std::filesystem::path& file, const std::vector<QString>& commands) {
  // Five commands give a strip of 80 x 15 pixels. No commands give a null image, whose save
  // returns false.
  QImage strip(kImageWidth * static_cast<int>(commands.size()), kImageHeight, QImage::Format_RGB32);
  strip.fill(QColor(192, 192, 192));
  QPainter p(&strip);
  QFont font = p.font();
  font.setPixelSize(7);
  font.setBold(true);
  p.setFont(font);
  for (size_t i = 0; i < commands.size(); ++i) {
    const QRect r(static_cast<int>(i) * kImageWidth, 0, kImageWidth, kImageHeight);
    p.setPen(QColor(128, 128, 128));
    // A one-pixel pen draws the right and bottom edges just outside the rectangle, so it is shrunk
    // by one to stay within its own button.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QColor(0, 0, 96));
    p.drawText(r, Qt::AlignCenter, Initials(commands[i]));
  }
  // The painter has to let go of the image before it is saved.
  p.end();
  return strip.save(QString::fromStdString(file.string()), "BMP");
}

bool WriteIlluminationIcons(const std::filesystem::path& file) {
  constexpr int kSize = 16;
  // Day, twilight, then night from the darkest to the brightest.
  const QColor sky[7] = {QColor(135, 190, 235), QColor(230, 150, 90), QColor(0, 0, 0),    QColor(15, 15, 40),
                         QColor(30, 30, 70),    QColor(50, 50, 100),  QColor(80, 80, 130)};
  QImage icons(kSize * 7, kSize, QImage::Format_RGB32);
  QPainter p(&icons);
  for (int i = 0; i < 7; ++i) {
    const QRect r(i * kSize, 0, kSize, kSize);
    p.fillRect(r, sky[i]);
    p.setPen(Qt::NoPen);
    // The night disc grows brighter with the index: darker(190) at 3, darker(130) at 5, and
    // darker(100), which changes nothing, at 6. Icon 2 has no disc at all.
    p.setBrush(i < 2 ? QColor(255, 220, 60) : QColor(230, 230, 230).darker(100 + (6 - i) * 30));
    if (i != 2) p.drawEllipse(r.adjusted(4, 4, -4, -4));
  }
  p.end();
  return icons.save(QString::fromStdString(file.string()), "BMP");
}

}  // namespace

std::vector<std::filesystem::path> WriteInterfaceBitmaps(const std::filesystem::path& dataFolder,
                                                         const std::vector<ToolbarStrip>& strips) {
  std::vector<std::filesystem::path> written;
  std::error_code ec;
  // With the error code, exists() returns false instead of throwing, so a path that cannot be
  // examined counts as missing.
  auto missing = [&](const char* name) { return !std::filesystem::exists(dataFolder / name, ec); };
  for (const ToolbarStrip& strip : strips) {
    if (missing(strip.file) && WriteStrip(dataFolder / strip.file, strip.commands))
      written.push_back(dataFolder / strip.file);
  }
  const char* icons = "admin_mod_illumination_icons.bmp";
  if (missing(icons) && WriteIlluminationIcons(dataFolder / icons)) written.push_back(dataFolder / icons);
  return written;
}

std::vector<std::filesystem::path> WriteTitlePictures(const std::filesystem::path& dataFolder,
                                                      const std::vector<TitlePicture>& titles) {
  std::vector<std::filesystem::path> written;
  std::error_code ec;
  for (const TitlePicture& title : titles) {
    const std::filesystem::path file = dataFolder / title.file;
    if (std::filesystem::exists(file, ec)) continue;
    QImage picture(400, 64, QImage::Format_RGB32);
    picture.fill(QColor(40, 52, 36));
    QPainter p(&picture);
    QFont font = p.font();
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(214, 198, 120));
    p.drawText(picture.rect(), Qt::AlignCenter, title.text);
    p.end();
    if (picture.save(QString::fromStdString(file.string()), "BMP")) written.push_back(file);
  }
  return written;
}

}  // namespace qor
