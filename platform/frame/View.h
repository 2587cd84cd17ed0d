// A view: a window that shows a document inside a frame, draws through onDraw (on the screen
// and on the printer) and gets commands before its document and its frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls/CmdTarget.h"
#include "platform/ui/Window.h"

namespace plat {

class Dc;
class Document;
class FrameWindow;
struct PrintInfo;

class View : public Window, public CmdTarget {
 public:
  View();
  ~View() override;

  // Creates the view window as a child of parent; doc (may be null) gets the view.
  // style: WS_CHILD | WS_VISIBLE, with WS_BORDER for a pane that keeps a one-pixel border.
  bool createView(Window& parent, const Rect& rect, std::uint32_t id, Document* doc,
                  std::uint32_t style = WS_CHILD | WS_VISIBLE);

  Document* document() const { return doc_; }
  FrameWindow* parentFrame() const;

  // Called once after the frame and its views exist; default: onUpdate(nullptr, 0, nullptr).
  virtual void onInitialUpdate();
  // The document changed (Document::updateAllViews); default: repaint all.
  virtual void onUpdate(View* sender, LParam hint, void* object);
  // The frame's active view changes.
  virtual void onActivateView(bool activate, View* activated, View* deactivated) {}

  // Commands that reach the view first go on to its document (the frame's route).
  std::vector<CmdTarget*> commandRoute() override;

  // --- printing: the class library's order ---
  // Runs the whole print job of this view (dialog unless info.direct, pages, end). Returns the
  // number of pages printed, or -1 when cancelled or failed.
  int print(PrintInfo& info);
  // Default: doPreparePrinting (shows the print dialog unless printing directly).
  virtual bool onPreparePrinting(PrintInfo& info);
  bool doPreparePrinting(PrintInfo& info);
  virtual void onBeginPrinting(Dc& dc, PrintInfo& info) {}
  virtual void onEndPrinting(Dc& dc, PrintInfo& info) {}
  // Screen and printer: info is null on the screen. Default: nothing.
  virtual void onPrepareDc(Dc& dc, PrintInfo* info) {}
  // One page; default onDraw.
  virtual void onPrint(Dc& dc, PrintInfo& info);
  virtual void onDraw(Dc& dc) {}

 protected:
  void onPaint(Dc& dc) override;
  void onSetFocus(WindowId previous) override;
  void onLButtonDown(std::uint32_t flags, Point p) override;
  void onRButtonDown(std::uint32_t flags, Point p) override;
  // Mouse presses make the view the frame's active one (as a mouse activation does).
  void activateInFrame();
  // One override serves the window and the command target.
  bool onCommand(std::uint32_t id, std::uint32_t code, WindowId from) override { return false; }
  // A command sent to the view window itself takes the route of its frame.
  LParam windowProc(MsgId msg, WParam w, LParam l) override;

 private:
  friend class Document;
  void windowGone();
  Document* doc_ = nullptr;
  FrameWindow* frame_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plat
