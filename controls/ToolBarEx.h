// The customisable tool bar under every tool bar of the frames: text and icon options shared by
// all bars, the customise dialog, the saved state, drop-down menus, the chevron menu of cut-off
// buttons, its own layout with embedded controls, and the flat borders and gripper.
#pragma once

#include "controls/OstMenu.h"
#include "controls/OstToolBarImages.h"
#include "platform/frame/ToolBarCtrl.h"

#include <cstdint>
#include <forward_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCustomizeDialog;

// Text options.
inline constexpr int kTextOptionLabels = 0;     // "显示文字标签"
inline constexpr int kTextOptionRight = 1;      // "选择性地将文字置于右侧"
inline constexpr int kTextOptionNone = 2;       // "无文字标签"
// Icon options and their image sizes.
inline constexpr int kIconOptionSmall = 0;
inline constexpr int kIconOptionLarge = 1;
inline constexpr plat::Size kSmallIconSize{16, 15};
inline constexpr plat::Size kLargeIconSize{24, 24};
// Where the text option lives in the application profile.
inline constexpr const char* kToolBarSection = "工具条";
inline constexpr const char* kToolBarTextKey = "工具条-DispText";
// The saved state: the registry key, the profile section and its keys.
inline constexpr const char* kToolBarRegKey = "Software\\Pellow Corp\\Client Software\\Corvane\\Toolbar Settings";
inline constexpr const char* kToolBarValueFormat = "ToolBars-%i";
inline constexpr const char* kToolbarSettingSection = "Toolbar Setting";
inline constexpr const char* kTextOptionsKey = "TextOptions";
inline constexpr const char* kIconOptionsKey = "IconOptions";
inline constexpr std::size_t kSavedStateLimit = 260;
// The chevron glyphs: the shared small-image strip, 9 pixels a glyph, magenta the mask.
inline constexpr std::uint32_t kToolBarGlyphBitmap = kIdbSmallImages;
inline constexpr int kToolBarGlyphWidth = 9;
inline constexpr int kToolBarGlyphCount = 22;
inline constexpr plat::Color kToolBarGlyphMask = plat::rgb(255, 0, 255);
// The layout's numbers.
inline constexpr int kChevronZone = 60;          // right inner border of a vertical bar
inline constexpr int kChevronHorzWidth = 24;     // the zone's part of a horizontal bar
inline constexpr int kChevronVertHeight = 50;    // ... and of a vertical one
inline constexpr int kGripperWidth = 7;
inline constexpr int kMinFittedLength = 48;
inline constexpr int kMainXPBarId = 30859;
inline constexpr int kSharedRowFirst = 24201;
inline constexpr int kSharedRowLast = 24205;
// The dock bars at the left and the right of a frame.
inline constexpr std::uint32_t kDockBarLeftId = 59420;
inline constexpr std::uint32_t kDockBarRightId = 59421;

// The size-parent step of a frame's layout: the room left, what the bars took.
struct SizeParentParams {
    plat::Rect rect;
    plat::Size sizeTotal{0, 0};
    bool bStretch = false;
    bool bDefer = true;  // positions the bar (the deferred-positioning handle of the original)
};

class CToolBarEx : public plat::ToolBarCtrl {
public:
    // One button as the bar took it at its last reload.
    struct CToolBarButtonInfo {
        plat::TbButton tbinfo;
        std::string btnText;
        bool bInitiallyVisible = true;
    };
    struct DropDownInfo {
        std::uint32_t idCommand = 0;
        std::uint32_t idMenu = 0;
    };

    CToolBarEx();
    ~CToolBarEx() override;
    CToolBarEx(const CToolBarEx&) = delete;
    CToolBarEx& operator=(const CToolBarEx&) = delete;

    // Whether a button shows its label in text option 1.
    virtual bool HasButtonText(std::uint32_t id) { return true; }
    // The bar's own inset of a rectangle; also sets the right inner border.
    virtual void CalcInsideRect(plat::Rect& rect, bool bHorz);
    virtual plat::Size CalcFixedLayout(bool bStretch, bool bHorz);
    virtual plat::Size CalcDynamicLayout(int nLength, std::uint32_t dwMode);
    virtual void DrawGripper(plat::Dc& dc, const plat::Rect& rect);
    plat::Size calcDynamicLayout(int length, std::uint32_t mode) override { return CalcDynamicLayout(length, mode); }

