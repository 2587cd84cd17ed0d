// Message boxes built as small dialogs.
#include "platform/controls/MessageBox.h"

#include <QFontMetrics>
#include <QImage>

#include "platform/controls/Button.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Static.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Pen.h"
#include "platform/ui/ModalHook.h"

namespace plat {

void drawMessageBoxIcon(Dc& dc, const Rect& place, std::uint32_t icon) {
  Color fill = rgb(0, 102, 204);
  const char* mark = "i";
  switch (icon & MB_ICONMASK) {
    case MB_ICONERROR: fill = rgb(200, 30, 30); mark = "×"; break;
    case MB_ICONQUESTION: fill = rgb(0, 102, 204); mark = "?"; break;
    case MB_ICONWARNING: fill = rgb(230, 170, 0); mark = "!"; break;
    case MB_ICONINFORMATION: break;
    default: return;
  }
  Brush b = Brush::solid(fill);
  Pen p = Pen(PS_SOLID, 1, fill);
  Brush oldB = dc.selectBrush(b);
  Pen oldP = dc.selectPen(p);
  dc.ellipse(place);
  dc.selectBrush(oldB);
  dc.selectPen(oldP);
  LogFont lf;
  lf.height = -place.height() * 2 / 3;
  lf.weight = FW_BOLD;
  lf.faceName = "Arial";
  Font f(lf);
  Font old = dc.selectFont(f);
  dc.setTextColor(rgb(255, 255, 255));
  const int oldMode = dc.setBkMode(TRANSPARENT);
  Rect t = place;
  dc.drawText(mark, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.setBkMode(oldMode);
  dc.selectFont(old);
}

Image messageBoxIcon(std::uint32_t icon, int size) {
  if (!(icon & MB_ICONMASK) || size <= 0) return Image();
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    Dc dc(img);
    drawMessageBoxIcon(dc, Rect{0, 0, size, size}, icon);
  }
  return Image(Bitmap(img));
}

namespace {

std::string& defaultCaption() {
  static std::string c = "提示";
  return c;
}

// The icon of the box, drawn in code.
class BoxIcon : public Window {
 public:
  explicit BoxIcon(std::uint32_t icon) : icon_(icon) {}

 protected:
  void onPaint(Dc& dc) override { drawMessageBoxIcon(dc, clientRect(), icon_); }

 private:
  std::uint32_t icon_;
};

class MessageBoxDialog : public Dialog {
 public:
  MessageBoxDialog(Window* owner, const std::string& text, const std::string& caption, std::uint32_t type)
      : text_(text), type_(type) {
    DialogTemplate t;
    t.caption = caption.empty() ? defaultCaption() : caption;
    t.rect = DluRect{0, 0, 180, 60};
    setTemplate(t);
    setParentWindow(owner);
    count_ = messageBoxButtons(type, buttons_);
  }

  int cancelResult() const {
    for (int i = 0; i < count_; ++i)
      if (buttons_[i].id == IDCANCEL) return IDCANCEL;
    if (count_ == 1) return buttons_[0].id;
    return 0;  // a yes/no box cannot be closed without a choice
  }

