// The account password query "查询指定帐号密码": builds the query record for an account, hands
// it on for sending, and shows the answers that come back to it.
#pragma once

#include "comm/settings/ByteBuffer.h"
#include "common/settings/CommSettingsRecords.h"
#include "controls/OstBaseDialog.h"

#include <functional>
#include <string>

constexpr std::uint32_t kIddUserPwdSearch = 30885;
constexpr int kIdcQueryAccount = 11042;

constexpr std::size_t kPasswordQuerySize = 684;
constexpr std::uint16_t kPasswordQueryType = 0x080E;
// The fixed word of the query protocol at offset 4.
constexpr std::int32_t kPasswordQueryProtocolWord = 1;
constexpr std::uint16_t kPasswordQuerySubType = 83;
constexpr std::size_t kPasswordAnswerText = 84;
constexpr std::size_t kPasswordAnswerTextWidth = 128;

struct PasswordQueryRecord : CommRecordBytes<kPasswordQuerySize> {
    static constexpr std::size_t kType = 0;
    static constexpr std::size_t kProtocol = 4;
    static constexpr std::size_t kSubType = 16;
    static constexpr std::size_t kSiteUser = 20;    // 64
    static constexpr std::size_t kOne = 148;
    static constexpr std::size_t kAccount = 216;    // 32
    static constexpr std::size_t kSiteUserWidth = 64;
    static constexpr std::size_t kAccountWidth = 32;
};
static_assert(sizeof(PasswordQueryRecord) == kPasswordQuerySize);

// The record for an account (UTF-8), with the site user's raw bytes.
PasswordQueryRecord BuildPasswordQuery(const std::string& siteUserRaw, const std::string& account);
// The answer text of a received packet: the bytes at 84, bounded by the packet and the field.
std::string PasswordAnswerText(const ByteBuffer& answer);

class CUserPwdSearchDlg : public COstBaseDialog {
public:
    // send gets each query record; the answers arrive as "OST Comm Data" with wParam 0 and a
    // ByteBuffer, or wParam 1 and an error text (UTF-8).
    using Sender = std::function<void(const ByteBuffer&)>;
    CUserPwdSearchDlg(std::string siteUserRaw, Sender send);

    std::string m_strAccount;

protected:
    void OnOK() override;
    void doDataExchange(plat::DataExchange& dx) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    std::string m_siteUser;
    Sender m_send;
};
