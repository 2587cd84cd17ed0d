// The print preview frame: a view's pages drawn as the printer would get them, shown one at a
// time in a window of their own.
#pragma once

#include <vector>

#include "platform/frame/Print.h"
#include "platform/paint/Image.h"
#include "platform/ui/Window.h"

namespace plat {

class FrameWindow;
class View;

// The preview's commands (its bar's buttons).
inline constexpr std::uint32_t AFX_ID_PREVIEW_CLOSE = 0xE300;
inline constexpr std::uint32_t AFX_ID_PREVIEW_NEXT = 0xE302;
inline constexpr std::uint32_t AFX_ID_PREVIEW_PREV = 0xE303;
inline constexpr std::uint32_t AFX_ID_PREVIEW_PRINT = 0xE304;
inline constexpr std::uint32_t AFX_ID_PREVIEW_ZOOMIN = 0xE305;
inline constexpr std::uint32_t AFX_ID_PREVIEW_ZOOMOUT = 0xE306;

class PrintPreview : public Window {
 public:
  PrintPreview();
  ~PrintPreview() override;

  // Draws every page of the view (its printing handlers, without the dialog) and shows the
  // preview window over the view's frame. False when the view has no window.
  bool open(View& view, const PrintSettings& settings, const Rect& screenRect = {});
  void close() { destroy(); }
  // The preview as the client of a frame of the program's own, whose bars stand in for the
  // preview's buttons (their commands reach onCommand through the frame). False when the view
  // or the frame has no window.
  bool openInFrame(FrameWindow& frame, View& view, const PrintSettings& settings);
  // Draws the pages again from the view (what it prints has changed), keeping the page shown
  // where it still exists. False when the view is gone.
  bool refresh();

  int pageCount() const { return int(pages_.size()); }
  int currentPage() const { return current_ + 1; }  // from 1
  bool nextPage();
  bool previousPage();
  const Image& pageImage(int index) const;
  // 1: the page fits the window; 2 and 3: twice and three times that.
  int zoom() const { return zoom_; }
  bool zoomIn();
  bool zoomOut();
  // Prints the view with the preview's settings (the print dialog first) and closes the
  // preview; the pages printed, or -1.
  int printNow();

 protected:
  void onPaint(Dc& dc) override;
  void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
  bool onCommand(std::uint32_t id, std::uint32_t code, WindowId from) override;

 private:
  // The pages of the view as its printing handlers draw them; false when it refuses.
  bool renderPages(View& view);

  std::vector<Image> pages_;
  int current_ = 0;
  int zoom_ = 1;
  WindowId view_ = 0;
  PrintSettings settings_;
};

}  // namespace plat
