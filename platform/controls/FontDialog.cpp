// Font picker on QFontDialog.
#include "platform/controls/FontDialog.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontDialog>

#include <cmath>
#include <cstdlib>

namespace plat {

namespace {

// The style of the family closest to the weight and slant asked: the desktop's families name
// their styles each their own way ("Book", "Regular", "Oblique").
QString closestStyle(const QString& family, int weight, bool italic) {
  QString best;
  int bestCost = 1 << 30;
  for (const QString& style : QFontDatabase::styles(family)) {
    const int cost = std::abs(QFontDatabase::weight(family, style) - weight) +
                     (QFontDatabase::italic(family, style) != italic ? 10000 : 0);
    if (cost < bestCost) {
      bestCost = cost;
      best = style;
    }
  }
  return best;
}

}  // namespace

FontDialog::FontDialog(const LogFont* initial, std::uint32_t, Window* parent) : CommonDialog(parent) {
  if (initial) font_ = *initial;
  setTitle("字体");
}

int FontDialog::pointSize() const {
  int px = std::abs(font_.height);
  if (px == 0) return 9;
  return (px * 72 + 48) / 96;
}

FontDialog::Shown FontDialog::shownFont() const {
  Shown shown;
  // "System" has no installed family: the desktop's Chinese face draws its Chinese text.
  const bool system = QString::fromStdString(font_.faceName).trimmed().compare("System", Qt::CaseInsensitive) == 0;
  shown.family = system ? Font::chineseFamilyFor(font_.faceName) : Font::familyFor(font_.faceName);
  const int weight = font_.weight == FW_DONTCARE ? FW_NORMAL : font_.weight;
  shown.style = closestStyle(QString::fromStdString(shown.family), weight, font_.italic).toStdString();
  // A positive height is a cell height, near enough the size for a picker.
  shown.points = pointSize();
  shown.underline = font_.underline;
  shown.strikeOut = font_.strikeOut;
  return shown;
}

bool FontDialog::runNative() {
  QWidget* parent = parentWindow() ? parentWindow()->widget() : nullptr;
  const Shown shown = shownFont();
  QFont start(QString::fromStdString(shown.family));
  if (!shown.style.empty()) start.setStyleName(QString::fromStdString(shown.style));
  start.setPointSize(shown.points);
  start.setUnderline(shown.underline);
  start.setStrikeOut(shown.strikeOut);
  QFontDialog dialog(start, parent);
  dialog.setWindowTitle(QString::fromStdString(title()));
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont f = dialog.selectedFont();
  // Nothing changed keeps the description as it was: its face name, height and weight.
  if (f.family() == start.family() && QFontDatabase::styleString(f) == QFontDatabase::styleString(start) &&
      f.pointSize() == start.pointSize() && f.underline() == start.underline() && f.strikeOut() == start.strikeOut())
    return true;
  LogFont lf;
  lf.faceName = f.family().toStdString();
  int px = f.pixelSize() > 0 ? f.pixelSize() : int(std::lround(f.pointSizeF() * 96.0 / 72.0));
  lf.height = -px;
  lf.weight = f.bold() ? FW_BOLD : FW_NORMAL;
  lf.italic = f.italic();
  lf.underline = f.underline();
  lf.strikeOut = f.strikeOut();
  lf.charSet = font_.charSet;
  font_ = lf;
  return true;
}

}  // namespace plat
