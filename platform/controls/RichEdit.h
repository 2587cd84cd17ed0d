// Rich edit: coloured appended text, selection, character formats, trimming to a line count.
#pragma once

#include "platform/controls/Control.h"

#include <memory>
#include <vector>

class QTextCursor;

namespace plat {

namespace detail {
class TextWidget;
}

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

// Event mask bits (setEventMask): which notices the edit sends its parent.
inline constexpr std::uint32_t ENM_CHANGE = 0x1;
inline constexpr std::uint32_t ENM_SELCHANGE = 0x80000;
inline constexpr std::uint32_t ENM_PROTECTED = 0x200000;
// Link clicks (EN_LINK); the edit reports them with automatic link detection on.
inline constexpr std::uint32_t ENM_LINK = 0x4000000;
// The notice before a change of the text: EN_PROTECTED in WM_NOTIFY (an EnProtected record).
inline constexpr int EN_PROTECTED = 0x0704;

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

// What is about to change the text: msg is WM_CHAR (wParam the character), EM_REPLACESEL,
// WM_KEYDOWN (wParam VK_DELETE or VK_BACK), WM_CUT, WM_PASTE, or another message (WM_SETTEXT,
// EM_UNDO, a key the edit handles itself); chrg is the selection the change replaces.
struct EnProtected {
  NotifyHeader hdr;
  MsgId msg = 0;
  WParam wParam = 0;
  LParam lParam = 0;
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
  RichEdit();
  ~RichEdit() override;
  bool create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id,
              std::uint32_t exStyle = WS_EX_CLIENTEDGE);
  // Before create: the edit holds a source text of many lines, laid out line by line, so a
  // change costs its own lines whatever the length of the text (no alignment, no rich text).
  void setSourceLayout(bool on) { sourceLayout_ = on; }
  void setText(const std::string& text) override;
  std::string text() const override;

  // Appends text in a colour at the end (and keeps it in view).
  void appendText(const std::string& text, Color color = kNoColor);
  void setSel(int start, int end);
  void getSel(int* start, int* end) const;
  std::string selectedText() const;
  // Replaces the selection (one undoable edit), the caret after the new text.
  void replaceSel(const std::string& text);
  // Replaces the whole text as one undoable edit (setText leaves nothing to undo).
  void replaceAll(const std::string& text);
  bool setSelectionCharFormat(const CharFormat& cf);
  bool setDefaultCharFormat(const CharFormat& cf);
  CharFormat selectionCharFormat() const;
  Color colorAt(int pos) const;
  // A range's format and text, without moving the selection (line breaks as "\n").
  bool setRangeCharFormat(int start, int end, const CharFormat& cf);
  std::string textRange(int start, int end) const;
  // Changes between these come as one: the edit lays its text out and sends EN_CHANGE once, at
  // the end (nested pairs count).
  void beginBatch();
  void endBatch();
  // Whether every character of [start, end) has that colour and boldness.
  bool rangeHasFormat(int start, int end, Color color, bool bold) const;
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
  // EM_HIDESELECTION, EM_SCROLLCARET, EM_SETSEL.
  LParam windowProc(MsgId msg, WParam w, LParam l) override;

  // Lines (paragraphs), in characters: the first character of a line (-1 the caret's line;
  // -1 past the last line), the length of the line holding a character, the line of a
  // character (-1 the caret's), and a line's text.
  int lineIndex(int line = -1) const;
  int lineLength(int ch) const;
  int lineFromChar(int ch = -1) const;
  std::string lineText(int line) const;
  // Drops that don't come from the edit itself (other windows, other programs) are refused;
  // dragging the edit's own selection, typing and pasting stay as they are. After create.
  void refuseOutsideDrops(bool on);
  // Scrolls the text by whole lines (negative: up) as far as it goes; the lines it moved.
  int lineScroll(int lines);
  // The line (paragraph) shown first at the top of the client area; 0 at the top.
  int firstVisibleLine() const;
  // The height of a text line in pixels (the font's line spacing).
  int lineHeight() const;
  // Whether the end of the text shows, so nothing is left to scroll down.
  bool isScrolledToEnd() const;
  // Tab stops a fixed distance apart, in twips.
  void setTabStops(int twips);
  // The text starts this many pixels in from the left and top edges of the client area (the
  // formatting rectangle's inset), in the edit's background; it stays for every new text.
  void setTextInset(int left, int top);
  // With redraw off the edit paints nothing until it is turned on again (many changes in a row).
  void setRedraw(bool on);
  // The notices sent (ENM_*): EN_PROTECTED goes only with ENM_PROTECTED; EN_CHANGE always.
  void setEventMask(std::uint32_t mask) { eventMask_ = mask; }
  std::uint32_t eventMask() const { return eventMask_; }
  // Typing through characters: printable keys and Enter change nothing on their key-down; the
  // WM_CHAR that follows types them (onChar below), so a handler of the character runs before
  // the text changes. Off by default: the edit types on the key-down.
  void setTypingByChar(bool on) { typingByChar_ = on; }

  // The edit menu's operations: through the clipboard, and undoing the user's last edit.
  void undo();
  void cut();
  void copy();
  void paste();
  // Whether there is an edit to undo, and text on the clipboard an editable box can take.
  bool canUndo() const;
  bool canPaste() const;

 protected:
  // Types a character when typing goes through characters; else the edit's own handling.
  void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
  // Sends the notice before a change; false when the parent refuses it.
  bool noticeChange(MsgId cause, WParam w = 0);

 private:
  bool beforeKey(int key, bool types, bool cut, bool paste, bool undo);
  std::unique_ptr<detail::TextWidget> edit_;
  bool sourceLayout_ = false;
  std::unique_ptr<QTextCursor> batch_;
  int batchDepth_ = 0;
  std::uint32_t eventMask_ = ENM_CHANGE;
  bool typingByChar_ = false;
  int autoTrim_ = 0;
  int insetLeft_ = -1;  // -1: the edit's own margins
  int insetTop_ = -1;
  void applyInset();
  // Links.
  bool linkMouse(MsgId msg, Point client, std::uint32_t flags);
  void markLinks();
  bool autoUrl_ = false;
  bool linkHooked_ = false;
};

}  // namespace plat
