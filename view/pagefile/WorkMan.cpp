#include "view/pagefile/WorkMan.h"

#include "controls/PopupMenu.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "info/AskInputText.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Image.h"
#include "platform/ui/Input.h"
#include "view/TabManagerWnd.h"
#include "view/core/PageInfo.h"
#include "view/pagefile/KtPageInfoSetting.h"

#include <cstdio>

namespace {

using plat::DlgItemKind;

constexpr int kWorkValueChars = 1023;
constexpr int kWorkImageWidth = 16;
constexpr int kWorkMenuColumn = 20;
constexpr std::uint32_t kWorkMaskColour = 0xC0C0C0;  // RGB(192,192,192)
constexpr std::uint32_t kWorkListStyle = plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_EDITLABELS |
    plat::LVS_SHOWSELALWAYS | plat::LVS_NOCOLUMNHEADER | plat::WS_TABSTOP;

plat::DialogTemplate WorkManTemplate()
{
    plat::DialogTemplate t;
    t.id = CWorkMan::kDialogId;
    t.caption = "设置/打开工作区...";
    t.rect = {0, 0, 335, 201};
    t.ltext("所有工作区：", plat::IDC_STATIC, {7, 7, 100, 8});
    t.add(DlgItemKind::ListView, CWorkMan::kWorkList, "", {7, 18, 120, 150}, kWorkListStyle, 0x200);
    t.ltext("所在工作区的所有页面：", plat::IDC_STATIC, {135, 7, 120, 8});
    t.add(DlgItemKind::ListView, CWorkMan::kPageList, "", {135, 18, 130, 150}, kWorkListStyle, 0x200);
    t.pushButton("添加工作区", CWorkMan::kAddWork, {7, 174, 50, 14});
    t.pushButton("删除", CWorkMan::kDeleteWork, {61, 174, 30, 14});
    t.pushButton("改名", CWorkMan::kRenameWork, {95, 174, 30, 14});
    t.pushButton("添加分析页面", CWorkMan::kAddPage, {272, 18, 56, 14});
    t.pushButton("删除", CWorkMan::kRemovePage, {272, 36, 56, 14});
    t.pushButton("改名", CWorkMan::kRenamePage, {272, 54, 56, 14}, 0);
    t.pushButton("上移", CWorkMan::kMoveUp, {272, 72, 56, 14});
    t.pushButton("下移", CWorkMan::kMoveDown, {272, 90, 56, 14});
    t.defPushButton("打开", plat::IDOK, {272, 154, 56, 14});
    t.pushButton("关闭", plat::IDCANCEL, {272, 174, 56, 14});
    t.checkBox("启动时显示", CWorkMan::kShowAtStart, {135, 176, 80, 10});
    return t;
}

// Two 16-pixel images: a workspace and a page.
plat::Image WorkManImages()
{
    plat::Bitmap strip(2 * kWorkImageWidth, kWorkImageWidth);
    {
        plat::Dc dc;
        dc.selectBitmap(strip);
        dc.fillSolidRect(plat::Rect{0, 0, 2 * kWorkImageWidth, kWorkImageWidth}, plat::Color(kWorkMaskColour));
        dc.fillSolidRect(plat::Rect{2, 3, 14, 13}, plat::rgb(0, 0, 128));
        dc.fillSolidRect(plat::Rect{20, 2, 29, 14}, plat::rgb(255, 255, 255));
        dc.fillSolidRect(plat::Rect{21, 4, 28, 5}, plat::rgb(0, 0, 0));
    }
    return plat::Image(strip);
}

plat::DialogTemplate LoadWorkManTemplate()
{
    RegisterWorkManResources();
    return plat::resources::dialog(CWorkMan::kDialogId).value_or(WorkManTemplate());
}

std::string WorkFile() { return GetWindowTabFilePath(); }

std::string WorkValue(const std::string& section, const std::string& key)
{
    return plat::profile::readString(section, key, "", WorkFile(), kWorkValueChars + 1);
}

std::vector<std::string> WorkKeys(const std::string& section)
{
    std::vector<std::string> keys;
    IniGetKeyNames(section.c_str(), keys, WorkFile());
    return keys;
}

// Every write first makes sure the file is there: the ini writer would not create it.
void WorkWrite(const std::string& section, const std::string& key, const std::string& value)
{
    EnsureWindowTabFile();
    plat::profile::writeString(section, key, value, WorkFile());
}

bool WorkSameName(const std::string& a, const std::string& b)
{
    return plat::toLowerAscii(a) == plat::toLowerAscii(b);
}

// Rewrites a section with the given keys in order, each keeping the value it had (a key
// without one takes itself as its value).
void RewriteWork(const std::string& from, const std::string& to, const std::vector<std::string>& keys)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& key : keys) {
        std::string value = WorkValue(from, key);
        entries.emplace_back(key, value.empty() ? key : value);
    }
    plat::profile::deleteSection(from, WorkFile());
    for (const auto& [key, value] : entries) WorkWrite(to, key, value);
}

} // namespace

