#include "comm/settings/ConnectLoginPage.h"

#include "comm/settings/CommSettingsSheet.h"
#include "comm/settings/CommunicationDllApp.h"
#include "comm/settings/DlgItemState.h"
#include "comm/settings/HtmlCtrl.h"
#include "comm/settings/ServerKinds.h"
#include "comm/settings/SiteServerChoice.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/settings/IniFile.h"
#include "controls/BitmapFile.h"
#include "controls/ControlBinding.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/Screen.h"
#include "platform/system/Http.h"
#include "platform/system/Protect.h"
#include "platform/ui/App.h"
#include "platform/ui/Desktop.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

const LoginPosKey kLoginPosKeys[] = {
    {"Address", kIdcLoginAddress}, {"User", kIdcLoginUser},       {"PWD", kIdcLoginPassword},
    {"SaveAccount", kIdcSaveAccount}, {"CLOSE", kHotClose},       {"SelfBut1", -9901},
    {"SelfBut2", -9902},           {"SelfBut3", -9903},           {"SelfBut4", -9904},
    {"SelfBut5", -9905},           {"Connect", kHotConnect},      {"LoginBut1", kHotVisitor},
    {"Setting", kHotSetting},      {"Pos_HTML", kIdcLoginHtml},   {"LoginBut2", -8802},
    {"LoginBut3", -8803},          {"LoginBut4", -8804},          {"LoginBut5", -8805},
};
const std::size_t kLoginPosKeyCount = std::size(kLoginPosKeys);

namespace {

// The keys up to Pos_HTML are placed first; the profile buttons after the HTML area is made.
constexpr std::size_t kKeysBeforeProfiles = 14;
constexpr const char* kSkinFile = "login.bmp";
constexpr const char* kHoverSkinFile = "login_Adv.bmp";
constexpr const char* kUserCheckFile = "userCheckAddr.cfg";
constexpr const char* kLoginBoxSection = "登录框";
constexpr const char* kHideMainKey = "是否隐藏主窗口";
constexpr const char* kDataFolder = "data";
constexpr std::uint32_t kStartTimer = 1;
constexpr std::uint32_t kStartTimerMs = 500;
// What one edit gives the site record, and what it gives the verification request.
constexpr std::size_t kAccountChars = 63;
constexpr std::size_t kVerifyChars = 31;
constexpr std::size_t kVerifyFieldWidth = 32;
// The part of the site record a line profile keeps: user, password and the byte behind them.
constexpr std::size_t kKeptAccountBytes = 129;
constexpr int kFirstProfile = 2;
constexpr std::size_t kVisitorPrefixChars = 6;
// The verification interface answers a few short fields.
constexpr std::uint64_t kVerifyAnswerCap = 4096;
constexpr const char* kFetchAgent = "HttpClient";
// Beside the site record: the account typed for the verification interface.
constexpr const char* kVerifyUserKey = "验证用户";
constexpr const char* kVerifyPasswordKey = "验证密码";

const LoginPosKey* const kProfileKeys = kLoginPosKeys + kKeysBeforeProfiles;

plat::DialogTemplate MakeLoginTemplate(std::uint32_t id)
{
    plat::DialogTemplate t;
    t.id = id;
    t.style = plat::WS_POPUP;
    t.rect = {0, 0, 300, 200};
    t.editText(kIdcLoginUser, {10, 10, 100, 14});
    t.editText(kIdcLoginPassword, {10, 30, 100, 14}, plat::ES_PASSWORD);
    t.checkBox("保存账号", kIdcSaveAccount, {10, 50, 80, 10});
    t.comboBox(kIdcLoginAddress, {10, 66, 100, 80}, plat::CBS_DROPDOWNLIST);
    t.ltext("", kIdcLoginHtml, {120, 10, 170, 120});
    t.defPushButton("登录", plat::IDOK, {180, 180, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {240, 180, 50, 14});
    return t;
}

const plat::Font& EditFont()
{
    static const plat::Font font = [] {
        plat::LogFont lf;
        lf.height = 24;
        lf.weight = 100;
        lf.charSet = 0;
        lf.faceName = "Arial";
        return plat::Font(lf);
    }();
    return font;
}

// The page's HTML area, one per process while a page lives.
std::unique_ptr<comm::CHtmlCtrl>& SharedHtml()
{
    static std::unique_ptr<comm::CHtmlCtrl> html;
    return html;
}

std::string Cut(const std::string& utf8, std::size_t gbkBytes)
{
    return plat::fromGbk(plat::gbkCut(plat::toGbk(utf8), gbkBytes));
}

std::string SiteText(const CommSiteInfo& site, std::size_t off, std::size_t width)
{
    return plat::fromGbk(site.RawText(off, width));
}

void SetSiteText(CommSiteInfo& site, std::size_t off, std::size_t width, const std::string& utf8, std::size_t most)
{
    site.SetRawText(off, width, plat::gbkCut(plat::toGbk(utf8), most));
}

// Query text: unreserved characters as they are, every other byte (GBK) as %XX.
std::string PercentEncode(const std::string& utf8)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : plat::toGbk(utf8)) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string VerifyFailureText(const std::string& code)
{
    if (code == "0")
        return "未注册的账号";
    if (code == "-1")
        return "有为空的参数";
    if (code == "-2")
        return "手机号码不规范或手机号错误";
    return "账号密码错误";
}

void ReadVerifyAccount(const std::string& ini, std::string& user, std::string& password)
{
    user = plat::profile::readString(kCommSiteSection, kVerifyUserKey, "", ini);
    const std::string sealed = plat::profile::readString(kCommSiteSection, kVerifyPasswordKey, "", ini);
    const std::optional<std::string> plain = sealed.empty() ? std::nullopt : plat::unprotectText(sealed);
    password = plain.value_or(std::string());
}

bool WriteVerifyAccount(const std::string& ini, const std::string& user, const std::string& password)
{
    const std::string sealed = password.empty() ? std::string() : plat::protectText(password);
    if (!password.empty() && sealed.empty())
        return false;  // never kept readable
    return plat::profile::writeString(kCommSiteSection, kVerifyUserKey, user, ini) &&
           plat::profile::writeString(kCommSiteSection, kVerifyPasswordKey, sealed, ini);
}

}  // namespace

