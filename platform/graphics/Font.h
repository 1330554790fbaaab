#pragma once
// Fonts by the names the screens use, resolved through one pinned table of
// Debian substitutes (fontconfig alone gets the weights wrong). Sizes are in
// points of the drawing coordinates.
#include <QFont>
#include <QString>

class QPaintDevice;

namespace platform {

class Font {
 public:
  Font();  // the system font at 12 points

  // "Helvetica-Bold", "Helvetica", "Arial Rounded MT Bold", "Trebuchet MS", ...;
  // an unknown name falls back to the system font's family.
  static Font named(const QString& name, double pointSize);
  static Font systemFont(double pointSize);
  static Font boldSystemFont(double pointSize);
  // A font from a layout file: family looked up in the table, bold kept.
  static Font fromQFont(const QFont& font);

  QString name() const { return name_; }
  double pointSize() const { return pointSize_; }
  Font withPointSize(double pointSize) const;

  // The Qt font for drawing on `device` (nullptr: a 96 dpi device) so that
  // its em is pointSize() drawing units.
  QFont qfont(const QPaintDevice* device = nullptr) const;

  // The substitute's family and weight from the table.
  QString family() const { return family_; }
  QFont::Weight weight() const { return weight_; }

 private:
  Font(QString name, QString family, QFont::Weight weight, double pointSize);

  QString name_;
  QString family_;
  QFont::Weight weight_ = QFont::Normal;
  double pointSize_ = 12.0;
};

}  // namespace platform
