#include "comm/settings/PropertyPageAddress.h"

#include "comm/resources/CommResources.h"
#include "comm/settings/CommSettingsIds.h"
#include "comm/settings/CommunicationDllApp.h"
#include "comm/settings/DlgAddBrantle.h"
#include "comm/settings/DlgItemState.h"
#include "comm/settings/ListColumns.h"
#include "comm/settings/ServerKinds.h"
#include "comm/settings/SiteServerChoice.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/Button.h"
#include "platform/controls/ListView.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"

#include <map>

namespace {

constexpr std::size_t kLoginSettingBuffer = 10;
constexpr std::uint32_t kFullColumns = 3;

const ListColumn kFullSet[] = {{"服务器名称", 0, 128}, {"服务器地址", 0, 104}, {"端口", 0, 36}};
const ListColumn kPlainSet[] = {{"服务器名称", 0, 330}};

std::map<int, CPropertyPageAddress*>& PageMap()
{
    static std::map<int, CPropertyPageAddress*> pages;
    return pages;
}

plat::DialogTemplate MakeAddressTemplate(std::uint32_t id)
{
    plat::DialogTemplate t;
    t.id = id;
    t.caption = "行情地址";
    t.style = plat::WS_CHILD;
    t.rect = {0, 0, 280, 196};
    t.add(plat::DlgItemKind::ListView, kIdcServerList, {}, {7, 7, 266, 138},
          plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::WS_TABSTOP, plat::WS_EX_CLIENTEDGE);
    t.checkBox("自动选择站点", kIdcAutoSite, {7, 150, 100, 10});
    t.checkBox("设为主登录站点", kIdcMainLogin, {7, 150, 120, 10});
    t.pushButton("增加(&A)", kIdcAdd, {7, 172, 58, 14});
    t.pushButton("修改(&M)", kIdcModify, {73, 172, 58, 14});
    t.pushButton("删除(&D)", kIdcDelete, {139, 172, 58, 14});
    t.pushButton("设置为默认(&S)", kIdcSetDefault, {205, 172, 68, 14});
    return t;
}

}  // namespace

void RegisterAddressPage(CPropertyPageAddress* page)
{
    if (page)
        PageMap()[page->Kind()] = page;
}

void UnregisterAddressPages() { PageMap().clear(); }

std::vector<CPropertyPageAddress*> OpenAddressPages()
{
    std::vector<CPropertyPageAddress*> pages;
    for (const auto& [kind, page] : PageMap())
        pages.push_back(page);
    return pages;
}

CPropertyPageAddress::CPropertyPageAddress(std::uint32_t templateId, int, CCommunicationDllApp& app)
    : COstPropertyPage(MakeAddressTemplate(templateId)), m_app(app), m_images(kListImageSize, kListImageSize),
      m_nTemplateId(templateId)
{
    const std::string brannock = GetUserDataPath(kFolderSetting) + kBrannockIniName;
    const std::string login =
        plat::profile::readString(kLoginSettingSection, kLoginSettingKey, "", brannock, kLoginSettingBuffer);
    m_nFullMode = login == "1" ? 1 : 0;
}

CPropertyPageAddress::~CPropertyPageAddress()
{
    for (auto it = PageMap().begin(); it != PageMap().end();) {
        it = it->second == this ? PageMap().erase(it) : std::next(it);
    }
}

plat::ListView* CPropertyPageAddress::List() const { return itemAs<plat::ListView>(kIdcServerList); }

std::string CPropertyPageAddress::ProfileFile() const { return m_app.GetFileName(); }

std::string CPropertyPageAddress::RowKey(int row) const
{
    return row >= 0 && row < int(m_rowKeys.size()) ? m_rowKeys[std::size_t(row)] : std::string();
}

