#include "comm/settings/NALDlgProxyList.h"

#include "comm/resources/CommResources.h"
#include "comm/settings/CommSettingsIds.h"
#include "comm/settings/CommunicationDllApp.h"
#include "comm/settings/DlgItemState.h"
#include "comm/settings/DlgProxySetting.h"
#include "comm/settings/ListColumns.h"
#include "common/settings/IniFile.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ListView.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"

#include <string_view>

namespace {


const ListColumn kColumns[] = {{"服务器名称", 0, 128}, {"服务器地址", 0, 104}, {"端口", 0, 36}, {"登录用户", 0, 62}};

plat::DialogTemplate MakeProxyListTemplate()
{
    plat::DialogTemplate t;
    t.id = kIddProxyList;
    t.caption = "代理服务器";
    t.rect = {0, 0, 250, 170};
    t.add(plat::DlgItemKind::ListView, kIdcServerList, {}, {7, 7, 236, 130},
          plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | plat::WS_TABSTOP,
          plat::WS_EX_CLIENTEDGE);
    t.pushButton("增加(&A)", kIdcAdd, {7, 146, 40, 14});
    t.pushButton("修改(&M)", kIdcModify, {51, 146, 40, 14});
    t.pushButton("删除(&D)", kIdcDelete, {95, 146, 40, 14});
    t.pushButton("设置为默认(&S)", kIdcSetDefault, {139, 146, 58, 14});
    t.defPushButton("关闭", plat::IDOK, {203, 146, 40, 14});
    return t;
}

bool IsPreset(const std::string& section) { return section.starts_with(kProxyPresetPrefix); }

std::string ProxyText(const ProxyInfo& p, std::size_t off, std::size_t width) { return plat::fromGbk(p.RawText(off, width)); }

std::string ProxyProfileFile()
{
    CCommunicationDllApp* app = GetCommApp();
    return app ? app->GetFileName() : std::string();
}

}  // namespace

NALDlgProxyList::NALDlgProxyList(plat::Window* parent)
    : COstBaseDialog(MakeProxyListTemplate(), parent), m_images(kListImageSize, kListImageSize)
{
}

plat::ListView* NALDlgProxyList::List() const { return itemAs<plat::ListView>(kIdcServerList); }

bool NALDlgProxyList::InUse(int row) const { return IsCurrentRow(List(), row); }

bool NALDlgProxyList::OnInitDialog()
{
    CCommunicationDllApp* app = GetCommApp();
    plat::ListView* list = List();
    if (!list || !app)
        return true;
    InsertListColumns(list, kColumns, int(std::size(kColumns)));
    SetUpRowImages(*list, m_images);

    const CommSiteInfo& site = app->m_siteInfo;
    const std::size_t use = CommSiteInfo::kProxy;
    const std::string useAddress = site.RawText(use + ProxyInfo::kAddress, ProxyInfo::kAddressWidth);
    std::vector<std::string> sections;
    IniGetKeyNames(nullptr, sections, ProxyProfileFile());
    bool anyInUse = false;
    for (const std::string& section : sections) {
        ProxyInfo proxy;
        if (!app->ReadProxyInfo(section, proxy, ProxyProfileFile()))
            continue;
        const bool inUse = plat::equalsNoCase(proxy.RawText(ProxyInfo::kAddress, ProxyInfo::kAddressWidth), useAddress) &&
                           proxy.I32(ProxyInfo::kPort) == site.I32(use + ProxyInfo::kPort) &&
                           proxy.I32(ProxyInfo::kType) == site.I32(use + ProxyInfo::kType);
        anyInUse = anyInUse || inUse;
        InsertRow(-1, section, proxy, inUse);
    }
    if (list->getItemCount() > 0 && !anyInUse) {
        SelectOnlyRow(*list, 0);
        OnSetDefault();
    } else if (list->getItemCount() == 0 && !useAddress.empty()) {
        ProxyInfo proxy;
        proxy.CopyBytes(0, site.data() + use, proxy.size());
        const std::string section =
            MakeProxySectionName(std::string(plat::utf8Cut(plat::fromGbk(useAddress), ProxyInfo::kAddressWidth)));
        if (app->WriteProxyInfo(section, proxy, ProxyProfileFile()))
            InsertRow(-1, section, proxy, true);
    }
    list->setFocus();
    UpdateButtons();
    return true;
}

int NALDlgProxyList::InsertRow(int at, const std::string& section, const ProxyInfo& proxy, bool inUse)
{
    plat::ListView* list = List();
    const int row = list->insertItem(at, section, inUse ? kListImageCurrent : kListImageNone);
    list->setItemText(row, 1, ProxyText(proxy, ProxyInfo::kAddress, ProxyInfo::kAddressWidth));
    list->setItemText(row, 2, std::to_string(proxy.I32(ProxyInfo::kPort)));
    list->setItemText(row, 3, ProxyText(proxy, ProxyInfo::kUser, ProxyInfo::kUserWidth));
    return row;
}

void NALDlgProxyList::StoreDialogFields(ProxyInfo& proxy, const CDlgProxySetting& dlg)
{
    const auto field = [&](std::size_t off, std::size_t width, const std::string& text) {
        proxy.SetRawText(off, width, plat::gbkCut(plat::toGbk(text), width));
    };
    field(ProxyInfo::kAddress, ProxyInfo::kAddressWidth, dlg.m_strAddress);
    field(ProxyInfo::kUser, ProxyInfo::kUserWidth, dlg.m_strUser);
    field(ProxyInfo::kPassword, ProxyInfo::kPasswordWidth, dlg.m_strPassword);
    proxy.SetI32(ProxyInfo::kPort, dlg.m_nPort);
    proxy.SetI32(ProxyInfo::kType, dlg.m_nType);
}

