// Static controls on QLabel.
#include "platform/controls/Static.h"

#include <QLabel>
#include <QPixmap>

#include "platform/paint/Bitmap.h"

namespace plat {

QString staticLabelText(const std::string& text, bool noPrefix, bool* rich) {
  const QString in = QString::fromStdString(text);
  *rich = false;
  if (noPrefix || !in.contains(u'&')) return in;
  // "&&" is one ampersand; "&x" underlines x, as the system's static controls draw it.
  QString html, plain;
  for (qsizetype i = 0; i < in.size(); ++i) {
    QChar c = in[i];
    if (c == u'&' && i + 1 < in.size()) {
      c = in[++i];
      if (c != u'&') {
        html += QStringLiteral("<u>") + QString(c).toHtmlEscaped() + QStringLiteral("</u>");
        plain += c;
        *rich = true;
        continue;
      }
    }
    html += c == u'\n' ? QStringLiteral("<br>") : QString(c).toHtmlEscaped();
    plain += c;
  }
  return *rich ? html : plain;
}

namespace {

void showStaticText(QLabel* label, const std::string& text, std::uint32_t style) {
  bool rich = false;
  const QString shown = staticLabelText(text, style & SS_NOPREFIX, &rich);
  label->setTextFormat(rich ? Qt::RichText : Qt::PlainText);
  label->setText(shown);
}

}  // namespace

bool Static::create(const std::string& text, std::uint32_t style, const Rect& rect, Window& parent,
                    std::uint32_t id, std::uint32_t exStyle) {
  auto* label = new QLabel;
  showStaticText(label, text, style);
  std::uint32_t type = style & SS_TYPEMASK;
  Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop;
  if (type == SS_CENTER) a = Qt::AlignHCenter | Qt::AlignTop;
  if (type == SS_RIGHT) a = Qt::AlignRight | Qt::AlignTop;
  if (style & SS_CENTERIMAGE) a = (a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
  label->setAlignment(a);
  label->setWordWrap(type <= SS_RIGHT);
  if (style & SS_SUNKEN) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  text_ = text;
  // Without SS_NOTIFY a static takes no mouse input: a click goes to what lies beneath (a
  // skinned area of the parent drawn under a caption).
  const bool notify = (style & SS_NOTIFY) != 0;
  label->setAttribute(Qt::WA_TransparentForMouseEvents, !notify);
  if (!createControl(parent, rect, id, style, exStyle, label, "Static")) return false;
  if (widget()) widget()->setAttribute(Qt::WA_TransparentForMouseEvents, !notify);
  syncText(text);
  return true;
}

void Static::setText(const std::string& text) {
  text_ = text;
  syncText(text);
  if (auto* l = qobject_cast<QLabel*>(widget())) showStaticText(l, text, style());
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
