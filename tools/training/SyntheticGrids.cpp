/*
 * Draws random puzzle grids with known digits and degrades them as a photo would. loadDigitFonts
 * collects the usable faces, and makeSyntheticGrid picks one of them, paints a page with Qt, then
 * hands the pixels to OpenCV for distortion, light, noise, compression and the final
 * rectification. All randomness comes from one generator seeded by the stream seed and the grid
 * number, so a grid does not depend on which others were made or in what order. Adding, removing
 * or moving a random draw changes the rest of each grid affected.
 */
#include "tools/training/SyntheticGrids.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "tools/training/TrainingRandom.h"

namespace training {

namespace {

constexpr int kCell = 55;
constexpr int kGrid = 9 * kCell;
// Together with the 495-pixel grid this makes a 575-pixel canvas.
constexpr int kMargin = 40;  // page around the grid, so that warped borders show paper and text
constexpr int kCanvas = kGrid + 2 * kMargin;
// Sets the units of the glyph outlines and cancels out later, when each outline is scaled by its
// own height.
constexpr double kReferencePixelSize = 100.0;

const char* const kFontFolders[] = {
    "/usr/share/fonts/truetype/croscore",
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/truetype/freefont",
    "/usr/share/fonts/truetype/lato",
    "/usr/share/fonts/truetype/liberation2",
    "/usr/share/fonts/truetype/open-sans",
    "/usr/share/fonts/truetype/roboto/unhinted",
    "/usr/share/fonts/truetype/noto",
    "/usr/share/fonts/opentype/linux-libertine",
    "/usr/share/fonts/opentype/urw-base35",
    "/usr/share/texmf/fonts/opentype/public/tex-gyre",
};

// Judges a face by its file name alone, case-sensitively, and rejects it when an excluded part
// occurs anywhere in the name. Noto files face a second test that keeps the general text families:
// NotoSans-Regular.ttf passes, NotoSansHebrew-Regular.ttf does not.
bool isUsableFace(const std::string& file) {
  static const QRegularExpression excluded(
      "Italic|Oblique|Ita|italic|Hairline|Thin|ExtraLight|Symbol|Math|D050000L|Z003|chorus|"
      "_I\\.|_RI\\.|_RBI\\.|_RZI\\.|_K\\.");
  const QString name = QString::fromStdString(file);
  if (excluded.match(name).hasMatch()) return false;
  if (file.rfind("Noto", 0) == 0) {
    static const QRegularExpression notoText("^Noto(Sans|Serif)(Display|Mono)?-");
    return notoText.match(name).hasMatch();
  }
  return true;
}

QImage::Format greyFormat() { return QImage::Format_Grayscale8; }

// The view merely borrows the QImage's memory, so the clone is what lets the result outlive the
// image. The row stride must be passed because Qt pads rows to four bytes: 575 pixels take 576.
cv::Mat toMat(const QImage& image) {
  cv::Mat view(image.height(), image.width(), CV_8UC1, const_cast<uchar*>(image.bits()),
               static_cast<size_t>(image.bytesPerLine()));
  return view.clone();
}

}  // namespace

std::optional<DigitFont> loadDigitFont(const std::string& path) {
  QRawFont font(QString::fromStdString(path), kReferencePixelSize);
  if (!font.isValid()) return std::nullopt;
  for (char c = '1'; c <= '9'; ++c) {
    if (!font.supportsCharacter(QChar(c))) return std::nullopt;
  }
  return DigitFont{path, font.familyName().toStdString(), font};
}

std::vector<DigitFont> loadDigitFonts() {
  namespace fs = std::filesystem;
  std::vector<std::string> paths;
  for (const char* folder : kFontFolders) {
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string ext = entry.path().extension().string();
      if ((ext == ".ttf" || ext == ".otf") && isUsableFace(entry.path().filename().string())) {
        paths.push_back(entry.path().string());
      }
    }
  }
  // Directory iteration has no defined order, and makeSyntheticGrid picks a face by index, so
  // without the sort the same seed could give other grids.
  std::sort(paths.begin(), paths.end());
  std::vector<DigitFont> fonts;
  for (const std::string& path : paths) {
    if (auto font = loadDigitFont(path)) fonts.push_back(std::move(*font));
  }
  return fonts;
}

