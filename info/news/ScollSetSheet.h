// The ticker's settings sheet: one page "外观设置" of colours, font, speed and click mode, which
// edits the tickers' shared settings at once.
#pragma once

#include "controls/KtPropertySheetBase.h"
#include "controls/OstPropertyPage.h"

#include <cstdint>
#include <string>

class CSetProperty : public COstPropertyPage {
public:
    static constexpr std::uint32_t kTemplateId = 133;
    static constexpr int kWindowSwatch = 1014;
    static constexpr int kSpeedSlider = 1009;
    static constexpr int kStripSwatch = 1004;
    static constexpr int kTextSwatch = 1010;
    static constexpr int kFontButton = 1008;
    static constexpr int kOneClick = 1011;
    static constexpr int kSecondClick = 1012;
    static constexpr int kSliderMax = 100;

    CSetProperty();

    // The interval for a slider position (0 stops), and the position that shows an interval.
    static int IntervalOfPosition(int position);
    static int PositionOfInterval(int interval);
    // "%s,%i": the face and the absolute height.
    static std::string FontButtonText();

    // The slider was let go at its position.
    void OnSpeedReleased();
    // A swatch colour pick at a screen point; false when no swatch lies there.
    bool PickColourAt(plat::Point screen);
    void OnFontButton();

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
};

class CScollSetSheet : public CKtPropertySheetBase {
public:
    // The caption and the parent are not used: the sheet has no caption of its own.
    CScollSetSheet(const std::string& caption, plat::Window* parent);

    CSetProperty& Page() { return m_page; }

protected:
    bool onInitDialog() override;

private:
    CSetProperty m_page;
};