void RegisterWorkManResources()
{
    if (!plat::resources::contains(plat::ResourceKind::Dialog, CWorkMan::kDialogId))
        plat::resources::addDialog(WorkManTemplate());
    if (!plat::resources::contains(plat::ResourceKind::Bitmap, CWorkMan::kImageBitmap))
        plat::resources::addBitmap(CWorkMan::kImageBitmap, [] { return WorkManImages(); });
}

CWorkMan::CWorkMan(plat::Window* parent) : COstBaseDialog(LoadWorkManTemplate(), parent)
{
    bindControl(kWorkList, m_lstWork);
    bindControl(kPageList, m_lstPage);
}

CWorkMan::~CWorkMan() { destroy(); }

void CWorkMan::SelectItem(plat::ListView& list, int item)
{
    const std::uint32_t both = plat::LVIS_SELECTED | plat::LVIS_FOCUSED;
    list.setItemState(item, both, both);
    list.ensureVisible(item);
}

bool CWorkMan::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    // The template shows every control; these two stay out of view.
    for (int id : {kRenamePage, kShowAtStart})
        if (plat::Window* hidden = item(id)) hidden->show(plat::SW_HIDE);
    if (m_imgList.count() == 0)
        if (std::optional<plat::Image> strip = plat::resources::bitmap(kImageBitmap))
            m_imgList.createFromStrip(*strip, kWorkImageWidth, plat::Color(kWorkMaskColour));
    for (plat::ListView* list : {&m_lstWork, &m_lstPage}) {
        list->setImageList(&m_imgList, plat::LVSIL_SMALL);
        list->setExtendedStyle(plat::LVS_EX_FULLROWSELECT);
        list->insertColumn(0, "标题列表", plat::LVCFMT_LEFT, list->clientRect().width());
    }
    std::string current = plat::profile::readString(kTabGroupSection, kTabGroupKey, "", CPublicData::MainProfilePath());
    const std::vector<std::string> works = plat::profile::sectionNames(WorkFile());
    bool selected = false;
    for (const std::string& work : works) {
        const int item = m_lstWork.insertItem(m_lstWork.getItemCount(), work, 0);
        if (!selected && WorkSameName(work, current)) {
            SelectItem(m_lstWork, item);
            selected = true;
        }
    }
    if (current.empty() && !works.empty()) current = works.front();
    FillPageList(current);
    return true;
}

std::string CWorkMan::SelectedWork() const
{
    const int sel = m_lstWork.getNextItem(-1, plat::LVNI_SELECTED);
    return sel < 0 ? std::string{} : m_lstWork.getItemText(sel, 0);
}

