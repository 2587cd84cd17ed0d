#include "dialogs/settings/DialogCustom.h"

#include "common/settings/TitleButtonFile.h"
#include "common/TextUtils.h"
#include "common/settings/IniFile.h"
#include "dialogs/DlgSelStock.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

#include <cstdio>

namespace {

constexpr const char* kCustomCaption = "行情自定义";
constexpr const char* kButtonSection = "行情2";
constexpr const char* kMenuSection = "更多行情";
constexpr const char* kMenuClosingEntry = "外汇空.bmp,128,1,102,,自定义,自定义,自定义";
constexpr const char* kCustomBoxCaption = "提示";
constexpr const char* kTooManyText = "行情数目过大,请删除之后,继续添加!";
constexpr const char* kNoMarketText = "不存在";
constexpr const char* kInMenuText = "已在更多菜单中添加该行情板块,请重新选择!";
constexpr const char* kOnButtonText = "已在按键中添加该行情板块,请重新选择!";
// TitleEntryFields 0-3 of a new entry when no entry is there to copy them from.
constexpr const char* kDefaultEntryHead[] = {"外汇空.bmp", "128", "1", "102"};
constexpr std::size_t kNameField = 5;
constexpr std::size_t kCaptionField = 6;

plat::DialogTemplate CustomTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDialogCustom::kDialogId;
    tpl.caption = kCustomCaption;
    tpl.rect = {0, 0, 265, 163};
    tpl.ltext("单击对应按钮自定义板块", plat::IDC_STATIC, {10, 8, 150, 10});
    tpl.pushButton("Button1", CDialogCustom::kFirstButtonId, {10, 22, 76, 16});
    tpl.pushButton("Button1", CDialogCustom::kFirstButtonId + 1, {94, 22, 76, 16});
    tpl.pushButton("Button1", CDialogCustom::kFirstButtonId + 2, {178, 22, 76, 16});
    tpl.groupBox("更多菜单", plat::IDC_STATIC, {10, 44, 245, 94});
    tpl.add(plat::DlgItemKind::ListBox, CDialogCustom::kMenuListId, {}, {18, 56, 160, 76},
            plat::LBS_NOTIFY | plat::WS_VSCROLL | plat::WS_TABSTOP, plat::WS_EX_CLIENTEDGE);
    tpl.pushButton("添加", CDialogCustom::kAddId, {190, 58, 56, 14});
    tpl.pushButton("删除", CDialogCustom::kDeleteId, {190, 78, 56, 14});
    tpl.defPushButton("确定", plat::IDOK, {106, 143, 54, 14});
    return tpl;
}

std::vector<std::string> TitleEntryFields(const std::string& entry)
{
    std::vector<std::string> fields;
    SplitStringToArray(entry, ",", fields);
    return fields;
}

std::string TitleEntryField(const std::vector<std::string>& fields, std::size_t index)
{
    return index < fields.size() ? fields[index] : std::string();
}

// TitleEntryFields 0-3 of the entry split last, or the closing entry's when none was split.
std::string TitleEntryHead(const std::vector<std::string>* source)
{
    std::string head;
    for (std::size_t i = 0; i < 4; ++i) head += (source ? TitleEntryField(*source, i) : kDefaultEntryHead[i]) + ",";
    return head;
}

std::string TitleMarketHex(std::uint16_t market)
{
    char text[8];
    std::snprintf(text, sizeof text, "%x", unsigned(market));
    return text;
}

} // namespace

CDialogCustom::CDialogCustom(plat::Window* parent) : COstBaseDialog(CustomTemplate(), parent)
{
    bindControl(kMenuListId, m_listMenu);
}

void CDialogCustom::describeModal(plat::ModalRequest& req) const { req.className = "CDialogCustom"; }

std::string CDialogCustom::FilePath() { return GetTitleButtonFilePath(); }

void CDialogCustom::SetButtonCaption(int index, const std::string& caption)
{
    if (index < 0 || index > kLastButtonId - kFirstButtonId) return;
    if (item(kFirstButtonId + index)) setDlgItemText(kFirstButtonId + index, CutTitleCaption(caption));
}

bool CDialogCustom::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    const std::string file = FilePath();
    m_ayButtonEntries.clear();
    m_ayMenuEntries.clear();
    m_listMenu.resetContent();
    std::vector<std::string> keys;
    IniGetKeyNames(kButtonSection, keys, file);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string value;
        IniGetString(kButtonSection, keys[i], value, file, "");
        if (i <= std::size_t(kLastButtonId - kFirstButtonId)) SetButtonCaption(int(i), TitleEntryField(TitleEntryFields(value), kCaptionField));
        m_ayButtonEntries.push_back(value);
    }
    keys.clear();
    IniGetKeyNames(kMenuSection, keys, file);
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        std::string value;
        IniGetString(kMenuSection, keys[i], value, file, "");
        m_ayMenuEntries.push_back(value);
        m_listMenu.addString(TitleEntryField(TitleEntryFields(value), kCaptionField));
    }
    return true;
}