void NALDlgProxyList::OnSetDefault()
{
    CCommunicationDllApp* app = GetCommApp();
    plat::ListView* list = List();
    if (!list || !app)
        return;
    const int mark = list->getSelectionMark();
    if (mark < 0 || mark >= list->getItemCount())
        return;
    MarkCurrentRow(*list, mark);
    ProxyInfo proxy;
    if (!app->ReadProxyInfo(list->getItemText(mark, 0), proxy, ProxyProfileFile()))
        return;
    app->m_siteInfo.CopyBytes(CommSiteInfo::kProxy, proxy.data(), proxy.size());
    // The block is in force now: a record still marked old would have it replaced by the old
    // block when it is read again.
    app->m_siteInfo.SetU32(CommSiteInfo::kMigrated, 1);
    app->WriteSiteInfo(app->m_siteInfo);
}

void NALDlgProxyList::OnAdd()
{
    CCommunicationDllApp* app = GetCommApp();
    if (!app)
        return;
    CDlgProxySetting dlg(this);
    if (dlg.DoModal() != plat::IDOK)
        return;
    ProxyInfo proxy;
    StoreDialogFields(proxy, dlg);
    app->WriteProxyInfo(dlg.m_strSection, proxy, ProxyProfileFile());
    const int row = InsertRow(-1, dlg.m_strSection, proxy, false);
    SelectOnlyRow(*List(), row);
    OnSetDefault();
    UpdateButtons();
}

void NALDlgProxyList::OnModify()
{
    CCommunicationDllApp* app = GetCommApp();
    plat::ListView* list = List();
    if (!list || !app)
        return;
    const int row = list->getSelectionMark();
    if (row < 0 || row >= list->getItemCount())
        return;
    const std::string oldSection = list->getItemText(row, 0);
    ProxyInfo proxy;
    if (!app->ReadProxyInfo(oldSection, proxy, ProxyProfileFile()))
        return;
    CDlgProxySetting dlg(this);
    dlg.m_strAddress = ProxyText(proxy, ProxyInfo::kAddress, ProxyInfo::kAddressWidth);
    dlg.m_nPort = proxy.I32(ProxyInfo::kPort);
    dlg.m_strUser = ProxyText(proxy, ProxyInfo::kUser, ProxyInfo::kUserWidth);
    dlg.m_strPassword = ProxyText(proxy, ProxyInfo::kPassword, ProxyInfo::kPasswordWidth);
    dlg.m_nType = proxy.I32(ProxyInfo::kType);
    const std::string mark = std::string(kProxySectionPrefix) + kProxyUserMark;
    dlg.m_strName = oldSection.size() > mark.size() ? oldSection.substr(mark.size()) : std::string();
    if (dlg.DoModal() != plat::IDOK)
        return;
    const bool wasInUse = InUse(row);
    if (!plat::equalsNoCase(dlg.m_strSection, oldSection)) {
        plat::profile::deleteSection(oldSection, ProxyProfileFile());
        list->deleteItem(row);
        InsertRow(row, dlg.m_strSection, proxy, wasInUse);
    }
    StoreDialogFields(proxy, dlg);
    list->setItemText(row, 0, dlg.m_strSection);
    list->setItemText(row, 1, dlg.m_strAddress);
    list->setItemText(row, 2, std::to_string(dlg.m_nPort));
    list->setItemText(row, 3, dlg.m_strUser);
    app->WriteProxyInfo(dlg.m_strSection, proxy, ProxyProfileFile());
    SelectOnlyRow(*List(), row);
    list->setFocus();
    if (wasInUse)
        OnSetDefault();
    UpdateButtons();
}

void NALDlgProxyList::OnDelete()
{
    plat::ListView* list = List();
    if (!list || list->getSelectedCount() == 0)
        return;
    if (!AskDeleteRows(this))
        return;
    const std::vector<int> rows = SelectedRows(*list);
    // Any deleted row may have been the proxy in use, not just the last one deleted.
    bool inUseDeleted = false;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (IsPreset(list->getItemText(*it, 0)))
            continue;  // preset entries stay
        inUseDeleted = inUseDeleted || InUse(*it);
        plat::profile::deleteSection(list->getItemText(*it, 0), ProxyProfileFile());
        list->deleteItem(*it);
    }
    const int count = list->getItemCount();
    if (inUseDeleted && count > 0) {
        const int row = rows.front() < count ? rows.front() : count - 1;
        SelectOnlyRow(*List(), row);
        OnSetDefault();
    }
    UpdateButtons();
}

void NALDlgProxyList::UpdateButtons()
{
    plat::ListView* list = List();
    if (!list)
        return;
    const int mark = list->getSelectionMark();
    const bool editable = list->getSelectedCount() > 0 && mark >= 0 && !IsPreset(list->getItemText(mark, 0));
    EnableDlgItem(*this, kIdcModify, editable);
    EnableDlgItem(*this, kIdcDelete, editable);
    EnableDlgItem(*this, kIdcSetDefault, !AnySelectedRowIsCurrent(*list));
}

bool NALDlgProxyList::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    return DispatchListCommand(*this, id, code) || COstBaseDialog::onCommand(id, code, from);
}

bool NALDlgProxyList::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    return DispatchListNotify(*this, header) || COstBaseDialog::onNotify(w, header, result);
}
