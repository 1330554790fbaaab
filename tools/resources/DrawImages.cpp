// Draws the app's images as PNG files into the folder given as the first argument.
// With "--contact-sheet FILE" it also writes all of them, enlarged, onto one sheet.

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <cstdio>

#include "tools/resources/ImageCatalogue.h"

namespace {

// Draws one catalogue entry at its own size on a transparent ground. The drawing function gets a
// painter with smoothing already switched on.
QImage render(const resources::NamedImage& image) {
  // QPainter blends best in premultiplied form; the conversion at the end gives the straight alpha
  // that PNG stores.
  QImage result(image.size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so it must be cleared before anything is blended onto it.
  result.fill(Qt::transparent);
  QPainter painter(&result);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  image.draw(painter, image.size);
  // The painter has to let go of the image before it is converted.
  painter.end();
  return result.convertToFormat(QImage::Format_ARGB32);
}

// Every image at three times its size on a checked ground, each under its name.
QImage contactSheet(const std::vector<resources::NamedImage>& images,
                    const std::vector<QImage>& rendered) {
  const int scale = 3;
  const int margin = 16;
  const int labelHeight = 18;
  const int sheetWidth = 1400;
  int x = margin;
  int y = margin;
  int rowHeight = 0;
  struct Placement {
    int x;
    int y;
  };
  // Works in two passes: the places come first, because the sheet's height is known only once the
  // last row has been filled.
  std::vector<Placement> placements;
  for (const QImage& image : rendered) {
    // At least 230 wide, to leave room for the label under a small image.
    const int width = std::max(image.width() * scale, 230);
    // With slots of 230 the lefts are 16, 262, 508, 754 and 1000. A sixth at 1246 would need 1246
    // + 230 + 16 = 1492, more than 1400, so it starts a new row below the tallest image of this
    // one.
    if (x + width + margin > sheetWidth) {
      x = margin;
      y += rowHeight + labelHeight + margin;
      rowHeight = 0;
    }
    placements.push_back({x, y});
    x += width + margin;
    rowHeight = std::max(rowHeight, image.height() * scale);
  }
  QImage sheet(sheetWidth, y + rowHeight + labelHeight + margin, QImage::Format_ARGB32);
  sheet.fill(QColor(0x88, 0x88, 0x88));
  QPainter painter(&sheet);
  // images, rendered and placements are matched by index, so the two lists passed in must have the
  // same order and length.
  for (size_t i = 0; i < rendered.size(); ++i) {
    const QImage& image = rendered[i];
    const QRect target(placements[i].x, placements[i].y, image.width() * scale,
                       image.height() * scale);
    for (int checkY = target.top(); checkY < target.bottom(); checkY += 12) {
      for (int checkX = target.left(); checkX < target.right(); checkX += 12) {
        // Squares are counted from the image's own corner, so the pattern starts dark at the top
        // left of each image wherever it lies on the sheet.
        const bool dark = ((checkX - target.left()) / 12 + (checkY - target.top()) / 12) % 2 == 0;
        // The intersection trims the squares at the right and bottom, which would otherwise stick
        // out past the image.
        painter.fillRect(QRect(checkX, checkY, 12, 12).intersected(target),
                         dark ? QColor(0xb0, 0xb0, 0xb0) : QColor(0xe0, 0xe0, 0xe0));
      }
    }
    painter.drawImage(target, image);
    painter.setPen(Qt::black);
    painter.setFont(QFont("DejaVu Sans", 9));
    // The point is the text's baseline, 14 below the image and so within the 18 kept for the
    // label.
    painter.drawText(
        QPointF(target.left(), target.bottom() + 14),
        QString("%1 %2x%3").arg(images[i].fileName).arg(image.width()).arg(image.height()));
  }
  painter.end();
  return sheet;
}

// Draws an image stretched around its cap column and row into the target.
void drawStretched(QPainter& painter, const QImage& image, const QRect& target, int leftCap,
                   int topCap) {
  // One column is left between the caps to be stretched. A cap of 0 means no caps in that
  // direction: the strips on either side become empty and the middle covers the full length.
  const int rightCap = leftCap > 0 ? image.width() - leftCap - 1 : 0;
  const int bottomCap = topCap > 0 ? image.height() - topCap - 1 : 0;
  const int sourceColumns[] = {0, leftCap, image.width() - rightCap, image.width()};
  const int sourceRows[] = {0, topCap, image.height() - bottomCap, image.height()};
  // For a 41-pixel image with a cap of 20 drawn 280 wide, the source cuts are 0, 20, 21, 41 and
  // the target cuts 0, 20, 260, 280: the ends keep their size and one column fills 240.
  const int targetColumns[] = {0, leftCap, target.width() - rightCap, target.width()};
  const int targetRows[] = {0, topCap, target.height() - bottomCap, target.height()};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const QRect source(sourceColumns[column], sourceRows[row],
                         sourceColumns[column + 1] - sourceColumns[column],
                         sourceRows[row + 1] - sourceRows[row]);
      const QRect destination(target.left() + targetColumns[column], target.top() + targetRows[row],
                              targetColumns[column + 1] - targetColumns[column],
                              targetRows[row + 1] - targetRows[row]);
      // Skips the empty strips of a zero cap, and a middle that vanishes when the target is no
      // larger than the two caps.
      if (!source.isEmpty() && !destination.isEmpty()) {
        painter.drawImage(destination, image, source);
      }
    }
  }
}

