// The tool bar's part in the customise dialog: a text-options row below the lists, the
// owner-drawn button lists in the bar's images, and the text option applied at once.
#pragma once

#include "platform/controls/ComboBox.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/controls/Static.h"
#include "platform/frame/ToolBarCtrl.h"

#include <memory>

class CToolBarEx;

// The text-options combo and its label.
inline constexpr std::uint32_t kCustomizeTextCombo = 1000;
inline constexpr std::uint32_t kCustomizeIconCombo = 1001;
inline constexpr std::uint32_t kCustomizeTextLabel = 0xFFFF;

class CCustomizeDialog {
public:
    CCustomizeDialog(CToolBarEx* bar, int textOptions, int iconOptions);
    ~CCustomizeDialog();
    CCustomizeDialog(const CCustomizeDialog&) = delete;
    CCustomizeDialog& operator=(const CCustomizeDialog&) = delete;

    // The dialog window was made: adds the row, grows the window, takes over the lists.
    void Attach(plat::TbCustomizeDialog& dlg);
    void Detach();
    bool IsAttached() const { return m_dlg.dialog != nullptr; }

    void SetTextOptions(int option);
    void SetIconOptions(int option) { m_nIconOptions = option; }
    int GetTextOptions() const { return m_nTextOptions; }
    int GetIconOptions() const { return m_nIconOptions; }
    plat::ComboBox* GetTextCombo() const { return m_pTextCombo.get(); }

    // The messages of the dialog that the bar answers; true when answered.
    bool OnMessage(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result);
    void OnMeasureItem(plat::MeasureItemStruct& mis) const;
    void OnDrawItem(plat::DrawItemStruct& dis) const;
    void OnTextSelEnd();
    void ReadSysColors();

private:
    CToolBarEx* m_pToolBar;
    std::unique_ptr<plat::ComboBox> m_pIconCombo;  // never made
    std::unique_ptr<plat::ComboBox> m_pTextCombo;
    std::unique_ptr<plat::Static> m_pIconLabel;    // never made
    std::unique_ptr<plat::Static> m_pTextLabel;
    int m_nTextOptions;
    int m_nIconOptions;
    plat::Color m_clrHighlightText, m_clrBtnText, m_clrHighlight, m_clrBtnFace, m_clrGrayText, m_clrBtnShadow,
        m_clrBtnHilight;
    plat::TbCustomizeDialog m_dlg;
};
