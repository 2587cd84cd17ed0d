// The print preview frame: a view's pages drawn as the printer would get them, shown one at a
// time in a window of their own.
#pragma once

#include <vector>

#include "platform/frame/Print.h"
#include "platform/paint/Image.h"
#include "platform/ui/Window.h"

namespace plat {

class View;

class PrintPreview : public Window {
 public:
  PrintPreview();
  ~PrintPreview() override;

  // Draws every page of the view (its printing handlers, without the dialog) and shows the
  // preview window over the view's frame. False when the view has no window.
  bool open(View& view, const PrintSettings& settings, const Rect& screenRect = {});
  void close() { destroy(); }

  int pageCount() const { return int(pages_.size()); }
  int currentPage() const { return current_ + 1; }  // from 1
  bool nextPage();
  bool previousPage();
  const Image& pageImage(int index) const;

 protected:
  void onPaint(Dc& dc) override;
  void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;

 private:
  std::vector<Image> pages_;
  int current_ = 0;
};

}  // namespace plat