    void ReloadButtons(const std::vector<CToolBarButtonInfo>* extra = nullptr);
    int GetTextOptions() const { return s_nTextOptions; }
    void SetTextOptions(int option, bool bUpdate = true);
    int GetIconOptions() const { return s_nIconOptions; }
    void SetIconOptions(int option, bool bUpdate = true);
    void UpdateButton(int index);
    void AutoSize();
    void autoSize() override { AutoSize(); }
    void SetDropDownMenu(std::uint32_t id, std::uint32_t menuId, std::uint32_t flags);
    bool SetDropDown(std::uint32_t id, std::uint32_t flags);
    bool IsVerticallyDocked() const;
    // Shows the control over the button of the command, which becomes a placeholder as wide as
    // the rectangle; the rectangle becomes the item's.
    plat::Window* InsertControl(plat::Window* control, plat::Rect& rect, std::uint32_t id);

    // The layout (over copies of the buttons whose enabled bit is inverted).
    plat::Size CalcLayout(std::uint32_t dwMode, int nLength = -1);
    plat::Size GetButtonSize(const std::vector<plat::TbButton>& buttons, int index, std::uint32_t dwMode) const;
    plat::Size CalcSize(const std::vector<plat::TbButton>& buttons, int count, std::uint32_t dwMode) const;
    int WrapToolBar(std::vector<plat::TbButton>& buttons, int count, int width, std::uint32_t dwMode) const;
    void SizeToolBar(std::vector<plat::TbButton>& buttons, int count, int length, bool bVert, std::uint32_t dwMode) const;
    // Reads through DefWindowProc (TB_GETBUTTON), so a bar may adjust what the layout sees.
    void GetButton(int index, plat::TbButton* button) const;
    // The control's own handling of a message.
    virtual plat::LParam DefWindowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) const;
    void SetButton(int index, const plat::TbButton& button);
    // The frame's layout step for this bar; 0.
    int OnSizeParent(SizeParentParams& layout);

    // What the class library's tool bar keeps and does.
    int m_cxLeftBorder = 6, m_cxRightBorder = 0, m_cyTopBorder = 2, m_cyBottomBorder = 0;
    int m_nMRUWidth = 32767;
    bool m_bDelayedButtonLayout = true;
    // Lays the buttons out now when a layout is pending (and with a commit).
    void Layout();
    // The double border added for each bordered side (0 in this program).
    static int s_cxBorder2, s_cyBorder2;
    // The bar's image bitmap (rebuilt on icon-option and colour changes); 0 when not known.
    std::uint32_t m_nImageBitmapId = 0;

    int GetBarID() const { return m_nBarID; }
    const std::vector<CToolBarButtonInfo>& GetButtonRecords() const { return m_ToolBarButtons; }
    // The chevron zone in client coordinates (empty when the bar has none).
    plat::Rect ChevronZone() const;
    // The overflow menu of the buttons cut off by the zone; false when there is no zone.
    bool BuildChevronMenu(COstMenu& menu) const;

    static int InstanceCount() { return s_nInstances; }
    // Forgets the main frame's row (its frame went away); the bars of the row then start at 0.
    static void ResetSharedRow() { s_nXPTop = s_nXPBottom = s_nXPWidth = 0; }
    static const plat::ImageList* GlyphList() { return s_pGlyphs.get(); }
    static CCustomizeDialog* OpenCustomizeDialog() { return s_pCustomizeDlg; }
    // Objects that go with the bar (embedded controls made by its owner).
    void AdoptObject(std::unique_ptr<plat::Window> object);

    int customize() override;

protected:
    bool onReflectNotify(plat::NotifyHeader* header, plat::LParam* result) override;
    void paintButtons(plat::Dc& dc) override;
    void paintMargins(plat::Dc& dc) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onCustomizeDialog(plat::TbCustomizeDialog& dlg, int phase) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

    // Handlers.
    virtual bool OnDropDown(plat::NmToolBar& nm);
    virtual void OnReset();
    virtual void OnSysColorChange();
    void SaveState();
    void RecalcParentLayout();

    int m_nBarID = -1;
    bool m_bHideChildWndOnVertical = true;
    std::string m_strRegKey = kToolBarRegKey;
    std::string m_strValueName;

private:
    friend class CCustomizeDialog;
    friend class CKtCJToolBar;
    void ApplyListStyle();
    void ApplyTextRows();
    void RebuildImages();
    void UpdateInsets();

    int m_nResButtons = 0;
    std::unique_ptr<std::vector<std::unique_ptr<plat::Window>>> m_pControls;
    std::forward_list<DropDownInfo> m_DropDowns;
    std::vector<CToolBarButtonInfo> m_ToolBarButtons;
    std::map<std::string, int> m_StringMap;
    plat::Color m_clrHighlight, m_clrShadow, m_clrFace;

    static int s_nTextOptions;
    static int s_nIconOptions;
    static std::unique_ptr<plat::ImageList> s_pGlyphs;
    static int s_nInstances;
    static CCustomizeDialog* s_pCustomizeDlg;
    // The shared row of the main frame's bars.
    static int s_nXPTop, s_nXPBottom, s_nXPWidth;
};
