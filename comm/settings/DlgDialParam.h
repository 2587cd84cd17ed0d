// The dial parameter dialog "连接到": the phone number, user name and password of a phone-book
// entry, checked by the user before the library dials it.
#pragma once

#include "common/settings/DialupRecords.h"
#include "controls/OstBaseDialog.h"

#include <string>

constexpr std::uint32_t kIddDialParam = 1000;
constexpr int kIdcDialEntryName = 1000;
constexpr int kIdcDialUserName = 1002;
constexpr int kIdcDialPassword = 1004;
constexpr int kIdcDialPhoneNumber = 1006;
constexpr int kIdcDialSavePassword = 1009;
// Shown for an entry without a number of its own; never stored back.
inline constexpr const char* kDefaultPhoneNumber = "<缺省号码>";

class CDlgDialParam : public COstBaseDialog {
public:
    // The phone number, user name and password go back into *params on IDOK.
    CDlgDialParam(RasDialParams* params, plat::Window* parent = nullptr);

    std::string m_strEntryName;
    std::string m_strPhoneNumber;
    std::string m_strUserName;
    std::string m_strPassword;
    int m_bSavePassword = 0;  // set by the caller before, read after IDOK

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void doDataExchange(plat::DataExchange& dx) override;

private:
    RasDialParams* m_pParams;
};