// A mock screen: the images in use at the sizes the screens give them, for a look by eye.
QImage previewScreen(const std::vector<resources::NamedImage>& images,
                     const std::vector<QImage>& rendered) {
  // An unknown name gives a null image, which QPainter draws as nothing, so a wrong name leaves a
  // gap in the mock screen and no error.
  auto named = [&](const QString& name) {
    for (size_t i = 0; i < images.size(); ++i) {
      if (images[i].fileName == name) {
        return rendered[i];
      }
    }
    return QImage();
  };
  QImage screen(320, 460, QImage::Format_ARGB32);
  QPainter painter(&screen);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.drawImage(0, 0, named("Background.png"));
  QFont title("Liberation Sans");
  title.setBold(true);
  title.setPixelSize(17);
  painter.setFont(title);

  drawStretched(painter, named("NavBarButtonLeft.png"), QRect(6, 7, 60, 30), 20, 20);
  drawStretched(painter, named("NavBarButtonLeftPressed.png"), QRect(72, 7, 60, 30), 20, 20);
  painter.setPen(QColor::fromRgbF(0, 0.804, 1));
  // The text box starts 8 to the right of the button but ends at the same edge, 66, which moves
  // the centred word 4 pixels away from the pointed tip.
  painter.drawText(QRect(14, 7, 52, 30), Qt::AlignCenter, "Menu");
  painter.drawText(QRect(80, 7, 52, 30), Qt::AlignCenter, "Menu");
  drawStretched(painter, named("BlackUIButton.png"), QRect(20, 48, 280, 44), 20, 20);
  painter.drawText(QRect(20, 48, 280, 44), Qt::AlignCenter, "New Game");
  drawStretched(painter, named("BlackUIButtonPressed.png"), QRect(20, 100, 280, 44), 20, 20);
  painter.drawText(QRect(20, 100, 280, 44), Qt::AlignCenter, "Capture Puzzle");

  // A library row with its thumbnail digits where the row view writes them.
  painter.fillRect(QRect(0, 154, 320, 94), QColor::fromRgbF(1.0, 0.67, 0.22));
  painter.drawImage(QRect(7, 154 + 7, 79, 79), named("StoredPuzzleSudokuBackground.png"));
  QFont digits("Liberation Sans");
  digits.setBold(true);
  digits.setPixelSize(10);
  painter.setFont(digits);
  painter.setPen(Qt::black);
  // 81 digits row by row, with 0 for an empty cell.
  const QString givens =
      "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
  // drawText with a point expects the baseline, so the ascent is added to the top of each digit.
  const double ascent = QFontMetricsF(digits).ascent();
  painter.drawImage(QRect(160 + 7, 154 + 7, 79, 79),
                    named("StoredPuzzleSudokuBackgroundCaptured.png"));
  for (int left : {0, 160}) {
    for (int i = 0; i < 81; ++i) {
      if (givens[i] == '0') {
        continue;
      }
      const int row = i / 9;
      const int column = i % 9;
      // Cells are 8 apart, with 2 more after every third for the box lines. The 7 in row 0, column
      // 4 lands at left + 10 + 32 + 2 = left + 44.
      painter.drawText(QPointF(left + 10 + 8 * column + 2 * (column / 3),
                               154 + 8 * row + 2 * (row / 3) + 6 + ascent),
                       QString(givens[i]));
    }
  }

  // Number pad and the check screen's buttons.
  painter.setFont(title);
  for (int digit = 1; digit <= 9; ++digit) {
    // Keys are 32 wide and 34 apart: the ninth runs from 280 to 312, leaving the same 8 on the
    // right as on the left of the 320-wide screen.
    const QRect key(8 + (digit - 1) * 34, 262, 32, 40);
    const bool pressed = digit == 5;
    drawStretched(painter, named(pressed ? "BlueButtonSmall.png" : "GreyButtonSmall.png"), key, 12,
                  12);
    painter.setPen(pressed ? QColor(Qt::black) : QColor(33, 86, 103));
    painter.drawText(key, Qt::AlignCenter, QString::number(digit));
  }
  // A top cap of 0 stretches the whole height, but the target's 37 equals the image's height, so
  // only the width changes here.
  drawStretched(painter, named("RedButton.png"), QRect(20, 316, 130, 37), 5, 0);
  drawStretched(painter, named("GreenButton.png"), QRect(170, 316, 130, 37), 12, 0);
  painter.setPen(Qt::black);
  painter.drawText(QRect(20, 316, 130, 37), Qt::AlignCenter, "Play");
  painter.drawText(QRect(170, 316, 130, 37), Qt::AlignCenter, "Tag");
  int x = 20;
  for (const char* icon :
       {"PenIcon.png", "PencilIcon.png", "RubberIcon.png", "EasyDifficultyIcon.png",
        "MediumDifficultyIcon.png", "HardDifficultyIcon.png", "ExtremeDifficultyIcon.png"}) {
    const QImage image = named(icon);
    painter.drawImage(x, 380, image);
    x += image.width() + 12;
  }
  painter.end();
  return screen;
}

}  // namespace

