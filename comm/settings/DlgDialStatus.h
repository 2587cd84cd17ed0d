// The dial status dialog "正在与 %s 连接...": dials a phone-book entry, shows the progress with
// an animated icon, and hangs up on failure or cancel.
#pragma once

#include "common/settings/DialupRecords.h"
#include "controls/OstBaseDialog.h"
#include "platform/paint/Image.h"

#include <array>
#include <cstdint>
#include <string>

constexpr std::uint32_t kIddDialStatus = 1050;
constexpr int kIdcDialStatusHidden = 1000;
constexpr int kIdcDialStatusText = 1053;
constexpr int kIdcDialStatusPicture = 1055;
// The dial progress posted to the status dialog: wParam the state or -1, lParam the error.
constexpr plat::MsgId kMsgDialEvent = 1801;
constexpr std::uint32_t kDialAnimationTimer = 1;
constexpr std::uint32_t kDialAnimationPeriodMs = 500;
constexpr int kDialIconCount = 4;
// Room of the caption, terminator included.
constexpr std::size_t kDialCaptionSize = 80;

// The notifier handed to the dial call: posts each event to the dialog that is dialling.
void DialEventCallback(std::uint32_t message, std::int32_t state, std::uint32_t error);

class CDlgDialStatus : public COstBaseDialog {
public:
    // After DoModal *connection is non-zero exactly when the line is up.
    CDlgDialStatus(std::uint32_t* connection, const RasDialParams& params, plat::Window* parent = nullptr);
    ~CDlgDialStatus() override;

    std::string m_strEntryName;
    int m_nAnimateStep = 1;
    int m_nAnimateIndex = -1;
    int m_bConnected = 0;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void onTimer(std::uint32_t timerId) override;
    void onDestroy() override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void OnDialEvent(std::int32_t state, std::uint32_t error);
    void DrawFrame();

    std::uint32_t* m_phConnection;
    RasDialParams m_params;
    std::array<plat::Icon, kDialIconCount> m_icons;
};
