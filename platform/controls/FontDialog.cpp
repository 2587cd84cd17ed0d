// Font picker on QFontDialog.
#include "platform/controls/FontDialog.h"

#include <QFont>
#include <QFontDialog>

#include <cmath>

namespace plat {

FontDialog::FontDialog(const LogFont* initial, std::uint32_t, Window* parent) : CommonDialog(parent) {
  if (initial) font_ = *initial;
  setTitle("字体");
}

int FontDialog::pointSize() const {
  int px = std::abs(font_.height);
  if (px == 0) return 9;
  return (px * 72 + 48) / 96;
}

bool FontDialog::runNative() {
  QWidget* parent = parentWindow() ? parentWindow()->widget() : nullptr;
  QFont start = Font(font_).qfont();
  bool ok = false;
  QFont f = QFontDialog::getFont(&ok, start, parent, QString::fromStdString(title()));
  if (!ok) return false;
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