int main(int argc, char** argv) {
  // Lets the tool run without a display. It must come before the application object, which picks
  // its platform when constructed; a value the user has set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication application(argc, argv);
  // Taken from the application, which has by now removed the options Qt handles itself. The
  // program name still counts, hence the sizes 2 and 4 below.
  const QStringList arguments = application.arguments();
  if (arguments.size() != 2 && !(arguments.size() == 4 && arguments[2] == "--contact-sheet")) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [--contact-sheet FILE]\n", argv[0]);
    // 2 stands for wrong usage, 1 for a file that could not be written.
    return 2;
  }
  const QString folder = arguments[1];
  // Makes missing parent folders as well and accepts one that exists. If it fails, the first save
  // below reports it.
  QDir().mkpath(folder);

  std::vector<resources::NamedImage> images = resources::buttonImages();
  for (auto&& list :
       {resources::iconImages(), resources::pictureImages(), resources::guidelineImages()}) {
    images.insert(images.end(), list.begin(), list.end());
  }
  // Filled in step with images, since the sheet and the mock screen pair the two by index.
  std::vector<QImage> rendered;
  for (const resources::NamedImage& image : images) {
    rendered.push_back(render(image));
    const QString path = folder + "/" + image.fileName;
    // Stops at the first failure; images written before it stay in the folder.
    if (!rendered.back().save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  if (arguments.size() == 4) {
    // The mock screen goes beside the sheet, twice its size.
    const QImage screen = previewScreen(images, rendered);
    QString screenPath = arguments[3];
    // "sheet.png" becomes "sheet-screen.png"; a name without that ending just gets the suffix
    // added.
    screenPath.replace(QRegularExpression("\\.png$"), "");
    // Fast scaling repeats pixels instead of blending them, so single pixels can still be judged
    // by eye.
    screen.scaled(screen.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(screenPath + "-screen.png", "PNG");
  }
  // The sheet is built only if the argument count matches, because && stops at the first false;
  // arguments[3] does not exist otherwise.
  if (arguments.size() == 4 && !contactSheet(images, rendered).save(arguments[3], "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[3]));
    return 1;
  }
  std::printf("wrote the images into %s\n", qPrintable(folder));
  return 0;
}
