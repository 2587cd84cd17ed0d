// The special information page: it shows a window of the news library libOstNewsDll.so over
// its whole area and tells the library to close when the page is released.
#pragma once

#include "view/ViewCutPage.h"

#include <string>

class WicklowBinding;

inline constexpr const char* kNewsLibraryName = "libOstNewsDll.so";

class CViewSpecial : public CViewCutPage {
public:
    // The close request's one 16-bit value.
    static constexpr std::int16_t kCloseRequest = 2;

    CViewSpecial() = default;

    // The news library's window shown in the page (not owned), and the title's string id.
    void SetContentWindow(plat::Window* window) { m_pContent = window; }
    plat::Window* GetContentWindow() const { return m_pContent; }
    void SetTitleStringId(int id) { m_nTitleId = id; }

    // The process-wide binding, made (and the library tried) when there is none.
    static WicklowBinding* GetNewsLibrary();
    static bool HasNewsLibraryBinding();

    std::string GetTitleText() override;
    // Places the content window over the rectangle (the view's for an empty one) with its border
    // outside the page.
    void RecalcPageLayout(plat::Rect rect, int flag) override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    // A key-down of Esc and characters are sent to the page itself (1); the library's info
    // requests go on to the child frame (0); anything else 0.
    plat::LParam OnCommData(plat::WParam w, plat::LParam l) override;
    // Forgets the content window, sends the library the close request and frees the binding.
    void ReleaseDrawObjects() override;

protected:
    void onNcDestroy() override;

private:
    plat::Window* m_pContent = nullptr;
    int m_nTitleId = -1;
};

void RegisterSpecialPageClass();
