// Edit controls: single and multi-line, password, digits only, read-only, limit, selection.
#pragma once

#include "platform/controls/Control.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace plat {

class Edit : public Control {
 public:
  // The widget goes while this object is still whole (its signals reach our handlers).
  ~Edit() override { destroy(); }
  // ES_MULTILINE picks a multi-line edit; ES_NUMBER refuses typed or pasted non-digits;
  // ES_PASSWORD, ES_READONLY, ES_CENTER/ES_RIGHT, ES_UPPERCASE/ES_LOWERCASE as named.
  bool create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id,
              std::uint32_t exStyle = WS_EX_CLIENTEDGE);
  void setText(const std::string& text) override;  // EN_CHANGE follows, as the original's
  std::string text() const override;

  void setLimitText(int maxChars);  // characters; 0: no limit
  int limitText() const { return limit_; }
  void setReadOnly(bool on);
  bool isReadOnly() const;
  void setPasswordChar(char32_t ch);  // 0 shows the text
  // Selection in characters; end -1 selects to the end, start -1 removes the selection.
  void setSel(int start, int end, bool noScroll = false);
  void getSel(int* start, int* end) const;
  void replaceSel(const std::string& text, bool canUndo = false);
  std::string selectedText() const;
  int lineCount() const;
  std::string line(int index) const;
  int charCount() const;
  // The client point of a character's left edge, and the character nearest a client point.
  Point posFromChar(int index) const;
  int charFromPos(Point p) const;
  void clear() { setText({}); }
  void copy();
  void cut();
  void paste();
  void undo();
  bool isModified() const { return modified_; }
  void setModified(bool on) { modified_ = on; }
  // Shows or hides the vertical scroll bar of a multi-line edit (the WS_VSCROLL bit follows).
  void showVerticalScrollBar(bool show);
  // Text and background colours, as a parent answering WM_CTLCOLOR gives them.
  void setColors(Color text, Color background);
  // Types text at the caret as the user would (refused characters are dropped).
  void typeText(const std::string& text);
  LParam windowProc(MsgId msg, WParam w, LParam l) override;

 protected:
  void onSetFocus(WindowId previous) override;
  void onKillFocus(WindowId next) override;

 private:
  bool accepts(char32_t ch) const;
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* multi_ = nullptr;
  std::uint32_t style_ = 0;
  int limit_ = 0;
  bool modified_ = false;
  std::function<bool(char32_t)> charFilter_;
  std::function<void(char32_t)> charRefused_;

  // Edits that own every change of their text (the numeric edit) and a text colour alone.
 public:
  // Keeps the widget's own drag and drop and context menu out (its keys, clipboard keys and
  // middle-button paste stay out while the handlers do not pass them on), so every change
  // goes through the handlers.
  void keepWidgetInputOut();
  void setTextColor(Color text);  // the background stays
  int caretIndex() const;  // the character the caret stands before (the moving end)
  // A check on every typed character (and pasted, multi-line) beside the style's; a refused one is
  // dropped and handed to onRefused (a beep, say). An empty check takes everything.
  void setCharFilter(std::function<bool(char32_t)> accept, std::function<void(char32_t)> onRefused = {});

 protected:
  // WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR and EM_SETSEL; the defaults do the edit's own.
  virtual LParam onCut();
  virtual LParam onCopy();
  virtual LParam onPaste();
  virtual LParam onClear();
  virtual LParam onSetSel(int start, int end);
};

}  // namespace plat
