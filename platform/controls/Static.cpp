// Static controls on QLabel.
#include "platform/controls/Static.h"

#include <QLabel>
#include <QPixmap>

#include "platform/paint/Bitmap.h"

namespace plat {

bool Static::create(const std::string& text, std::uint32_t style, const Rect& rect, Window& parent,
                    std::uint32_t id, std::uint32_t exStyle) {
  auto* label = new QLabel(QString::fromStdString(text));
  std::uint32_t type = style & SS_TYPEMASK;
  Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop;
  if (type == SS_CENTER) a = Qt::AlignHCenter | Qt::AlignTop;
  if (type == SS_RIGHT) a = Qt::AlignRight | Qt::AlignTop;
  if (style & SS_CENTERIMAGE) a = (a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
  label->setAlignment(a);
  label->setWordWrap(type <= SS_RIGHT);
  if (style & SS_SUNKEN) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  text_ = text;
  if (!createControl(parent, rect, id, style, exStyle, label, "Static")) return false;
  syncText(text);
  return true;
}

void Static::setText(const std::string& text) {
  text_ = text;
  syncText(text);
  if (auto* l = qobject_cast<QLabel*>(widget())) l->setText(QString::fromStdString(text));
}

std::string Static::text() const { return text_; }

void Static::setImage(const Image& image) {
  image_ = image;
  auto* l = qobject_cast<QLabel*>(widget());
  if (!l) return;
  if (image.isNull() || !image.bitmap().image()) {
    l->setPixmap(QPixmap());
    return;
  }
  l->setPixmap(QPixmap::fromImage(*image.bitmap().image()));
}

void Static::setTextColor(Color c) {
  auto* l = qobject_cast<QLabel*>(widget());
  if (!l) return;
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, QColor(redOf(c), greenOf(c), blueOf(c)));
  l->setPalette(p);
}

void Static::onLButtonDown(std::uint32_t, Point) {
  if (style() & SS_NOTIFY) notifyCommand(STN_CLICKED);
}

void Static::onLButtonDblClk(std::uint32_t, Point) {
  if (style() & SS_NOTIFY) notifyCommand(STN_DBLCLK);
}

}  // namespace plat