std::string FetchUrlText(const std::string& url)
{
    plat::HttpOptions options;
    options.userAgent = kFetchAgent;
    options.proxy.type = plat::ProxyType::System;
    options.maxBodyBytes = kVerifyAnswerCap;
    const plat::HttpResponse answer = plat::httpGet(url, options);
    if (answer.error != plat::HttpError::None || answer.status != 200)
        return {};
    return answer.body;
}

CConnectLoginPage::CConnectLoginPage(std::uint32_t templateId, int flags, plat::Window* parent)
    : COstBaseDialog(MakeLoginTemplate(templateId), parent), m_nTemplateId(templateId), m_nFlags(flags)
{
    DDX_OstControl(*this, kIdcLoginUser, m_userEdit);
    DDX_OstControl(*this, kIdcLoginPassword, m_passwordEdit);
}

CConnectLoginPage::~CConnectLoginPage() = default;

std::string CConnectLoginPage::SettingPath(const char* file) const { return GetUserDataPath(kFolderSetting) + file; }

bool CConnectLoginPage::OnInitDialog()
{
    CCommunicationDllApp* app = GetCommApp();
    if (!app)
        return true;
    CommSiteInfo& site = app->m_siteInfo;
    for (int id : {plat::IDOK, plat::IDCANCEL})
        ShowDlgItem(*this, id, false);
    setWindowPos(plat::HWND_TOPMOST, 0, 0, 0, 0, plat::SWP_NOSIZE);
    const std::string prefix =
        IniGetStringDef(kUserPageSection, kVisitorPrefixKey, kDefaultVisitorPrefix, app->m_brannockPath);
    const std::string siteUser = SiteText(site, CommSiteInfo::kUser, CommSiteInfo::kUserWidth);
    const bool visitor = prefix.size() == kVisitorPrefixChars && siteUser.starts_with(prefix);
    if (!visitor) {
        m_userEdit.setText(siteUser);
        m_passwordEdit.setText(SiteText(site, CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth));
    }

    if (!LoadBitmapFile(m_skin, SettingPath(kSkinFile)))
        return true;  // no skin: nothing is placed
    const plat::Rect area = plat::workArea();
    const int cx = m_skin.width(), cy = m_skin.height();
    moveWindow(area.left + (area.width() - cx) / 2, area.top + (area.height() - cy) / 2, cx, cy);

    m_userEdit.setFont(EditFont());
    m_passwordEdit.setFont(EditFont());

    m_items.clear();
    m_items.push_back(ControlItem{});
    for (std::size_t i = 0; i < kKeysBeforeProfiles; ++i)
        AddControlItem(this, kLoginPosKeys[i].id, kLoginPosSection, kLoginPosKeys[i].key, m_items,
                       ControlPosFlag::HideWhenZero);
    if (m_items.back().id == kIdcLoginHtml && !m_items.back().text.empty()) {
        std::unique_ptr<comm::CHtmlCtrl>& html = SharedHtml();
        if (!html) {
            auto made = std::make_unique<comm::CHtmlCtrl>();
            if (made->CreateFromStatic(kIdcLoginHtml, *this))
                html = std::move(made);
        }
        if (html)
            html->Navigate(m_items.back().text);
    }
    for (std::size_t i = kKeysBeforeProfiles; i < kLoginPosKeyCount; ++i)
        AddControlItem(this, kLoginPosKeys[i].id, kLoginPosSection, kLoginPosKeys[i].key, m_items,
                       ControlPosFlag::HideWhenZero);
    FillAddressCombo();
    checkDlgButton(kIdcSaveAccount, site.U8(CommSiteInfo::kSaveAccount) ? 1 : 0);

    const std::string iface = IniGetStringDef(kUserPageSection, kVerifyInterfaceKey, "", app->m_brannockPath);
    const bool saved = site.U8(CommSiteInfo::kSaveAccount) != 0;
    if (iface.empty()) {
        if (!saved)
            m_passwordEdit.setText({});
    } else {
        std::string user, password;
        ReadVerifyAccount(app->GetFileName(), user, password);
        m_userEdit.setText(user);
        m_passwordEdit.setText(saved ? password : std::string());
    }
    site.SetU8(CommSiteInfo::kUseSiteLogin, 1);
    setTimer(kStartTimer, kStartTimerMs);
    return true;
}

