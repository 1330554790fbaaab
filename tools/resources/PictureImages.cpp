// Larger pictures: the library's two thumbnails, the progress cube's default face, the
// screens' background and the main menu's emblem.

#include <QFontMetricsF>
#include <QPainterPath>

#include "tools/resources/ImageCatalogue.h"

namespace resources {

namespace {

using namespace palette;

// Thumbnail grid. The library row writes the digit of column c at x = 3 + 8c + 2(c/3)
// from the thumbnail's left edge and the top of row r's text line at y = -1 + 8r + 2(r/3),
// so column c covers 2 + 8c + 2(c/3) .. +7 and row r, whose digits' ink starts about two
// points below the line's top, 1 + 8r + 2(r/3) .. +7: cells 8 apart, one-pixel gaps
// inside a box and three-pixel gaps between boxes.
constexpr int kThumbnailCell = 7;

int thumbnailColumnStart(int column) { return 2 + 8 * column + 2 * (column / 3); }
int thumbnailRowStart(int row) { return 1 + 8 * row + 2 * (row / 3); }

struct ThumbnailColours {
  QColor frame;
  QColor boxLines;
  QColor cell;
  QColor cellAlternate;
};

void thumbnail(QPainter& painter, const QSize& size, const ThumbnailColours& colours) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(colours.frame);
  painter.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), 3.0, 3.0);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int box = 0; box < 9; ++box) {
    const int left = thumbnailColumnStart(3 * (box % 3));
    const int top = thumbnailRowStart(3 * (box / 3));
    painter.setBrush(colours.boxLines);
    painter.drawRect(QRect(left, top, 3 * 8 - 1, 3 * 8 - 1));
    for (int cell = 0; cell < 9; ++cell) {
      const int x = thumbnailColumnStart(3 * (box % 3) + cell % 3);
      const int y = thumbnailRowStart(3 * (box / 3) + cell / 3);
      painter.setBrush(box % 2 == 0 ? colours.cell : colours.cellAlternate);
      painter.drawRect(QRect(x, y, kThumbnailCell, kThumbnailCell));
    }
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
}

