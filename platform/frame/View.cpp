#include "platform/frame/View.h"

#include "platform/controls/PrintDialog.h"
#include "platform/frame/Document.h"
#include "platform/frame/FrameInternal.h"
#include "platform/frame/FrameWindow.h"
#include "platform/frame/Print.h"
#include "platform/paint/Dc.h"

#include <algorithm>

namespace plat {

View::View() = default;

View::~View() {
  destroy();
  *alive_ = false;
  if (doc_) doc_->removeView(this);
}

bool View::createView(Window& parent, const Rect& rect, std::uint32_t id, Document* doc, std::uint32_t style) {
  if (doc && doc_ != doc) doc->addView(this);
  CreateParams p;
  p.parent = &parent;
  p.rect = rect.isEmpty() ? parent.clientRect() : rect;
  p.id = id;
  p.style = style | WS_CHILD;
  frame_ = FrameWindow::frameOf(&parent);
  if (!create(p)) {
    if (doc_) doc_->removeView(this);
    frame_ = nullptr;
    return false;
  }
  detail::whenWidgetGone(*this, [this, alive = alive_] {
    if (*alive) windowGone();
  });
  return true;
}

void View::windowGone() {
  if (frame_) frame_->viewGone(this);
  frame_ = nullptr;
  if (doc_) doc_->removeView(this);
}

FrameWindow* View::parentFrame() const { return frame_ ? frame_ : FrameWindow::frameOf(parent()); }

void View::onInitialUpdate() { onUpdate(nullptr, 0, nullptr); }

void View::onUpdate(View* sender, LParam hint, void* object) { invalidate(); }

std::vector<CmdTarget*> View::commandRoute() {
  std::vector<CmdTarget*> route{this};
  if (doc_) route.push_back(doc_);
  return route;
}

LParam View::windowProc(MsgId msg, WParam w, LParam l) {
  if (msg == WM_COMMAND) return routeCommand(loWord(w), hiWord(w), WindowId(l)) ? 1 : 0;
  return Window::windowProc(msg, w, l);
}

void View::onPaint(Dc& dc) {
  onPrepareDc(dc, nullptr);
  onDraw(dc);
}

void View::activateInFrame() {
  if (FrameWindow* f = parentFrame()) f->setActiveView(this);
}

void View::onSetFocus(WindowId previous) {
  activateInFrame();
  Window::onSetFocus(previous);
}

void View::onLButtonDown(std::uint32_t flags, Point p) {
  activateInFrame();
  Window::onLButtonDown(flags, p);
}

void View::onRButtonDown(std::uint32_t flags, Point p) {
  activateInFrame();
  Window::onRButtonDown(flags, p);
}

void View::onPrint(Dc& dc, PrintInfo& info) { onDraw(dc); }

bool View::onPreparePrinting(PrintInfo& info) { return doPreparePrinting(info); }

bool View::doPreparePrinting(PrintInfo& info) {
  if (info.direct || info.preview) return true;
  const bool known = info.maxPage != kUnknownLastPage;
  PrintDialog dlg(false, PD_ALLPAGES | PD_NOSELECTION | (known ? 0 : PD_NOPAGENUMS), this);
  dlg.setTitle("打印");
  dlg.setPrinters(printerNames(), 0);
  dlg.setPrinterNote(printerNote());
  dlg.setPageLimits(info.minPage, known ? info.maxPage : 9999);
  const bool range = info.settings.fromPage > info.minPage || info.settings.toPage < info.maxPage;
  dlg.setAnswer(info.settings.printer, info.settings.copies, range ? PD_PAGENUMS : PD_ALLPAGES,
                info.settings.fromPage, std::min(info.settings.toPage, known ? info.maxPage : 9999));
  if (dlg.doModal() != IDOK) return false;
  info.settings.printer = dlg.printerName();
  info.settings.copies = dlg.copies();
  if (dlg.printRange()) {
    info.settings.fromPage = dlg.fromPage();
    info.settings.toPage = dlg.toPage();
  } else {
    info.settings.fromPage = info.minPage;
    info.settings.toPage = kUnknownLastPage;
  }
  return true;
}

int View::print(PrintInfo& info) {
  if (!onPreparePrinting(info)) return -1;
  PrinterDc printer;
  if (!printer.begin(info.settings)) return -1;
  info.drawRect = Rect{0, 0, printer.pageSize().cx, printer.pageSize().cy};
  onBeginPrinting(printer.dc(), info);
  const int first = std::max(info.settings.fromPage, info.minPage);
  const int last = std::min(info.settings.toPage, info.maxPage);
  int printed = 0;
  for (int page = first; page <= last; ++page) {
    info.curPage = page;
    // Without a known last page only the first is printed unless onPrepareDc asks for more.
    info.continuePrinting = info.maxPage != kUnknownLastPage || page == first;
    onPrepareDc(printer.dc(), &info);
    if (!info.continuePrinting) break;
    if (!printer.startPage()) break;
    onPrint(printer.dc(), info);
    if (!printer.endPage()) break;
    ++printed;
  }
  onEndPrinting(printer.dc(), info);
  if (!printer.end()) return -1;
  return printed;
}

}  // namespace plat