bool CDialogCustom::ChooseMarket(std::string& name, std::uint16_t& market)
{
    CDlgSelStockType chooser(nullptr);
    if (chooser.DoModal() != plat::IDOK) return false;
    name = chooser.m_strName;
    market = std::uint16_t(chooser.m_nMarket);
    // The name becomes a field of a comma-separated line of an ini file.
    if (name.empty() || name.find_first_of(",\r\n") != std::string::npos) {
        plat::messageBox(this, kNoMarketText, kCustomBoxCaption, plat::MB_OK | plat::MB_ICONERROR);
        return false;
    }
    return true;
}

void CDialogCustom::OnAdd()
{
    if (m_listMenu.getCount() >= kMaxMenuRows) {
        plat::messageBox(this, kTooManyText, kCustomBoxCaption, plat::MB_OK | plat::MB_ICONERROR);
        return;
    }
    std::string name;
    std::uint16_t market = 0;
    if (!ChooseMarket(name, market)) return;
    std::vector<std::string> source;
    bool split = false;
    for (const std::string& entry : m_ayMenuEntries) {
        source = TitleEntryFields(entry);
        split = true;
        if (TitleEntryField(source, kNameField) == name) {
            plat::messageBox(this, kInMenuText, kCustomBoxCaption, plat::MB_OK | plat::MB_ICONERROR);
            return;
        }
    }
    for (std::size_t i = 0; i + 1 < m_ayButtonEntries.size(); ++i) {
        source = TitleEntryFields(m_ayButtonEntries[i]);
        split = true;
        if (TitleEntryField(source, kNameField) == name) {
            plat::messageBox(this, kOnButtonText, kCustomBoxCaption, plat::MB_OK | plat::MB_ICONERROR);
            return;
        }
    }
    const std::string entry = TitleEntryHead(split ? &source : nullptr) + TitleMarketHex(market) + "," + name + "," + name + "," + name;
    m_listMenu.addString(name);
    m_ayMenuEntries.push_back(entry);
}

void CDialogCustom::OnButton(int index)
{
    m_nButton = index;
    std::string name;
    std::uint16_t market = 0;
    if (!ChooseMarket(name, market)) return;
    std::vector<std::string> source;
    bool split = false;
    for (std::size_t i = 0; i + 1 < m_ayButtonEntries.size(); ++i) {
        source = TitleEntryFields(m_ayButtonEntries[i]);
        split = true;
        if (TitleEntryField(source, kNameField) == name) {
            plat::messageBox(this, kOnButtonText, kCustomBoxCaption, plat::MB_OK | plat::MB_ICONERROR);
            return;
        }
    }
    // The market moves from the menu to the button.
    for (std::size_t j = 0; j < m_ayMenuEntries.size(); ++j) {
        source = TitleEntryFields(m_ayMenuEntries[j]);
        split = true;
        if (TitleEntryField(source, kNameField) != name) continue;
        m_ayMenuEntries.erase(m_ayMenuEntries.begin() + std::ptrdiff_t(j));
        m_listMenu.deleteString(int(j));
    }
    if (index < 0 || std::size_t(index) >= m_ayButtonEntries.size()) return;
    SetButtonCaption(index, name);
    m_ayButtonEntries[std::size_t(index)] = TitleEntryHead(split ? &source : nullptr) + TitleMarketHex(market) + "," + name + "," + name;
}

void CDialogCustom::OnDelete()
{
    const int s = m_listMenu.getCurSel();
    if (s < 0 || s >= int(m_ayMenuEntries.size())) return;
    m_ayMenuEntries.erase(m_ayMenuEntries.begin() + s);
    m_listMenu.deleteString(s);
    m_listMenu.setCurSel(s);
}

void CDialogCustom::SaveMoreMenu(plat::profile::Document& file) const
{
    file.writeString(kMenuSection, std::nullopt, std::nullopt);
    std::size_t key = 1;
    for (const std::string& entry : m_ayMenuEntries)
        file.writeString(kMenuSection, std::to_string(key++), std::string_view(entry));
    file.writeString(kMenuSection, std::to_string(key), std::string_view(kMenuClosingEntry));
}

void CDialogCustom::OnOK()
{
    // Both sections in one rewrite of the file.
    plat::profile::Document file;
    if (file.load(FilePath())) {
        file.writeString(kButtonSection, std::nullopt, std::nullopt);
        std::size_t key = 1;
        for (const std::string& entry : m_ayButtonEntries)
            file.writeString(kButtonSection, std::to_string(key++), std::string_view(entry));
        SaveMoreMenu(file);
        file.save();
    }
    COstBaseDialog::OnOK();
}

bool CDialogCustom::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED) {
        if (id >= std::uint32_t(kFirstButtonId) && id <= std::uint32_t(kLastButtonId)) {
            OnButton(int(id) - kFirstButtonId);
            return true;
        }
        if (id == std::uint32_t(kAddId)) {
            OnAdd();
            return true;
        }
        if (id == std::uint32_t(kDeleteId)) {
            OnDelete();
            return true;
        }
    }
    return COstBaseDialog::onCommand(id, code, from);
}
