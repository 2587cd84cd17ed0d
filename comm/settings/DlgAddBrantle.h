// The server entry dialog: name, address and port of a server of one kind, checked before OK.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <string>

inline constexpr std::uint32_t kIddAddBrantle = 137;
inline constexpr int kBrantleModeAdd = 1;
inline constexpr int kBrantleModeChange = 3;

class CDlgAddBrantle : public COstBaseDialog {
public:
    CDlgAddBrantle(plat::Window* parent, int mode, int kind);

    std::string m_strName;      // after OK: the section name (kind, "-", name)
    std::string m_strOldName;   // the name when the dialog opened, without prefix
    std::uint32_t m_nPort = 0;
    std::string m_strAddress;
    std::string m_strUser;
    std::string m_strPassword;
    int m_bSavePassword = 0;
    std::int8_t m_nLineKind = 0;
    int m_nMode = kBrantleModeAdd;
    std::uint8_t m_nKind = 1;

protected:
    bool OnInitDialog() override;
    void doDataExchange(plat::DataExchange& dx) override;
    void OnOK() override;
};

// The three broadband operators of the operator boxes, in their order.
inline constexpr const char* kLineKindNames[] = {"电信宽带", "网通宽带", "其他"};
inline constexpr int kLineKindCount = 3;
