#include "platform/frame/DialogBar.h"

#include "platform/controls/Dialog.h"
#include "platform/controls/Resources.h"
#include "platform/frame/FrameWindow.h"

#include <optional>

namespace plat {

namespace {

// The template's controls live in a child dialog over the whole bar; whatever they tell
// their dialog goes on to the bar, and Enter or Escape in them closes nothing.
class DialogBarPane : public Dialog {
 public:
  explicit DialogBarPane(DialogBar& bar) : bar_(bar) {}

  LParam windowProc(MsgId msg, WParam w, LParam l) override {
    if (msg == WM_COMMAND && bar_.exists()) return bar_.send(msg, w, l);
    return Dialog::windowProc(msg, w, l);
  }

 protected:
  void onOK() override {}
  void onCancel() override {}

 private:
  DialogBar& bar_;
};

}  // namespace

DialogBar::DialogBar() = default;
DialogBar::~DialogBar() {
  destroy();
  pane_.reset();
}

bool DialogBar::createBar(FrameWindow& frame, std::uint32_t templateId, std::uint32_t barStyle, std::uint32_t id,
                          Size size) {
  templateId_ = templateId;
  setBarStyle(barStyle);
  CreateParams p;
  p.parent = &frame;
  p.id = id;
  p.rect = Rect{0, 0, size.cx, size.cy};
  p.style = WS_CHILD | WS_VISIBLE;
  p.className = "DialogBar";
  std::optional<DialogTemplate> tpl = resources::dialog(templateId);
  std::unique_ptr<DialogBarPane> pane;
  if (tpl) {
    pane = std::make_unique<DialogBarPane>(*this);
    pane->setTemplate(*tpl);
    if (size.cx <= 0 && size.cy <= 0) {
      size = pane->templatePixelSize();
      p.rect = Rect{0, 0, size.cx, size.cy};
    }
  }
  if (!create(p)) return false;
  if (pane && pane->createAsChild(*this, Rect{0, 0, size.cx, size.cy})) {
    pane->show(SW_SHOW);
    pane_ = std::move(pane);
  }
  setBarSize(size);
  const DockSide side = dockSideOfStyle(barStyle);
  if (side == DockSide::Floating) return frame.floatControlBar(*this, frame.windowRect().topLeft());
  return frame.dockControlBar(*this, side);
}

Window* DialogBar::templateItem(int id) const { return pane_ && pane_->exists() ? pane_->item(id) : nullptr; }

void DialogBar::onSize(std::uint32_t type, int cx, int cy) {
  if (pane_ && pane_->exists()) pane_->moveWindow(Rect{0, 0, cx, cy});
}

LParam DialogBar::windowProc(MsgId msg, WParam w, LParam l) {
  if (msg == WM_COMMAND) {
    if (onCommand(loWord(w), hiWord(w), WindowId(l))) return 1;
    FrameWindow* f = dockFrame();
    return f && f->exists() ? f->send(msg, w, l) : 0;
  }
  return ControlBar::windowProc(msg, w, l);
}

}  // namespace plat