void CConnectLoginPage::onTimer(std::uint32_t timerId)
{
    if (timerId == kStartTimer)
        killTimer(kStartTimer);
}

void CConnectLoginPage::onDestroy()
{
    SharedHtml().reset();
    COstBaseDialog::onDestroy();
}

void CConnectLoginPage::FillAddressCombo()
{
    CCommunicationDllApp* app = GetCommApp();
    auto* combo = itemAs<plat::ComboBox>(kIdcLoginAddress);
    if (!app || !combo)
        return;
    combo->resetContent();
    CommSiteInfo& site = app->m_siteInfo;
    const int kind = MainLoginKind(site);
    std::vector<std::string> sections;
    app->ListSections(sections, kind);
    const std::string current = SiteCurrentServer(site, kind, false, {}, false);
    int chosen = -1;
    for (const std::string& section : sections) {
        const int at = combo->addString(StripKindPrefix(section));
        if (chosen < 0 && plat::equalsNoCase(section, current))
            chosen = at;
    }
    if (chosen < 0 && combo->getCount() > 0)
        chosen = 0;
    combo->setCurSel(chosen);
    OnAddressChoice(false);
}

bool CConnectLoginPage::ChosenServer(CommConnectInfo& server, std::string& name)
{
    CCommunicationDllApp* app = GetCommApp();
    auto* combo = itemAs<plat::ComboBox>(kIdcLoginAddress);
    if (!app || !combo || combo->getCurSel() < 0)
        return false;
    name = combo->getLBText(combo->getCurSel());
    if (const std::size_t paren = name.find('('); paren != std::string::npos)
        name.erase(paren);
    const int kind = MainLoginKind(app->m_siteInfo);
    return app->ReadServerInfo(MakeServerSectionName(kind, name), server, kind);
}

void CConnectLoginPage::OnAddressChoice(bool save)
{
    CommConnectInfo server;
    std::string name;
    if (!ChosenServer(server, name))
        return;
    CCommunicationDllApp* app = GetCommApp();
    CommSiteInfo& site = app->m_siteInfo;
    SiteCurrentServer(site, MainLoginKind(site), true, name, save, app);
}

