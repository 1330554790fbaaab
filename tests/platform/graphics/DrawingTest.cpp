/*
 * Checks painting through a drawing context on in-memory images: stretching with fixed caps, font
 * name mapping, text placement, shrinking and wrapping, and rounded paths. Most tests wrap a
 * QPainter on a transparent canvas, draw, and then look at single pixels or at the rows holding
 * ink; others compare measured sizes or query the path itself. Every test first makes sure a Qt
 * application object exists, since fonts and text need one, and the first to run creates it for
 * the rest.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageQt.h"

namespace {

using platform::Color;
using platform::DrawingContext;
using platform::Font;
using platform::Image;
using platform::Rect;

void ensureGuiApplication() {
  // One application object serves all the tests in the process and is never deleted. argc and argv
  // are static because Qt goes on referring to them after this function returns. The offscreen
  // platform is a default: a value already in the environment is kept.
  if (QGuiApplication::instance()) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "graphics-tests";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

// Equal up to the rounding of Qt's smooth scaling.
bool near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
         std::abs(qBlue(a) - qBlue(b)) <= 2 && std::abs(qAlpha(a) - qAlpha(b)) <= 2;
}

QImage canvas(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels. Clearing them lets the tests take any alpha above
  // zero as something drawn.
  image.fill(Qt::transparent);
  return image;
}

// Rows [first, last] holding ink (alpha > 0), or {-1, -1}.
std::pair<int, int> inkRows(const QImage& image) {
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // A pixel counts as ink when its alpha is above 64, so faint antialiased edges do not widen
      // the range. One such pixel settles the row, and the scan moves on to the next.
      if (qAlpha(image.pixel(x, y)) > 64) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  return {first, last};
}

TEST(NineSlice, KeepsTheCapsAndStretchesTheColumnAfterTheLeftCap) {
  ensureGuiApplication();
  // Five columns of distinct colours, three rows alike.
  const QRgb columns[5] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0),
                           qRgb(0, 255, 255)};
  QImage source(5, 3, QImage::Format_RGB32);
  for (int x = 0; x < 5; ++x) {
    for (int y = 0; y < 3; ++y) source.setPixel(x, y, columns[x]);
  }
  struct Case {
    int leftCap;
    int width;
    std::vector<int> expectedColumns;  // source column shown in each drawn column
  };
  // With left cap L, source column L is the one that stretches, and the 5 - L - 1 columns after it
  // form the far cap. For L = 2 and width 10 that leaves 10 - 2 - 2 = 6 copies of column 2. At
  // width 4 the caps use up all the room and column 2 disappears.
  const Case cases[] = {
      {2, 10, {0, 1, 2, 2, 2, 2, 2, 2, 3, 4}},
      {1, 8, {0, 1, 1, 1, 1, 2, 3, 4}},  // far cap 3 columns wide
      {2, 5, {0, 1, 2, 3, 4}},           // natural size
      {2, 4, {0, 1, 3, 4}},              // no room for the middle: caps only
  };
  for (const Case& c : cases) {
    const Image image = platform::imageFromQImage(source).stretchable(c.leftCap, 0);
    QImage target = canvas(c.width, 6);
    {
      // The inner scope ends the painter before the target's pixels are read.
      QPainter painter(&target);
      DrawingContext context(painter);
      context.drawImage(image, Rect(0, 0, c.width, 6));
    }
    for (int x = 0; x < c.width; ++x) {
      const int expected = c.expectedColumns[std::size_t(x)];
      // The three source rows are alike, so the top and bottom rows of the target must show the
      // same colours whatever the vertical scaling does.
      for (int y : {0, 5}) {
        EXPECT_PRED2(near, target.pixel(x, y), columns[expected])
            << "cap " << c.leftCap << " width " << c.width << " column " << x << " row " << y;
      }
    }
  }
}

TEST(NineSlice, KeepsTheTopCapAndTheBottomRows) {
  ensureGuiApplication();
  const QRgb rows[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
  QImage source(1, 4, QImage::Format_RGB32);
  for (int y = 0; y < 4; ++y) source.setPixel(0, y, rows[y]);
  QImage target = canvas(3, 10);
  {
    QPainter painter(&target);
    DrawingContext context(painter);
    context.drawImage(platform::imageFromQImage(source).stretchable(0, 2), Rect(0, 0, 3, 10));
  }
  // A top cap of 2 keeps rows 0 and 1, stretches row 2 and leaves one row for the bottom: 10 - 2 -
  // 1 = 7 copies of row 2.
  const int expected[10] = {0, 1, 2, 2, 2, 2, 2, 2, 2, 3};
  for (int y = 0; y < 10; ++y)
    EXPECT_PRED2(near, target.pixel(1, y), rows[expected[y]]) << "row " << y;
}

TEST(Fonts, NamesMapToPinnedFacesWithTheirWeights) {
  ensureGuiApplication();
  struct Case {
    const char* name;
    const char* family;
    QFont::Weight weight;
  };
  const Case cases[] = {
      {"Helvetica-Bold", "Liberation Sans", QFont::Bold},
      {"Helvetica", "Liberation Sans", QFont::Normal},
      {"Arial Rounded MT Bold", "DejaVu Sans", QFont::Bold},
      {"Trebuchet MS", "DejaVu Sans", QFont::Normal},
      {"No Such Font", "Liberation Sans", QFont::Normal},
  };
  for (const Case& c : cases) {
    const Font font = Font::named(c.name, 10);
    EXPECT_EQ(font.family(), c.family) << c.name;
    EXPECT_EQ(font.weight(), c.weight) << c.name;
    // The name mapping above holds on any machine. QFontInfo reports the face Qt really found, so
    // that part is checked only where the family is installed.
    if (!QFontDatabase::families().contains(c.family)) continue;  // face not installed here
    const QFontInfo resolved(font.qfont());
    EXPECT_EQ(resolved.family(), c.family) << c.name;
    EXPECT_EQ(resolved.bold(), c.weight == QFont::Bold) << c.name;
  }
  // A QFont that carries its own bold flag and size must keep both while its family is mapped.
  QFont fromLayout("Helvetica");
  fromLayout.setBold(true);
  fromLayout.setPointSize(17);
  const Font mapped = Font::fromQFont(fromLayout);
  EXPECT_EQ(mapped.family(), "Liberation Sans");
  EXPECT_EQ(mapped.weight(), QFont::Bold);
  EXPECT_EQ(mapped.pointSize(), 17);
}

TEST(Text, SitsOnItsBaselineAtTheSizeInPoints) {
  ensureGuiApplication();
  // A 30-point digit with its baseline at y = 28: digits stand on the
  // baseline and rise about 0.7 em.
  QImage target = canvas(40, 40);
  {
    QPainter painter(&target);
    DrawingContext context(painter);
    context.selectFont(Font::named("Helvetica-Bold", 30));
    context.setFillColor(Color::black());
    context.showTextAtPoint(8, 28, "7");
  }
  const auto [top, bottom] = inkRows(target);
  // Ink that stands on the baseline at y = 28 should end at row 27, and one row either way is
  // allowed for antialiasing.
  EXPECT_GE(bottom, 26);
  EXPECT_LE(bottom, 28);
  // Digits about 0.72 em tall give 21.6 rows at 30 points, so 19 to 24 rows pass.
  EXPECT_NEAR(bottom - top + 1, 0.72 * 30, 3.0);
}

TEST(Text, ShrinksASingleLineToItsWidthThenCutsIt) {
  ensureGuiApplication();
  struct Case {
    const char* text;
    double width;
    double minimum;
    bool shrinks;
    // False makes no claim: the minimum is compared only when this is true.
    bool reachesMinimum;
  };
  const Case cases[] = {
      {"Score: 1234", 180, 10, false, false},
      {"Best time: 100:00 and then some more words", 180, 10, true, false},
      {"A tag long enough that no font size fits it into the width we have", 60, 10, true, true},
  };
  for (const Case& c : cases) {
    QImage target = canvas(200, 30);
    double used = 0;
    platform::Size drawn;
    {
      QPainter painter(&target);
      DrawingContext context(painter);
      // The text starts at 12 points, and used receives the size it was finally drawn at, never
      // below the minimum. If the text is still too wide at the minimum, its tail is cut.
      drawn = context.drawTextAtPoint(c.text, {0, 0}, c.width, Font::systemFont(12), c.minimum,
                                      platform::LineBreakMode::TruncateTail, &used);
    }
    EXPECT_LE(drawn.width, c.width) << c.text;
    EXPECT_EQ(used < 12, c.shrinks) << c.text;
    EXPECT_GE(used, c.minimum) << c.text;
    if (c.reachesMinimum) {
      EXPECT_EQ(used, c.minimum) << c.text;
    }
    // Nothing is drawn beyond the width.
    for (int x = int(c.width) + 1; x < target.width(); ++x) {
      for (int y = 0; y < target.height(); ++y) ASSERT_EQ(qAlpha(target.pixel(x, y)), 0) << c.text;
    }
  }
}

TEST(Text, WrapsWithinTheWidthOntoFurtherLines) {
  ensureGuiApplication();
  QImage target = canvas(10, 10);
  QPainter painter(&target);
  DrawingContext context(painter);
  const Font font = Font::systemFont(12);
  // The height of 0 sets no limit, as the wrapped text below has to come out taller. The canvas
  // only gives the context a painter; nothing is drawn on it.
  const platform::Size one = context.measureText("short", font, {180, 0});
  const platform::Size many = context.measureText(
      "a tag with many words that cannot fit on one line of 180 points", font, {180, 0});
  EXPECT_LE(many.width, 180);
  // Two lines are the least this text can need, and the 1 allows for rounding.
  EXPECT_GE(many.height, 2 * one.height - 1);
}

TEST(Paths, ArcsToPointsRoundTheCornersTangentially) {
  ensureGuiApplication();
  QImage target = canvas(40, 50);
  QPainter painter(&target);
  DrawingContext context(painter);
  // The rounded rectangle of the check screen's highlight, radius 8.
  const Rect r(5, 5, 30, 40);
  const double radius = 8;
  // Starts halfway up the left edge, away from any corner. Each call then draws a straight line to
  // where the arc begins and the arc itself; its second point gives only the direction of the next
  // edge. The first call runs from (5, 25) to (5, 13) and curves to (13, 5).
  context.moveToPoint(r.minX(), r.midY());
  context.addArcToPoint(r.minX(), r.minY(), r.midX(), r.minY(), radius);
  context.addArcToPoint(r.maxX(), r.minY(), r.maxX(), r.midY(), radius);
  context.addArcToPoint(r.maxX(), r.maxY(), r.midX(), r.maxY(), radius);
  context.addArcToPoint(r.minX(), r.maxY(), r.minX(), r.midY(), radius);
  // The last arc ends at (5, 37), and closing adds the line back to (5, 25).
  context.closePath();
  const QPainterPath path = context.currentPath();
  const QRectF bounds = path.boundingRect();
  // Tangential arcs touch the edges without bulging past them, so the bounds equal the rectangle:
  // 5 + 30 = 35 and 5 + 40 = 45.
  EXPECT_NEAR(bounds.left(), 5, 1e-6);
  EXPECT_NEAR(bounds.top(), 5, 1e-6);
  EXPECT_NEAR(bounds.right(), 35, 1e-6);
  EXPECT_NEAR(bounds.bottom(), 45, 1e-6);
  // The corner point lies outside; the arc's centre and the edge midpoints inside.
  EXPECT_FALSE(path.contains(QPointF(6, 6)));
  // The nearest arc centre is (27, 37), about 9.9 away and so beyond the radius of 8.
  EXPECT_FALSE(path.contains(QPointF(34, 44)));
  EXPECT_TRUE(path.contains(QPointF(13, 13)));
  EXPECT_TRUE(path.contains(QPointF(5.5, 25)));
  EXPECT_TRUE(path.contains(QPointF(20, 5.5)));
  // The arc passes at radius from its centre (13, 13): through (13 - 8/√2 ...).
  const double d = radius - radius / std::sqrt(2.0);
  // d is 8 - 5.66 = 2.34, so the arc crosses the diagonal near (7.34, 7.34). A step of 0.3 inwards
  // is about 7.6 from the centre, and the same step outwards about 8.4, on either side of the
  // radius.
  EXPECT_TRUE(path.contains(QPointF(5 + d + 0.3, 5 + d + 0.3)));
  EXPECT_FALSE(path.contains(QPointF(5 + d - 0.3, 5 + d - 0.3)));
}

}  // namespace