// Viewfinder corners in the frame: the mark of a puzzle captured from a photo.
void viewfinderCorners(QPainter& painter, const QRectF& rect, double length, double width,
                       const QColor& colour) {
  painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  const QPointF corners[] = {rect.topLeft(), rect.topRight(), rect.bottomRight(),
                             rect.bottomLeft()};
  const QPointF directions[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (int i = 0; i < 4; ++i) {
    const QPointF corner = corners[i];
    const QPointF direction = directions[i];
    QPainterPath path;
    path.moveTo(corner + QPointF(direction.x() * length, 0));
    path.lineTo(corner);
    path.lineTo(corner + QPointF(0, direction.y() * length));
    painter.drawPath(path);
  }
}

void plainThumbnail(QPainter& painter, const QSize& size) {
  thumbnail(painter, size,
            {kSlateLight, QColor(0xcf, 0xd6, 0xdc), kCream, QColor(0xf3, 0xef, 0xe3)});
}

void capturedThumbnail(QPainter& painter, const QSize& size) {
  thumbnail(painter, size,
            {kTeal, QColor(0xb5, 0xd3, 0xd9), QColor(0xf4, 0xfa, 0xfc), QColor(0xe4, 0xf1, 0xf5)});
  viewfinderCorners(painter, QRectF(0.75, 0.75, size.width() - 1.5, size.height() - 1.5), 14.0, 1.5,
                    kGold);
}

// The cube's face before any photo: a small board with a few digits inside viewfinder
// corners, on the dark slate of the screens.
void cubeDefault(QPainter& painter, const QSize& size) {
  QLinearGradient background(0, 0, 0, size.height());
  background.setColorAt(0.0, QColor(0x2c, 0x3d, 0x50));
  background.setColorAt(1.0, QColor(0x15, 0x1f, 0x2a));
  painter.fillRect(QRect(QPoint(0, 0), size), background);

  const double board = size.width() * 0.58;
  const QRectF boardRect((size.width() - board) / 2.0, (size.height() - board) / 2.0, board, board);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 70));
  painter.drawRoundedRect(boardRect.translated(3, 4), 6, 6);
  painter.setBrush(kCream);
  painter.drawRoundedRect(boardRect, 6, 6);

  const double cell = board / 9.0;
  for (int line = 1; line < 9; ++line) {
    const bool boxLine = line % 3 == 0;
    painter.setPen(QPen(boxLine ? kSlate : kStone, boxLine ? 2.5 : 1.0));
    const double offset = line * cell;
    painter.drawLine(QPointF(boardRect.left() + offset, boardRect.top() + 2),
                     QPointF(boardRect.left() + offset, boardRect.bottom() - 2));
    painter.drawLine(QPointF(boardRect.left() + 2, boardRect.top() + offset),
                     QPointF(boardRect.right() - 2, boardRect.top() + offset));
  }
  painter.setPen(QPen(kSlate, 3.0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(boardRect, 6, 6);

  // A few givens, placed with the board's half-turn symmetry.
  struct Given {
    int row;
    int column;
    int digit;
  };
  const Given givens[] = {{0, 1, 5}, {8, 7, 3}, {1, 4, 8}, {7, 4, 2}, {2, 8, 6}, {6, 0, 1},
                          {3, 2, 9}, {5, 6, 7}, {4, 4, 4}, {4, 0, 3}, {4, 8, 6}};
  painter.setFont(boldFont(cell * 0.72));
  painter.setPen(kSlate);
  for (const Given& given : givens) {
    const QRectF cellRect(boardRect.left() + given.column * cell,
                          boardRect.top() + given.row * cell, cell, cell);
    painter.drawText(cellRect, Qt::AlignCenter, QString::number(given.digit));
  }
  viewfinderCorners(painter, boardRect.adjusted(-22, -22, 22, 22), 30.0, 5.0, kCyan);
}

// The screens' backdrop: deep slate with a faint board pattern.
void screenBackground(QPainter& painter, const QSize& size) {
  QLinearGradient gradient(0, 0, 0, size.height());
  gradient.setColorAt(0.0, QColor(0x26, 0x37, 0x49));
  gradient.setColorAt(1.0, QColor(0x12, 0x1b, 0x25));
  painter.fillRect(QRect(QPoint(0, 0), size), gradient);

  const double cell = size.width() / 9.0;
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int line = 0; line <= 9 * size.height() / size.width() + 1; ++line) {
    const bool boxLine = line % 3 == 0;
    painter.setPen(QPen(QColor(255, 255, 255, boxLine ? 14 : 6), 1.0));
    painter.drawLine(QPointF(0, line * cell), QPointF(size.width(), line * cell));
  }
  for (int line = 0; line <= 9; ++line) {
    const bool boxLine = line % 3 == 0;
    painter.setPen(QPen(QColor(255, 255, 255, boxLine ? 14 : 6), 1.0));
    painter.drawLine(QPointF(line * cell, 0), QPointF(line * cell, size.height()));
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  QRadialGradient glow(QPointF(size.width() / 2.0, size.height() * 0.28), size.width() * 0.8);
  glow.setColorAt(0.0, QColor(0x8c, 0xc9, 0xeb, 40));
  glow.setColorAt(1.0, QColor(0x8c, 0xc9, 0xeb, 0));
  painter.fillRect(QRect(QPoint(0, 0), size), glow);
}

// The main menu's emblem: one box of a grid on a slate tile, its digits in ink, a pen
// digit in the selected cell and pencil marks in another.
void menuLogo(QPainter& painter, const QSize& size) {
  const QRectF tile(1.5, 1.5, size.width() - 3.0, size.height() - 3.0);
  fillRoundedGradient(painter, tile, 14.0, kSlateLight, kInk, QColor(0, 0, 0, 160));
  drawTopHighlight(painter, tile, 14.0, 90);
  const double margin = 10.0;
  const double gap = 3.0;
  const double cell = (size.width() - 2 * margin - 2 * gap) / 3.0;
  const char digits[] = {'5', '3', ' ', '6', ' ', '9', ' ', '1', '8'};
  for (int index = 0; index < 9; ++index) {
    const QRectF square(margin + (index % 3) * (cell + gap), margin + (index / 3) * (cell + gap),
                        cell, cell);
    const bool selected = index == 4;
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected ? kSky : kCream);
    painter.drawRoundedRect(square, 3.0, 3.0);
    if (selected) {
      painter.setPen(kSkyDeep.darker(140));
      painter.setFont(boldFont(cell * 0.78));
      painter.drawText(square, Qt::AlignCenter, QStringLiteral("7"));
    } else if (digits[index] != ' ') {
      painter.setPen(kInk);
      painter.setFont(boldFont(cell * 0.7));
      painter.drawText(square, Qt::AlignCenter, QString(QChar(digits[index])));
    } else {
      painter.setPen(kSlateLight);
      painter.setFont(boldFont(cell * 0.3));
      const QRectF marks = square.adjusted(2, 1, -2, -1);
      painter.drawText(marks, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("2"));
      painter.drawText(marks, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("4"));
    }
  }
}

}  // namespace

std::vector<NamedImage> pictureImages() {
  return {
      {"StoredPuzzleSudokuBackground.png", {79, 79}, plainThumbnail},
      {"StoredPuzzleSudokuBackgroundCaptured.png", {79, 79}, capturedThumbnail},
      {"CubeDefault.png", {256, 256}, cubeDefault},
      {"Background.png", {320, 460}, screenBackground},
      {"MenuLogo.png", {88, 88}, menuLogo},
  };
}

}  // namespace resources
