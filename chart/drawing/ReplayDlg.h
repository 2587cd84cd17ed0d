// The semi-transparent history replay panel "历史播放器：": puts every K-line figure of the
// active view into replay mode and steps them together, by hand or by timer.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/base/HandleTable.h"
#include "platform/controls/Button.h"
#include "platform/controls/DateTimeCtrl.h"
#include "platform/controls/SliderCtrl.h"
#include "platform/frame/ToolBarCtrl.h"

#include <cstdint>
#include <vector>

class CDrawTechKLine;
class PaneHost;

class CReplayDlg : public COstBaseDialog {
public:
    // The panel's constant opacity, of 255.
    static constexpr std::uint8_t kOpacity = 180;
    static constexpr int kDefaultSpeed = 120;

    CReplayDlg(PaneHost* view, plat::Window* parent);
    ~CReplayDlg() override;

    // Steps every figure by n (each clamps its own position) and shows the position.
    void StepAll(int n);
    // "%d/%d" of the first figure's position and count, and the slider; "0/0" without one.
    void RefreshPosition();
    bool IsPlaying() const { return m_bPlaying != 0; }
    int GetSpeed() const { return m_nSpeed; }
    const std::vector<CDrawTechKLine*>& GetFigures() const { return m_figures; }
    plat::ToolBarCtrl& GetToolBar() { return m_toolBar; }
    // The timer id of automatic playback.
    std::uint32_t GetTimerId() const { return m_hTimer; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onTimer(std::uint32_t timerId) override;

private:
    bool SetupToolBar();
    void TogglePlay();
    void JumpToPicked();
    // Ends replay mode of every figure and the panel.
    void EndReplayAll();

    plat::ToolBarCtrl m_toolBar;
    plat::DateTimeCtrl m_date;
    plat::DateTimeCtrl m_time;
    plat::SliderCtrl m_slider;
    std::int32_t m_bPlaying = 0;
    std::vector<CDrawTechKLine*> m_figures;
    std::int32_t m_nSpeed = kDefaultSpeed;
    plat::Button m_jump;
    PaneHost* m_pView = nullptr;
    plat::HandleTable::Handle m_hTimer = plat::HandleTable::kNoHandle;
};