 protected:
  bool onInitDialog() override {
    const Font& f = dialogFont();
    QFontMetrics fm(f.qfont());
    const int margin = 12, iconSize = (type_ & MB_ICONMASK) ? 32 : 0, gap = iconSize ? 12 : 0;
    const int btnW = 80, btnH = 24, btnGap = 8;
    const int maxText = 420;
    QRect tr = fm.boundingRect(QRect(0, 0, maxText, 2000), Qt::TextWordWrap | Qt::AlignLeft, QString::fromStdString(text_));
    const int textW = std::max(tr.width() + 4, 60), textH = std::max(tr.height() + 4, iconSize);
    const int buttonsW = count_ * btnW + (count_ - 1) * btnGap;
    const int clientW = std::max(margin * 2 + iconSize + gap + textW, margin * 2 + buttonsW);
    const int clientH = margin + std::max(textH, iconSize) + margin + btnH + margin;
    if (iconSize) {
      icon_ = std::make_unique<BoxIcon>(type_ & MB_ICONMASK);
      icon_->createChild(*this, Rect{margin, margin, margin + iconSize, margin + iconSize}, 20, WS_VISIBLE);
      icon_->setBackgroundColor(rgb(240, 240, 240));
    }
    label_ = std::make_unique<Static>();
    label_->setFont(f);
    const int tx = margin + iconSize + gap;
    label_->create(text_, SS_LEFT | WS_VISIBLE, Rect{tx, margin, tx + textW, margin + textH}, *this, 0xFFFF);
    int defIndex = int((type_ & MB_DEFMASK) >> 8);
    if (defIndex >= count_) defIndex = 0;
    int x = (clientW - buttonsW) / 2;
    const int y = clientH - margin - btnH;
    for (int i = 0; i < count_; ++i) {
      auto b = std::make_unique<Button>();
      b->setFont(f);
      b->create(buttons_[i].text, (i == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_VISIBLE | WS_TABSTOP,
                Rect{x, y, x + btnW, y + btnH}, *this, std::uint32_t(buttons_[i].id));
      x += btnW + btnGap;
      if (i == defIndex) {
        setDefId(buttons_[i].id);
        b->setFocus();
      }
      buttonWindows_.push_back(std::move(b));
    }
    Rect wr = windowRect();
    Point c = wr.center();
    moveWindow(Rect{c.x - clientW / 2, c.y - clientH / 2, c.x - clientW / 2 + clientW, c.y - clientH / 2 + clientH});
    return false;
  }

  void describeModal(ModalRequest& req) const override {
    req.kind = ModalRequest::Kind::MessageBox;
    req.text = text_;
    req.type = type_;
  }

  bool onCommand(std::uint32_t id, std::uint32_t code, WindowId from) override {
    for (int i = 0; i < count_; ++i) {
      if (std::uint32_t(buttons_[i].id) == id) {
        endDialog(int(id));
        return true;
      }
    }
    if (id == std::uint32_t(IDCANCEL)) {
      if (int r = cancelResult()) endDialog(r);
      return true;
    }
    return Dialog::onCommand(id, code, from);
  }

 private:
  std::string text_;
  std::uint32_t type_;
  MessageBoxButton buttons_[4];
  int count_ = 0;
  std::unique_ptr<BoxIcon> icon_;
  std::unique_ptr<Static> label_;
  std::vector<std::unique_ptr<Button>> buttonWindows_;
};

}  // namespace

void setDefaultMessageBoxCaption(const std::string& caption) { defaultCaption() = caption; }
const std::string& defaultMessageBoxCaption() { return defaultCaption(); }

int messageBoxButtons(std::uint32_t type, MessageBoxButton* out) {
  int n = 0;
  auto add = [&](int id, const char* text) { out[n++] = {id, text}; };
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: add(IDOK, "确定"); add(IDCANCEL, "取消"); break;
    case MB_ABORTRETRYIGNORE: add(IDABORT, "中止(&A)"); add(IDRETRY, "重试(&R)"); add(IDIGNORE, "忽略(&I)"); break;
    case MB_YESNOCANCEL: add(IDYES, "是(&Y)"); add(IDNO, "否(&N)"); add(IDCANCEL, "取消"); break;
    case MB_YESNO: add(IDYES, "是(&Y)"); add(IDNO, "否(&N)"); break;
    case MB_RETRYCANCEL: add(IDRETRY, "重试(&R)"); add(IDCANCEL, "取消"); break;
    default: add(IDOK, "确定"); break;
  }
  if (type & MB_HELP) add(IDHELP, "帮助");
  return n;
}

int messageBox(Window* owner, const std::string& text, const std::string& caption, std::uint32_t type) {
  MessageBoxDialog box(owner, text, caption, type);
  return box.doModal();
}

int messageBox(WindowId owner, const std::string& text, const std::string& caption, std::uint32_t type) {
  return messageBox(Window::fromId(owner), text, caption, type);
}

}  // namespace plat
