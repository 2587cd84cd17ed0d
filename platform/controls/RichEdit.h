// Rich edit: coloured appended text, selection, character formats, trimming to a line count.
#pragma once

#include "platform/controls/Control.h"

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

 private:
  QTextEdit* edit_ = nullptr;
  int autoTrim_ = 0;
};

}  // namespace plat
