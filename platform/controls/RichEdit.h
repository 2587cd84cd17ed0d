// Rich edit: coloured appended text, selection, character formats, trimming to a line count.
#pragma once

#include "platform/controls/Control.h"

#include <vector>

class QTextEdit;

namespace plat {

inline constexpr std::uint32_t CFM_BOLD = 0x1;
inline constexpr std::uint32_t CFM_ITALIC = 0x2;
inline constexpr std::uint32_t CFM_UNDERLINE = 0x4;
inline constexpr std::uint32_t CFM_FACE = 0x20000000;
inline constexpr std::uint32_t CFM_COLOR = 0x40000000;
inline constexpr std::uint32_t CFM_SIZE = 0x80000000;
inline constexpr std::uint32_t CFE_BOLD = 0x1;
inline constexpr std::uint32_t CFE_ITALIC = 0x2;
inline constexpr std::uint32_t CFE_UNDERLINE = 0x4;
inline constexpr std::uint32_t CFE_AUTOCOLOR = 0x40000000;

// A link click: EN_LINK in WM_NOTIFY with the mouse message and the link's character range.
inline constexpr int EN_LINK = 0x070B;

struct CharRange {
  int cpMin = 0;
  int cpMax = 0;  // one past the last character
  friend bool operator==(const CharRange&, const CharRange&) = default;
};

struct EnLink {
  NotifyHeader hdr;  // first, so a handler may take the header for the whole record
  MsgId msg = 0;     // WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, ...
  WParam wParam = 0;
  LParam lParam = 0;  // the client point, as makeLParam(x, y)
  CharRange chrg;
};

struct CharFormat {
  std::uint32_t mask = 0;     // CFM_*
  std::uint32_t effects = 0;  // CFE_*
  int heightTwips = 0;        // CFM_SIZE: character height in twips (1/20 point)
  Color color = 0;
  std::string faceName;
};

class RichEdit : public Control {
 public:
  // The widget goes while this object is still whole (its signals reach our handlers).
  ~RichEdit() override { destroy(); }
  bool create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id,
              std::uint32_t exStyle = WS_EX_CLIENTEDGE);
  void setText(const std::string& text) override;
  std::string text() const override;

  // Appends text in a colour at the end (and keeps it in view).
  void appendText(const std::string& text, Color color = kNoColor);
  void setSel(int start, int end);
  void getSel(int* start, int* end) const;
  std::string selectedText() const;
  void replaceSel(const std::string& text);
  bool setSelectionCharFormat(const CharFormat& cf);
  bool setDefaultCharFormat(const CharFormat& cf);
  CharFormat selectionCharFormat() const;
  Color colorAt(int pos) const;
  void setBackgroundColor(Color c);
  void setReadOnly(bool on);
  int lineCount() const;
  int textLength() const;
  // Drops the oldest lines beyond maxLines (logs that keep growing use this).
  void trimToLines(int maxLines);
  void setAutoTrim(int maxLines) { autoTrim_ = maxLines; }

  // Links: with detection on, web, mail and file addresses in the text are shown as links
  // and a mouse press or release on one sends EN_LINK to the parent first; a non-zero answer
  // keeps the click from the edit.
  void setAutoUrlDetect(bool on);
  bool autoUrlDetect() const { return autoUrl_; }
  // The character ranges of the links in the text now, in order.
  std::vector<CharRange> linkRanges() const;
  // The character at a client point (the nearest one), -1 without text.
  int charFromPos(Point client) const;
  // The client point of a character's top-left corner.
  Point posFromChar(int ch) const;
  // Hides the selection's highlight (the selection itself stays).
  void hideSelection(bool hide);
  void scrollCaret();
  // EM_HIDESELECTION, EM_SCROLLCARET.
  LParam windowProc(MsgId msg, WParam w, LParam l) override;

  // The edit menu's operations: through the clipboard, and undoing the user's last edit.
  void undo();
  void cut();
  void copy();
  void paste();
  // Whether there is an edit to undo, and text on the clipboard an editable box can take.
  bool canUndo() const;
  bool canPaste() const;

 private:
  QTextEdit* edit_ = nullptr;
  int autoTrim_ = 0;
  // Links.
  bool linkMouse(MsgId msg, Point client, std::uint32_t flags);
  void markLinks();
  bool autoUrl_ = false;
  bool linkHooked_ = false;
};

}  // namespace plat