bool CPropertyPageAddress::OnInitDialog()
{
    plat::ListView* list = List();
    if (!list)
        return true;
    if (m_nFullMode)
        InsertListColumns(list, kFullSet, int(kFullColumns));
    else
        InsertListColumns(list, kPlainSet, 1);
    SetUpRowImages(*list, m_images);

    std::vector<std::string> sections;
    IniGetKeyNames(nullptr, sections, ProfileFile());
    CommSiteInfo& site = m_app.m_siteInfo;
    const std::string current = SiteCurrentServer(site, m_nKind, false, {}, false);
    bool matched = false;
    for (const std::string& section : sections) {
        CommConnectInfo server;
        if (!m_app.ReadServerInfo(section, server, m_nKind, ProfileFile()))
            continue;
        const int row = AppendRow(section, server);
        if (!matched && plat::equalsNoCase(section, current)) {
            matched = true;
            SelectOnlyRow(*list, row);
            OnSetDefault();
        }
    }
    if (!matched && list->getItemCount() > 0) {
        SelectOnlyRow(*list, 0);
        OnSetDefault();
    }
    list->setFocus();
    checkDlgButton(kIdcAutoSite, site.RandomServer(m_nKind) ? 1 : 0);
    ShowDlgItem(*this, kIdcAutoSite, false);
    if (site.U8(CommSiteInfo::kKindSwitches) != 0) {
        checkDlgButton(kIdcMainLogin, 1);
        EnableDlgItem(*this, kIdcMainLogin, false);
    }
    UpdateButtons();
    if (!m_nFullMode) {
        for (int id : {kIdcAdd, kIdcModify, kIdcDelete})
            ShowDlgItem(*this, id, false);
    }
    return true;
}

int CPropertyPageAddress::AppendRow(const std::string& key, const CommConnectInfo& server)
{
    plat::ListView* list = List();
    const int row = list->insertItem(list->getItemCount(), StripKindPrefix(key), kListImageNone);
    m_rowKeys.insert(m_rowKeys.begin() + row, key);
    FillRow(row, key, server);
    return row;
}

void CPropertyPageAddress::FillRow(int row, const std::string& key, const CommConnectInfo& server)
{
    plat::ListView* list = List();
    list->setItemText(row, 0, StripKindPrefix(key));
    if (!m_nFullMode)
        return;
    list->setItemText(row, 1, server.Address());
    list->setItemText(row, 2, std::to_string(server.Port()));
}

void CPropertyPageAddress::OnSetDefault()
{
    plat::ListView* list = List();
    if (!list)
        return;
    const int mark = list->getSelectionMark();
    if (mark < 0 || mark >= list->getItemCount())
        return;
    MarkCurrentRow(*list, mark);
    SiteCurrentServer(m_app.m_siteInfo, m_nKind, true, StripKindPrefix(RowKey(mark)), false);
}

void CPropertyPageAddress::OnMainLogin()
{
    const bool ticked = isDlgButtonChecked(kIdcMainLogin) != 0;
    SetMainLoginKind(m_app.m_siteInfo, CommSiteInfo::kKindSwitches, ticked ? 1 : 0);
    for (CPropertyPageAddress* page : OpenAddressPages()) {
        if (page != this)
            page->ReleaseMainLogin();
    }
}

void CPropertyPageAddress::ReleaseMainLogin()
{
    if (!exists())
        return;
    checkDlgButton(kIdcMainLogin, 0);
    EnableDlgItem(*this, kIdcMainLogin, true);
}

void CPropertyPageAddress::OnAdd()
{
    if (!m_nFullMode)
        return;
    const CommSiteInfo& site = m_app.m_siteInfo;
    CDlgAddBrantle dlg(this, kBrantleModeAdd, m_nKind);
    dlg.m_nPort = kDefaultServerPort;
    dlg.m_strUser = plat::fromGbk(site.RawText(CommSiteInfo::kUser, CommSiteInfo::kUserWidth));
    if (site.U8(CommSiteInfo::kLoginFlag))
        dlg.m_strPassword = plat::fromGbk(site.RawText(CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth));
    if (dlg.DoModal() != plat::IDOK)
        return;
    CommConnectInfo server;
    const std::string key = dlg.m_strName;
    StoreDialogFields(server, key, dlg);
    m_app.WriteServerInfo(key, server, ProfileFile());
    const int row = AppendRow(key, server);
    SelectOnlyRow(*List(), row);
    OnSetDefault();
    UpdateButtons();
}

void CPropertyPageAddress::StoreDialogFields(CommConnectInfo& server, const std::string& key, const CDlgAddBrantle& dlg)
{
    const auto field = [&](std::size_t off, std::size_t width, const std::string& text) {
        server.SetRawText(off, width, plat::gbkCut(plat::toGbk(text), width));
    };
    field(CommConnectInfo::kName, CommConnectInfo::kNameWidth, key);
    field(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth, dlg.m_strAddress);
    field(CommConnectInfo::kUser, CommConnectInfo::kUserWidth, dlg.m_strUser);
    field(CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth, dlg.m_strPassword);
    server.SetU16(CommConnectInfo::kPort, std::uint16_t(dlg.m_nPort));
    server.SetU8(CommConnectInfo::kLoginFlag, std::uint8_t(dlg.m_bSavePassword));
    server.SetU8(CommConnectInfo::kLineKind, std::uint8_t(dlg.m_nLineKind));
}