void CWorkMan::FillPageList(const std::string& work)
{
    m_lstPage.deleteAllItems();
    if (work.empty()) return;
    std::vector<std::string> keys;
    if (!IniGetKeyNames(work.c_str(), keys, WorkFile())) return;
    bool found = false;
    for (const std::string& key : keys) {
        if (key.empty()) continue;
        const std::string value = WorkValue(work, key);
        if (value.empty()) continue;
        // Entries naming no page are hidden only until the first existing page.
        if (!found) {
            PageInfo info;
            if (!GetPageInfoSetting().ReadPageInfo(value, &info)) continue;
            found = true;
        }
        m_lstPage.insertItem(m_lstPage.getItemCount(), key, 1);
    }
    if (found) SelectItem(m_lstPage, 0);
}

bool CWorkMan::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED) {
        switch (int(id)) {
        case kAddWork: OnAddWork(); return true;
        case kDeleteWork: OnDeleteWork(); return true;
        case kRenameWork:
            if (const int sel = m_lstWork.getNextItem(-1, plat::LVNI_SELECTED); sel >= 0) m_lstWork.editLabel(sel);
            return true;
        case kAddPage: OnAddPage(); return true;
        case kRemovePage: OnRemovePage(); return true;
        case kRenamePage:
            if (const int sel = m_lstPage.getNextItem(-1, plat::LVNI_SELECTED); sel >= 0) m_lstPage.editLabel(sel);
            return true;
        case kMoveUp: OnMove(-1); return true;
        case kMoveDown: OnMove(1); return true;
        case kShowAtStart: return true;
        case plat::IDOK: OnOpen(); return true;
        default: break;
        }
    }
    return COstBaseDialog::onCommand(id, code, from);
}

bool CWorkMan::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (!header) return false;
    const int from = int(header->idFrom);
    if (from != kWorkList && from != kPageList) return COstBaseDialog::onNotify(w, header, result);
    switch (header->code) {
    case plat::LVN_ITEMCHANGED: {
        auto* nm = reinterpret_cast<plat::NmListView*>(header);
        const std::uint32_t both = plat::LVIS_SELECTED | plat::LVIS_FOCUSED;
        if (from == kWorkList && nm->uNewState == both && nm->uOldState == 0)
            FillPageList(m_lstWork.getItemText(nm->iItem, 0));
        return true;
    }
    case plat::LVN_BEGINLABELEDIT:
        if (result) *result = 0;  // always allowed
        return true;
    case plat::LVN_ENDLABELEDIT: {
        auto* nm = reinterpret_cast<plat::NmLvDispInfo*>(header);
        if (result) *result = 0;
        if (!nm->hasText) return true;
        if (from == kWorkList) RenameWork(nm->item.iItem, nm->item.text);
        else RenameEntry(nm->item.iItem, nm->item.text);
        return true;
    }
    default: return COstBaseDialog::onNotify(w, header, result);
    }
}

void CWorkMan::OnAddWork()
{
    const std::vector<std::string> works = plat::profile::sectionNames(WorkFile());
    const std::string name = AskInputText("请输入名称...", "工作区名称：", "", &works);
    if (name.empty()) return;
    const int item = m_lstWork.insertItem(m_lstWork.getItemCount(), name, 0);
    SelectItem(m_lstWork, item);
    WorkWrite(name, name, name);
}

void CWorkMan::OnDeleteWork()
{
    const int sel = m_lstWork.getNextItem(-1, plat::LVNI_SELECTED);
    if (sel < 0) return;
    const std::string work = m_lstWork.getItemText(sel, 0);
    char text[512];
    std::snprintf(text, sizeof text, "确定删除工作区 [%s] 吗？", work.c_str());
    if (plat::messageBox(this, text, {}, plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2) != plat::IDYES)
        return;
    plat::profile::deleteSection(work, WorkFile());
    m_lstWork.deleteItem(sel);
}

void CWorkMan::RenameWork(int item, const std::string& newName)
{
    const std::string old = m_lstWork.getItemText(item, 0);
    if (newName.empty() || WorkSameName(old, newName)) return;
    m_lstWork.setItemText(item, 0, newName);
    // The entries move over with the values they had (the tab strip reads them as page names).
    RewriteWork(old, newName, WorkKeys(old));
}

