// The order-entry bar (bar type 0x1007 of the main frame): starts the simulated-trading client,
// shows its window inside the bar, passes it commands and ticket requests for the instruments
// of Exchange/Setting/Config.ini, and keeps the bar's height there.
#pragma once

#include "controls/ExtControlBarOst.h"
#include "platform/ui/Ipc.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat { class ForeignWindow; class Dc; }
struct StockUserInfo;

inline constexpr std::uint16_t kOrderEntryBarKey = 0x1007;

class CDlgToolBarInfoXiaDan : public CExtControlBarOst {
public:
    static constexpr int kDefaultHeight = 180;
    static constexpr std::uintptr_t kTicketRequest = 3344;

    CDlgToolBarInfoXiaDan();
    ~CDlgToolBarInfoXiaDan() override;

    // Creates the bar docked at the bottom of the frame at its stored height.
    bool CreateBar(plat::FrameWindow& frame, std::uint32_t style, std::uint32_t id, int width);

    // Sends the client WM_COMMAND 2 (close) when it is attached and alive; true when sent.
    bool CloseClient();
    // The same with 2035: the client logs in with the account just stored.
    bool NotifyClientLogin();
    // Appends the bar's instruments; 0.
    int GetCodes(std::vector<StockUserInfo*>* codes) const;
    const std::vector<StockUserInfo*>& Instruments() const { return m_instruments; }
    // The client as the last record 5 named it; invalid before.
    std::optional<plat::RemoteWindow> ClientWindow() const;
    // Exchange/Setting/Config.ini below the program folder.
    static std::string ConfigFile();
    // [高度] 模拟高度 of it, 180 when missing.
    static int ReadDockedHeight();
    // The client program and the arguments it is started with.
    std::string ClientProgram() const;
    std::vector<std::string> ClientArguments() const;
    // The bar's own handle as the client addresses it.
    std::uint64_t RemoteHandle() const;

    // Whether the client's window shows inside the bar.
    bool HoldsClient() const;
    // The client's window goes and comes with the bar.
    void ShowClient(bool shown);

    void DoPaint(plat::Dc& dc);

protected:
    int OnCreate() override;
    void RecalcLayout() override;
    void onPaint(plat::Dc& dc) override;
    bool onCopyData(std::uint64_t from, const plat::CopyData& data) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    void onDestroy() override;
    void onTimer(std::uint32_t timerId) override;

private:
    bool StartClient();
    void ReadInstruments();
    void SaveHeight();
    void OnTicketRequest(const std::uint8_t* request);
    // The client's window, when its process still runs.
    bool ClientAlive() const;
    bool SendCommand(std::uintptr_t command);
    // Shows the client's window inside the bar; true when it is there or can never be.
    bool EmbedClient();
    // The same, tried again while the client's window is not yet on the screen.
    void EmbedClientWhenShown();

    std::vector<StockUserInfo*> m_instruments;
    std::unique_ptr<std::array<std::uint8_t, 20>> m_pClientRecord;
    std::unique_ptr<plat::ForeignWindow> m_foreign;
    int m_nDockedHeight = kDefaultHeight;
    int m_nSavedHeight = -1;
    int m_nEmbedTries = 0;
};
