// The base of the standard controls: a Qt widget inside a plat::Window that tells its parent
// what happened with WM_COMMAND and WM_NOTIFY, as the original controls did.
#pragma once

#include <cstdint>
#include <string>

#include "platform/controls/ControlConstants.h"
#include "platform/paint/Font.h"
#include "platform/ui/Window.h"

class QObject;

namespace plat {

class Control;
class Dc;

// Paints a control in place of its widget's own look (shaded buttons, skinned strips and bars),
// attached and detached while the control runs.
class ControlPainter {
 public:
  virtual ~ControlPainter() = default;
  // rect is the control's client rectangle; state holds the ODS_* bits of the moment
  // (selected = pressed, focus, disabled, default, hot-light = under the pointer, checked).
  virtual void paint(Control& control, Dc& dc, const Rect& rect, std::uint32_t state) = 0;
  // Told once when the control it paints is deleted while attached, before its parts go; the
  // control must not be used afterwards. The painter may delete itself here.
  virtual void controlGone(Control& control) { (void)control; }
};

class Control : public Window {
 public:
  ~Control() override;
  // Not owned; null goes back to the widget's look. The control repaints either way.
  void setPainter(ControlPainter* painter);
  ControlPainter* painter() const { return painter_; }
  // The ODS_* bits the painter is given now.
  std::uint32_t drawState() const;

  // A one-pixel frame drawn over the control's edge in that colour after the control paints
  // itself (kNoColor: none). The frame takes no input.
  void setFrameColor(Color c);
  Color frameColor() const { return frameColor_; }

  void setFont(const Font& font);
  const Font& font() const { return font_; }
  // The control's text (the caption of a button, the content of an edit).
  void setText(const std::string& text) override;
  std::string text() const override;

  LParam windowProc(MsgId msg, WParam w, LParam l) override;

  // Reflection: offers the control a message about itself or its items before its parent gets
  // it (WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM, WM_COMPAREITEM of its items; its own
  // WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR, WM_HSCROLL and WM_VSCROLL), with the parent's wParam
  // and lParam. True when the control used it up; *result is then the answer.
  bool reflect(MsgId msg, WParam w, LParam l, LParam* result);
  // Sends a message to the parent after offering it to reflect; the answer (0 without parent).
  LParam sendToParent(MsgId msg, WParam w, LParam l);

 protected:
  // The reflection hook: true consumes the message (the parent then never sees it).
  virtual bool onReflect(MsgId msg, WParam w, LParam l, LParam* result) { return false; }
  // A control going away tells its parent nothing more.
  void onDestroy() override { ++quiet_; }
  bool createControl(Window& parent, const Rect& rect, std::uint32_t id, std::uint32_t style,
                     std::uint32_t exStyle, QWidget* widget, const char* className);
  // WM_COMMAND to the parent with this control's id and the code.
  void notifyCommand(std::uint32_t code);
  // WM_NOTIFY to the parent; fills the header's sender fields; returns the parent's answer.
  LParam notifyParent(NotifyHeader& header);
  LParam notifyParent(int code) {
    NotifyHeader h;
    h.code = code;
    return notifyParent(h);
  }
  // Keeps the window's own copy of the text (what Window::text answers) in step.
  void syncText(const std::string& text) { Window::setText(text); }
  // Programmatic changes made while this is set send no notification.
  int quiet_ = 0;
  struct Quiet {
    explicit Quiet(Control& c) : c_(c) { ++c_.quiet_; }
    ~Quiet() { --c_.quiet_; }
    Control& c_;
  };

 private:
  Font font_;
  ControlPainter* painter_ = nullptr;
  QObject* paintHook_ = nullptr;  // lives with the widget
  Color frameColor_ = kNoColor;
  QWidget* frame_ = nullptr;  // the overlay that draws it; lives with the widget
};

}  // namespace plat