void CWorkMan::RenameEntry(int item, const std::string& newName)
{
    const std::string old = m_lstPage.getItemText(item, 0);
    const std::string work = SelectedWork();
    if (newName.empty() || WorkSameName(old, newName) || work.empty()) return;
    if (GetPageInfoSetting().RenamePage(old, newName) != 1) return;
    m_lstPage.setItemText(item, 0, newName);
    plat::profile::deleteKey(work, old, WorkFile());
    WorkWrite(work, newName, newName);
}

void CWorkMan::OnAddPage()
{
    const std::string work = SelectedWork();
    if (work.empty()) return;
    CKtPageInfoSetting& pages = GetPageInfoSetting();
    std::vector<std::string> sections;
    IniGetKeyNames(nullptr, sections, pages.GetFileName());
    if (sections.empty()) return;
    plat::Menu menu;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        PageInfo info;
        if (!pages.ReadPageInfo(sections[i], &info) || !info.m_bShowInMainMenu) continue;
        char text[512];
        std::snprintf(text, sizeof text, "%i、%s\t%s", int(names.size() + 1), sections[i].c_str(),
                      info.m_strHotKey.c_str());
        std::uint32_t flags = plat::MF_STRING;
        if (i > 0 && i % kWorkMenuColumn == 0) flags |= plat::MF_MENUBREAK | plat::MF_MENUBARBREAK;
        names.push_back(sections[i]);
        menu.appendMenu(flags, std::uint32_t(names.size()), text);
    }
    const plat::Point pt = plat::getCursorPos();
    const std::uint32_t chosen = TrackPopupMenuEx(this, &menu, pt.x, pt.y, 0);
    if (chosen == 0 || chosen > names.size()) return;
    const std::string& name = names[chosen - 1];
    WorkWrite(work, name, name);
    const int sel = m_lstPage.getNextItem(-1, plat::LVNI_SELECTED);
    const int at = m_lstPage.insertItem(sel >= 0 ? sel : m_lstPage.getItemCount(), name, 1);
    SelectItem(m_lstPage, at);
}

void CWorkMan::OnRemovePage()
{
    const std::string work = SelectedWork();
    const int sel = m_lstPage.getNextItem(-1, plat::LVNI_SELECTED);
    if (work.empty() || sel < 0) return;
    const std::string entry = m_lstPage.getItemText(sel, 0);
    char text[512];
    std::snprintf(text, sizeof text, "确定从工作区里删除页面 [%s] 吗？", entry.c_str());
    if (plat::messageBox(this, text, {}, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) return;
    m_lstPage.deleteItem(sel);
    plat::profile::deleteKey(work, entry, WorkFile());
}

void CWorkMan::OnMove(int step)
{
    const std::string work = SelectedWork();
    const int sel = m_lstPage.getNextItem(-1, plat::LVNI_SELECTED);
    if (work.empty() || sel < 0) return;
    const int other = sel + step;
    if (other < 0 || other >= m_lstPage.getItemCount()) return;
    const std::string a = m_lstPage.getItemText(sel, 0), b = m_lstPage.getItemText(other, 0);
    m_lstPage.setItemText(sel, 0, b);
    m_lstPage.setItemText(other, 0, a);
    m_lstPage.setItemState(sel, 0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    SelectItem(m_lstPage, other);
    std::vector<std::string> order;
    for (int i = 0; i < m_lstPage.getItemCount(); ++i) order.push_back(m_lstPage.getItemText(i, 0));
    RewriteWork(work, work, order);
}

void CWorkMan::OnOpen()
{
    const std::string work = SelectedWork();
    if (CTabManagerWnd* tabs = GetTabManager(); tabs && !work.empty()) tabs->LoadGroup(work, true);
    COstBaseDialog::onOK();
}

void CWorkMan::describeModal(plat::ModalRequest& req) const
{
    req.className = "CWorkMan";
    req.templateId = kDialogId;
}