void CPropertyPageAddress::OnModify()
{
    plat::ListView* list = List();
    if (!m_nFullMode || !list)
        return;
    const int row = list->getSelectionMark();
    if (row < 0 || row >= list->getItemCount() || list->getSelectedCount() == 0)
        return;
    const std::string oldKey = RowKey(row);
    CommConnectInfo server;
    if (!m_app.ReadServerInfo(oldKey, server, kServerKindAny, ProfileFile()))
        return;
    CDlgAddBrantle dlg(this, kBrantleModeChange, m_nKind);
    dlg.m_strName = StripKindPrefix(oldKey);
    dlg.m_strOldName = dlg.m_strName;
    dlg.m_strAddress = server.Address();
    dlg.m_nPort = server.Port();
    dlg.m_bSavePassword = server.U8(CommConnectInfo::kLoginFlag);
    dlg.m_strUser = plat::fromGbk(server.RawText(CommConnectInfo::kUser, CommConnectInfo::kUserWidth));
    if (dlg.m_bSavePassword)
        dlg.m_strPassword = plat::fromGbk(server.RawText(CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth));
    dlg.m_nLineKind = std::int8_t(server.U8(CommConnectInfo::kLineKind));
    if (dlg.DoModal() != plat::IDOK)
        return;
    const std::string key = dlg.m_strName;
    const bool renamed = key != oldKey;
    const bool wasCurrent = IsCurrentRow(list, row);
    if (renamed) {
        plat::profile::deleteSection(oldKey, ProfileFile());
        list->deleteItem(row);
        m_rowKeys.erase(m_rowKeys.begin() + row);
    }
    StoreDialogFields(server, key, dlg);
    m_app.WriteServerInfo(key, server, ProfileFile());
    if (renamed) {
        const int at = list->insertItem(row, StripKindPrefix(key), wasCurrent ? kListImageCurrent : kListImageNone);
        m_rowKeys.insert(m_rowKeys.begin() + at, key);
    }
    FillRow(row, key, server);
    SelectOnlyRow(*list, row);
    if (renamed && wasCurrent)
        OnSetDefault();
    UpdateButtons();
}

void CPropertyPageAddress::OnDelete()
{
    plat::ListView* list = List();
    if (!m_nFullMode || !list || list->getSelectedCount() == 0)
        return;
    if (!AskDeleteRows(this))
        return;
    const std::vector<int> rows = SelectedRows(*list);
    // Every deleted row counts: the current server may be any of them, not just the last deleted.
    bool currentDeleted = false;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        currentDeleted = currentDeleted || IsCurrentRow(list, *it);
        plat::profile::deleteSection(RowKey(*it), ProfileFile());
        list->deleteItem(*it);
        m_rowKeys.erase(m_rowKeys.begin() + *it);
    }
    if (currentDeleted) {
        const int count = list->getItemCount();
        if (count == 0) {
            // No server is left to name.
            m_app.m_siteInfo.SetRawText(CommSiteInfo::ServerNameOffset(m_nKind), CommSiteInfo::kServerNameWidth, {});
        } else {
            const int row = rows.front() < count ? rows.front() : count - 1;
            SelectOnlyRow(*list, row);
            OnSetDefault();
        }
    }
    UpdateButtons();
}

void CPropertyPageAddress::UpdateButtons()
{
    plat::ListView* list = List();
    if (!list)
        return;
    const bool any = list->getSelectedCount() > 0;
    EnableDlgItem(*this, kIdcModify, any);
    EnableDlgItem(*this, kIdcDelete, any);
    EnableDlgItem(*this, kIdcSetDefault, any && !AnySelectedRowIsCurrent(*list));
}

bool CPropertyPageAddress::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED && int(id) == kIdcMainLogin) {
        OnMainLogin();
        return true;
    }
    return DispatchListCommand(*this, id, code) || COstPropertyPage::onCommand(id, code, from);
}

bool CPropertyPageAddress::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    return DispatchListNotify(*this, header) || COstPropertyPage::onNotify(w, header, result);
}