bool CConnectLoginPage::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (int(id) == kIdcLoginAddress && code == plat::CBN_SELCHANGE) {
        OnAddressChoice(true);
        return true;
    }
    if (int(id) == kIdcSaveAccount && code == plat::BN_CLICKED) {
        if (CCommunicationDllApp* app = GetCommApp()) {
            app->m_siteInfo.SetU8(CommSiteInfo::kSaveAccount, isDlgButtonChecked(kIdcSaveAccount) ? 1 : 0);
            app->WriteSiteInfo(app->m_siteInfo);
        }
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void CConnectLoginPage::onPaint(plat::Dc& dc)
{
    if (m_skin.isNull())
        return;
    dc.drawBitmap(0, 0, m_skin);
    if (m_nHover <= 0 || m_nHover >= int(m_items.size()))
        return;
    // The hovered area shows the hover skin; the rest keeps the plain one.
    plat::Bitmap hover;
    if (!LoadBitmapFile(hover, SettingPath(kHoverSkinFile)))
        return;
    const plat::Rect r = m_items[std::size_t(m_nHover)].rect;
    dc.drawBitmap(r, hover, r);
}

void CConnectLoginPage::onMouseMove(std::uint32_t, plat::Point p)
{
    for (std::size_t i = 1; i < m_items.size(); ++i) {
        const ControlItem& item = m_items[i];
        if (item.id < kHotClose || item.id > kHotSelfFirst || !item.rect.contains(p))
            continue;
        if (m_nHover != int(i)) {
            if (m_nHover > 0 && m_nHover < int(m_items.size()))
                invalidateRect(m_items[std::size_t(m_nHover)].rect);
            m_nHover = int(i);
            invalidateRect(item.rect);
        }
        return;
    }
    if (m_nHover != 0) {
        if (m_nHover < int(m_items.size()))
            invalidateRect(m_items[std::size_t(m_nHover)].rect);
        m_nHover = 0;
    }
}

void CConnectLoginPage::onLButtonDown(std::uint32_t, plat::Point p)
{
    for (const ControlItem& item : m_items) {
        if (item.rect.contains(p) && RunItem(item))
            return;
    }
    // Anywhere else the window is dragged by its skin.
    post(plat::WM_NCLBUTTONDOWN, plat::WParam(plat::HTCAPTION), 0);
}

bool CConnectLoginPage::RunItem(const ControlItem& item)
{
    CCommunicationDllApp* app = GetCommApp();
    if (!app)
        return false;
    if (item.id == kHotClose) {
        OnCancel();
        return true;
    }
    if (item.id <= kHotSelfFirst && item.id >= kHotSelfLast) {
        if (!item.text.empty() && !plat::openUrl(item.text))
            WriteRunLog("登录页链接未打开(只打开 http/https 地址): " + item.text);
        return true;
    }
    if (item.id == kHotConnect || item.id == kHotVisitor) {
        app->m_siteInfo.SetU8(CommSiteInfo::kLoginDialogMarker, item.id == kHotConnect ? 1 : 0);
        OnOK();
        return true;
    }
    if (item.id == kHotSetting) {
        OpenSettings();
        return true;
    }
    if (item.id <= kHotProfileFirst && item.id >= kHotProfileLast) {
        OnLineProfile(kFirstProfile + (kHotProfileFirst - item.id));
        return true;
    }
    return false;
}

void CConnectLoginPage::OpenSettings()
{
    CCommunicationDllApp* app = GetCommApp();
    if (!app)
        return;
    // The sheet with the address page, as the library's options entry opens it.
    CommSheetRequest request;
    request.parent = id();
    request.block = m_pCallerBlock;
    request.offerAddressPage = true;
    request.notify = true;
    ShowCommSettingsSheet(*app, request);
    FillAddressCombo();
}

void CConnectLoginPage::OnLineProfile(int n)
{
    CCommunicationDllApp* app = GetCommApp();
    if (!app)
        return;
    // The profile brings its own site settings; the account and this page's login mode stay.
    const std::uint8_t mode = app->m_siteInfo.U8(CommSiteInfo::kLoginDialogMarker);
    app->ReloadSiteInfo();
    std::array<std::uint8_t, kKeptAccountBytes> kept{};
    std::memcpy(kept.data(), app->m_siteInfo.data() + CommSiteInfo::kUser, kept.size());
    const std::string profiles = GetUserDataPath(kFolderSelfIpAddr);
    char name[64];
    std::snprintf(name, sizeof name, "userCheckAddr%i.cfg", n);
    plat::copyFile(profiles + name, SettingPath(kUserCheckFile));
    std::snprintf(name, sizeof name, "Communication%i.ini", n);
    if (plat::copyFile(profiles + name, app->GetFileName())) {
        app->ReloadSiteInfo();
        app->m_siteInfo.CopyBytes(CommSiteInfo::kUser, kept.data(), kept.size());
        app->m_siteInfo.SetU8(CommSiteInfo::kLoginDialogMarker, mode);  // this page's login mode
        app->WriteSiteInfo(app->m_siteInfo);
        FillAddressCombo();
    }
    OnOK();
}

bool CConnectLoginPage::TakeAccount()
{
    CCommunicationDllApp* app = GetCommApp();
    CommSiteInfo& site = app->m_siteInfo;
    const std::string iface = IniGetStringDef(kUserPageSection, kVerifyInterfaceKey, "", app->m_brannockPath);
    if (iface.empty()) {
        SetSiteText(site, CommSiteInfo::kUser, CommSiteInfo::kUserWidth, m_userEdit.text(), kAccountChars);
        SetSiteText(site, CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth, m_passwordEdit.text(), kAccountChars);
        return true;
    }
    const std::string user = Cut(m_userEdit.text(), kVerifyChars);
    const std::string password = Cut(m_passwordEdit.text(), kVerifyChars);
    const std::string query = iface + "?m=" + PercentEncode(user) + "&p=";
    // The address is kept for reference without the password.
    IniWriteString(kUserPageSection, kVerifyAddressKey, query, app->m_brannockPath);
    const std::string answer = FetchUrlText(query + PercentEncode(password));
    const std::size_t first = answer.find('|');
    const std::string code = answer.substr(0, first);
    if (code != "1" || first == std::string::npos) {
        plat::messageBox(this, "账号验证失败：" + VerifyFailureText(code));
        return false;
    }
    const std::size_t second = answer.find('|', first + 1);
    const std::string answerUser = answer.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    const std::string answerPassword = second == std::string::npos ? std::string() : answer.substr(second + 1);
    WriteVerifyAccount(app->GetFileName(), Cut(user, kVerifyFieldWidth), Cut(password, kVerifyFieldWidth));
    SetSiteText(site, CommSiteInfo::kUser, CommSiteInfo::kUserWidth, plat::fromGbk(answerUser), kAccountChars);
    SetSiteText(site, CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth, plat::fromGbk(answerPassword),
                kAccountChars);
    return true;
}

void CConnectLoginPage::OnOK()
{
    CCommunicationDllApp* app = GetCommApp();
    if (!app)
        return;
    CommConnectInfo chosen;
    std::string chosenName;
    const std::string address =
        ChosenServer(chosen, chosenName) ? chosen.RawText(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth)
                                         : std::string();
    if (!plat::isNetworkAvailable(address)) {
        plat::messageBox(this, kNoNetworkText);
        return;
    }
    CommSiteInfo& site = app->m_siteInfo;
    if (site.U8(CommSiteInfo::kLoginDialogMarker) == 1) {
        if (!TakeAccount())
            return;
    } else {
        const std::string visitor = IniGetStringDef(kUserPageSection, kVisitorNameKey, "", app->m_brannockPath);
        const std::string suffix =
            IniGetStringDef(kUserPageSection, kVisitorSuffixKey, kDefaultVisitorSuffix, app->m_brannockPath);
        SetSiteText(site, CommSiteInfo::kUser, CommSiteInfo::kUserWidth, visitor, kAccountChars);
        SetSiteText(site, CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth, visitor + suffix, kAccountChars);
    }
    app->WriteSiteInfo(site);
    ShowHostWindow();
    EndDialog(plat::IDOK);
    DeleteFolderTree(GetProgramDir() + kDataFolder);
}

void CConnectLoginPage::OnCancel()
{
    ShowHostWindow();
    COstBaseDialog::OnCancel();
}

void CConnectLoginPage::ShowHostWindow()
{
    if (!m_pCallerBlock)
        return;
    if (IniGetIntDef(kLoginBoxSection, kHideMainKey, 0, SettingPath(kUserCheckFile)) == 0)
        return;
    plat::Window* host = plat::Window::fromId(plat::WindowId(m_pCallerBlock->U32(CommConnectInfo::kWindow)));
    if (host && !host->isVisible())
        host->show(plat::SW_SHOWMAXIMIZED);
}

int ShowLoginDialog(CCommunicationDllApp& app, plat::WindowId parent, const std::string& title, int flags,
                    CommConnectInfo* block)
{
    if (!plat::App::isUiThread())
        return 0;
    app.ReloadSiteInfo();
    app.m_siteInfo.SetU8(CommSiteInfo::kLoginDialogMarker, 1);
    CConnectLoginPage page(kIddLoginPage, flags, plat::Window::fromId(parent));
    page.m_pCallerBlock = block;
    plat::DialogTemplate tpl = page.dialogTemplate();
    tpl.caption = title;
    page.setTemplate(std::move(tpl));
    return page.DoModal() == plat::IDOK ? 1 : 0;
}