SyntheticGrid makeSyntheticGrid(const std::vector<const DigitFont*>& fonts, std::uint64_t seed,
                                std::uint64_t index) {
  // The list of fonts must not be empty, because a face is picked from it right away.
  TrainingRandom random(derivedSeed(seed, 1, index));
  SyntheticGrid grid;
  const DigitFont& face = *fonts[random.below(static_cast<int>(fonts.size()))];

  QImage canvas(kCanvas, kCanvas, greyFormat());
  canvas.fill(255);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  const int inkLevel = static_cast<int>(random.uniform(0.0, 70.0));
  const QColor ink(inkLevel, inkLevel, inkLevel);

  // Page text and lines outside the grid.
  if (random.chance(0.5)) {
    painter.setPen(QPen(ink, random.uniform(1.0, 4.0)));
    const double y = random.uniform(5.0, kMargin - 5.0);
    painter.drawLine(QPointF(0, y), QPointF(kCanvas, y));
  }

  // Shaded cells.
  if (random.chance(0.25)) {
    // Lighter than the darkest possible paper print: ink stays below 70, so digits remain readable
    // on the shade.
    const int shade = static_cast<int>(random.uniform(150.0, 235.0));
    const int shadedCells = 1 + random.below(12);
    for (int s = 0; s < shadedCells; ++s) {
      const int cell = random.below(81);
      painter.fillRect(
          QRectF(kMargin + (cell % 9) * kCell, kMargin + (cell / 9) * kCell, kCell, kCell),
          QColor(shade, shade, shade));
    }
  }

  // Digits.
  const double fillRate = random.uniform(0.2, 0.55);
  const double heightFraction = random.uniform(0.38, 0.78);
  const double stretch = random.uniform(0.85, 1.2);  // width against height
  const double embolden = random.chance(0.4) ? random.uniform(0.3, 2.5) : 0.0;
  // Shared by the whole grid, as when a printer sets all digits slightly off centre; each digit
  // adds its own smaller or larger deviation below.
  const double gridOffsetX = random.normal(0.0, 1.0);
  const double gridOffsetY = random.normal(0.0, 1.0);
  for (int cell = 0; cell < 81; ++cell) {
    // A skipped cell keeps the label 0.
    if (!random.chance(fillRate)) continue;
    const int digit = 1 + random.below(9);
    grid.digits[cell] = digit;
    const quint32 glyph = face.font.glyphIndexesForString(QString(QChar('0' + digit))).value(0);
    QPainterPath outline = face.font.pathForGlyph(glyph);
    const QRectF bounds = outline.boundingRect();
    if (bounds.height() <= 0) continue;
    const double size = kCell * heightFraction * random.uniform(0.95, 1.05);
    // Sizing by the outline's real height makes fonts comparable: an outline 70 units tall with a
    // wanted size of 35 pixels gets the scale 0.5.
    const double scale = size / bounds.height();
    const double centreX =
        kMargin + (cell % 9 + 0.5) * kCell + gridOffsetX + random.normal(0.0, 1.5);
    const double centreY =
        kMargin + (cell / 9 + 0.5) * kCell + gridOffsetY + random.normal(0.0, 1.5);
    // QTransform applies the last call first: the glyph's centre moves to the origin, then it is
    // stretched, rotated and finally carried to its cell. In another order the rotation would
    // swing it out of the cell.
    QTransform transform;
    transform.translate(centreX, centreY);
    transform.rotate(random.normal(0.0, 1.5));
    transform.scale(scale * stretch, scale);
    transform.translate(-bounds.center().x(), -bounds.center().y());
    const QPainterPath placed = transform.map(outline);
    painter.fillPath(placed, ink);
    // The pen straddles the outline, so each edge grows outwards by half its width.
    if (embolden > 0.0) painter.strokePath(placed, QPen(ink, embolden));
  }

  // Grid lines: thin cell lines, thicker box lines.
  const double thin = random.uniform(0.8, 3.0);
  // In about 15% of grids the box lines are no thicker than the cell lines; otherwise they are at
  // least 0.5 pixels wider.
  const double thick = random.chance(0.15) ? thin : random.uniform(thin + 0.5, 7.0);
  for (int k = 0; k <= 9; ++k) {
    painter.setPen(QPen(ink, k % 3 == 0 ? thick : thin, Qt::SolidLine, Qt::SquareCap));
    const double at = kMargin + k * kCell;
    painter.drawLine(QPointF(at, kMargin), QPointF(at, kMargin + kGrid));
    painter.drawLine(QPointF(kMargin, at), QPointF(kMargin + kGrid, at));
  }
  // Painting has to be finished before the canvas pixels are read.
  painter.end();
  cv::Mat page = toMat(canvas);

  // The photo's view of the grid: low resolution, the grid finder's corner errors.
  const int workSide = static_cast<int>(kGrid * random.uniform(0.42, 0.95));
  const double cornerError = random.uniform(0.0, 5.0);
  const double shiftX = random.normal(0.0, 1.5);
  const double shiftY = random.normal(0.0, 1.5);
  cv::Point2f source[4] = {{float(kMargin), float(kMargin)},
                           {float(kMargin + kGrid), float(kMargin)},
                           {float(kMargin + kGrid), float(kMargin + kGrid)},
                           {float(kMargin), float(kMargin + kGrid)}};
  // All corners share one shift and each adds its own error, which gives both a displaced and a
  // skewed grid.
  for (cv::Point2f& corner : source) {
    corner.x += static_cast<float>(shiftX + random.normal(0.0, cornerError));
    corner.y += static_cast<float>(shiftY + random.normal(0.0, cornerError));
  }
  // Shrinking by area averaging comes before the warp, since linear sampling at this reduction
  // could skip parts of thin lines. The corners follow: with workSide 330 the scale is 2/3 and a
  // corner at 40 moves to 26.67.
  const double scale = static_cast<double>(workSide) / kGrid;
  cv::Mat small;
  cv::resize(page, small, cv::Size(), scale, scale, cv::INTER_AREA);
  for (cv::Point2f& corner : source) corner *= static_cast<float>(scale);
  const float side = static_cast<float>(workSide);
  const cv::Point2f target[4] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
  cv::Mat view;
  cv::warpPerspective(small, view, cv::getPerspectiveTransform(source, target),
                      cv::Size(workSide, workSide), cv::INTER_LINEAR, cv::BORDER_REPLICATE);

  // Focus, lighting, sensor noise, compression.
  cv::Mat light(workSide, workSide, CV_32F);
  const double gradientX = random.uniform(-0.45, 0.45);
  const double gradientY = random.uniform(-0.45, 0.45);
  const double shadowStrength = random.chance(0.3) ? random.uniform(0.1, 0.5) : 0.0;
  const double shadowX = random.uniform(0.0, 1.0);
  const double shadowY = random.uniform(0.0, 1.0);
  const double shadowRadius = random.uniform(0.15, 0.6);
  const double brightness = random.uniform(0.55, 1.0);
  // A fold or the shadow of a finger: a dark band across the page.
  const double foldStrength = random.chance(0.3) ? random.uniform(0.15, 0.6) : 0.0;
  const bool foldAcross = random.chance(0.5);
  const double foldAt = random.uniform(0.05, 0.95);
  const double foldWidth = random.uniform(0.015, 0.12);
  for (int y = 0; y < workSide; ++y) {
    float* row = light.ptr<float>(y);
    for (int x = 0; x < workSide; ++x) {
      const double u = static_cast<double>(x) / workSide;
      const double v = static_cast<double>(y) / workSide;
      // The sign chooses the darker side: with gradientX at 0.4 the factor falls from 1.0 on the
      // left to about 0.6 on the right, with -0.4 the other way round.
      double factor = 1.0 - std::abs(gradientX) * (gradientX > 0 ? u : 1.0 - u) -
                      std::abs(gradientY) * (gradientY > 0 ? v : 1.0 - v);
      const double d2 = ((u - shadowX) * (u - shadowX) + (v - shadowY) * (v - shadowY)) /
                        (shadowRadius * shadowRadius);
      factor -= shadowStrength * std::exp(-d2);
      const double foldDistance = ((foldAcross ? v : u) - foldAt) / foldWidth;
      factor -= foldStrength * std::exp(-foldDistance * foldDistance);
      // Gradients, shadow and fold can add up to more than 1, so the floor keeps the light
      // positive.
      row[x] = static_cast<float>(brightness * std::max(0.15, factor));
    }
  }
  cv::Mat photo;
  view.convertTo(photo, CV_32F);
  if (random.chance(0.5)) {
    const double sigma = random.uniform(0.3, 1.2);
    cv::GaussianBlur(photo, photo, cv::Size(0, 0), sigma);
  }
  // Light comes after the blur and noise after the light, so dark areas lose contrast but get
  // noise of the same strength. The values stay floating point until the conversion to 8 bits
  // rounds and clamps them.
  photo = photo.mul(light);
  const double noise = random.uniform(0.0, 9.0);
  for (int y = 0; y < workSide; ++y) {
    float* row = photo.ptr<float>(y);
    for (int x = 0; x < workSide; ++x) row[x] += static_cast<float>(random.normal(0.0, noise));
  }
  cv::Mat photo8;
  photo.convertTo(photo8, CV_8U);
  if (random.chance(0.6)) {
    std::vector<unsigned char> jpeg;
    // The quality runs from 20 to 95.
    cv::imencode(".jpg", photo8, jpeg, {cv::IMWRITE_JPEG_QUALITY, 20 + random.below(76)});
    photo8 = cv::imdecode(jpeg, cv::IMREAD_GRAYSCALE);
  }

  // The grid finder's smoothing, warp up to 495 and contrast stretch.
  cv::GaussianBlur(photo8, photo8, cv::Size(3, 3), 0.0, 0.0, cv::BORDER_REPLICATE);
  cv::resize(photo8, grid.rectified, cv::Size(kGrid, kGrid), 0.0, 0.0, cv::INTER_LINEAR);
  cv::normalize(grid.rectified, grid.rectified, 0, 255, cv::NORM_MINMAX);
  return grid;
}

}  // namespace training
