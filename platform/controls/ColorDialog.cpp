// Colour picker on QColorDialog.
#include "platform/controls/ColorDialog.h"

#include <QColorDialog>

namespace plat {

ColorDialog::ColorDialog(Color initial, std::uint32_t flags, Window* parent)
    : CommonDialog(parent), color_(initial), flags_(flags) {
  setTitle("颜色");
}

std::array<Color, 16>& ColorDialog::customColors() {
  static std::array<Color, 16> colors = [] {
    std::array<Color, 16> c{};
    c.fill(0xFFFFFF);
    return c;
  }();
  return colors;
}

bool ColorDialog::runNative() {
  QWidget* parent = parentWindow() ? parentWindow()->widget() : nullptr;
  auto& custom = customColors();
  for (int i = 0; i < 16; ++i)
    QColorDialog::setCustomColor(i, QColor(redOf(custom[i]), greenOf(custom[i]), blueOf(custom[i])));
  QColor start = (flags_ & CC_RGBINIT) ? QColor(redOf(color_), greenOf(color_), blueOf(color_)) : QColor(Qt::black);
  QColor c = QColorDialog::getColor(start, parent, QString::fromStdString(title()));
  for (int i = 0; i < 16; ++i) {
    QColor q = QColorDialog::customColor(i);
    custom[i] = rgb(q.red(), q.green(), q.blue());
  }
  if (!c.isValid()) return false;
  color_ = rgb(c.red(), c.green(), c.blue());
  return true;
}

}  // namespace plat
