// The search box: the grey hint while idle, the keyboard lookup of the formula library on
// focus, and instruments whose code or name holds the typed text listed as the user types.
#pragma once

#include "controls/ACListWnd.h"
#include "controls/OstEdit.h"
#include "platform/paint/Color.h"

#include <cstdint>
#include <string>
#include <vector>

// The hint, and the box's message to its parent (wParam what happened, lParam the control id).
inline constexpr const char* kSearchHint = "名称/代码/指标";
inline constexpr plat::MsgId kSearchBoxMessage = 0x1000;
inline constexpr plat::WParam kSearchNotifyUpdate = 0x400;  // EN_UPDATE: a searched change
inline constexpr plat::WParam kSearchNotifyKey = 0x100;     // WM_KEYDOWN: a step through the list
// Search modes: navigation keys move through a shown list; in an empty box they show it.
inline constexpr int kSearchModeNavigate = 1;
inline constexpr int kSearchModeShowOnKey = 16;
inline constexpr const char* kSearchFontName = "悬浮窗其他按钮";

class CACEdit : public COstEdit {
public:
    static constexpr plat::Color kTextColour = 0x808080;
    static constexpr plat::Color kBackColour = 0xFFFFFF;
    static constexpr plat::Color kInitialBrush = 0xA0A0A0;
    static constexpr plat::Color kHighlightBrush = 0xFF9B4F;  // RGB(79, 155, 255)
    // The list's first rectangle relative to the box.
    static constexpr int kListTop = 20;
    static constexpr int kListRight = 200;
    static constexpr int kListBottom = 200;

    CACEdit();
    ~CACEdit() override;

    // Once, after the edit window exists.
    void Setup();
    void SetSearchMode(int mode);
    int GetSearchMode() const { return m_nSearchMode; }
    void EnableSearch(bool on) { m_bSearchEnabled = on; }
    bool IsSearchEnabled() const { return m_bSearchEnabled; }
    void SetOwnerWindow(plat::WindowId owner) { m_hOwner = owner; }
    plat::WindowId GetOwnerWindow() const { return m_hOwner; }
    int GetWindowKind() const { return m_nWindowKind; }
    const std::string& GetTypedText() const { return m_strTyped; }
    bool IsHighlighted() const { return m_bHighlight; }
    // The colour the frame is drawn in now.
    plat::Color GetFrameColour() const { return m_bHighlight ? m_brHighlight : m_brBack; }

    // Every entry "<code> <name>" whose code or name holds the upper-cased text, in table order.
    static std::vector<std::string> CollectMatches(const std::string& text);
    void CollectMatches();
    // True when it handled the key.
    bool OnSearchKey(std::uint32_t key, bool fromList);
    CACListWnd& GetList() { return m_List; }

    bool preTranslateMessage(plat::Msg& msg) override;

protected:
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onMouseLeave() override;
    void onDestroy() override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void DrawFrame();
    void OnSetFocusReflect();
    void OnKillFocusReflect();
    void OnChangeReflect();
    void NotifyParent(plat::WParam what);
    bool IsNavigationKey(std::uint32_t key) const;

    std::string m_strTyped;
    int m_nSearchMode = 0;
    bool m_bSearchEnabled = false;
    int m_nWindowKind = -1;
    CACListWnd m_List;
    plat::WindowId m_hOwner = 0;
    plat::Color m_crText = kTextColour;
    plat::Color m_crBack = kBackColour;
    bool m_bHighlight = false;
    plat::Color m_brBack = kInitialBrush;
    plat::Color m_brHighlight = kHighlightBrush;
};
