// The skinned login page: the account (typed, verified by a web interface, or the visitor's),
// the quote server of the main login kind and a line profile, stored for the connection.
#pragma once

#include "controls/LoginPos.h"
#include "common/settings/CommSettingsRecords.h"
#include "controls/OstBaseDialog.h"
#include "controls/OstEdit.h"
#include "platform/paint/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

class CCommunicationDllApp;

inline constexpr std::uint32_t kIddLoginPage = 11010;
inline constexpr int kIdcLoginUser = 1007;
inline constexpr int kIdcLoginPassword = 1008;
inline constexpr int kIdcSaveAccount = 11005;
inline constexpr int kIdcLoginAddress = 1068;
inline constexpr int kIdcLoginHtml = 10465;
// Hot areas of the skin.
inline constexpr int kHotClose = -9999;
inline constexpr int kHotSelfFirst = -9901;  // -9901 to -9905
inline constexpr int kHotSelfLast = -9905;
inline constexpr int kHotConnect = -9911;
inline constexpr int kHotVisitor = -9912;
inline constexpr int kHotSetting = -9913;
inline constexpr int kHotProfileFirst = -8802;  // -8802 to -8805: line profiles 2 to 5
inline constexpr int kHotProfileLast = -8805;
// Brannock.ini: the user page's settings.
inline constexpr const char* kUserPageSection = "用户页面";
inline constexpr const char* kVerifyInterfaceKey = "验证接口";
inline constexpr const char* kVerifyAddressKey = "验证地址";
inline constexpr const char* kVisitorNameKey = "游客身份";
inline constexpr const char* kVisitorPrefixKey = "游客前缀";
inline constexpr const char* kVisitorSuffixKey = "游客密码后缀";
inline constexpr const char* kDefaultVisitorPrefix = "guest_";
inline constexpr const char* kDefaultVisitorSuffix = "8888";
inline constexpr const char* kNoNetworkText = "网络异常：请检查网络连接";

// One position key of the page and its control or hot area, in placing order.
struct LoginPosKey {
    const char* key;
    int id;
};
extern const LoginPosKey kLoginPosKeys[];
extern const std::size_t kLoginPosKeyCount;

class CConnectLoginPage : public COstBaseDialog {
public:
    CConnectLoginPage(std::uint32_t templateId, int flags, plat::Window* parent = nullptr);
    ~CConnectLoginPage() override;

    CommConnectInfo* m_pCallerBlock = nullptr;
    const std::vector<ControlItem>& Items() const { return m_items; }
    int HoverIndex() const { return m_nHover; }

    // Switches to line profile n (2 to 5), then logs in.
    void OnLineProfile(int n);
    // The address box's choice as the main login kind's current server (written when save).
    void OnAddressChoice(bool save);
    // The server the address list shows, read from the settings; false when there is none.
    bool ChosenServer(CommConnectInfo& server, std::string& name);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onPaint(plat::Dc& dc) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onTimer(std::uint32_t timerId) override;
    void onDestroy() override;

private:
    bool RunItem(const ControlItem& item);
    void FillAddressCombo();
    void OpenSettings();
    void ShowHostWindow();
    // The account of mode 1: the edits, or the verification interface's answer; false keeps
    // the page open.
    bool TakeAccount();
    std::string SettingPath(const char* file) const;

    std::uint32_t m_nTemplateId;
    int m_nFlags = 0;
    plat::Bitmap m_skin;
    int m_nHover = 0;
    std::vector<ControlItem> m_items;
    COstEdit m_userEdit;
    COstEdit m_passwordEdit;
};

// The options entry's login dialog: reloads the site record, marks it as edited from the
// login page, shows the page with the caller's title; 1 when it ended with OK.
int ShowLoginDialog(CCommunicationDllApp& app, plat::WindowId parent, const std::string& title, int flags,
                    CommConnectInfo* block);

// The text of a web address (HTTP GET, status 200, a small body), empty on any failure.
std::string FetchUrlText(const std::string& url);
