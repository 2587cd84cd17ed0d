#include "info/dialogs/NalPrompList.h"

#include "host/TopWindows.h"
#include "host/Messages.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/settings/KtConfigBase.h"
#include "info/service/InfoServiceUser.h"
#include "host/WorkspaceFrames.h"
#include "info/DlgKtInfoDataBrowse.h"
#include "info/InfoStore.h"
#include "info/InfoTreePage.h"
#include "info/browser/HtmlInfoDlg.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kPromptSection = "PROMP";
constexpr const char* kPromptListKey = "LIST";
constexpr const char* kSystemInfoSection = "_系统信息_";
constexpr const char* kPromptInfoTreeFile = "InfoTree.ini";
constexpr std::size_t kDateAt = 87;
constexpr std::size_t kTimeAt = 91;
constexpr std::size_t kInfoIdAt = 283;
constexpr std::size_t kValueChars = 4095;
constexpr std::uint32_t kPromptStripId = 30998;
constexpr int kPromptListType = 21;
constexpr plat::WParam kListDoubleClick = 0x203;

std::int32_t ReadInt32(const std::array<std::uint8_t, InfoPushRecord::kSize>& b, std::size_t at)
{
    return std::int32_t(std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
                        std::uint32_t(b[at + 3]) << 24);
}

plat::DialogTemplate PromptListTemplate()
{
    plat::DialogTemplate t;
    t.id = CNalPrompList::kDialogId;
    t.caption = "信息列表";
    t.rect = {0, 0, 260, 160};
    t.add(plat::DlgItemKind::ListView, CNalPrompList::kListId, "", {0, 0, 260, 160},
          plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | plat::LVS_SORTDESCENDING);
    return t;
}

} // namespace

std::int32_t PromptListRecord::Date() const { return ReadInt32(record.bytes, kDateAt); }
std::int32_t PromptListRecord::Time() const { return ReadInt32(record.bytes, kTimeAt); }
std::string PromptListRecord::Title() const { return record.DisplayText(); }
std::int32_t PromptListRecord::InfoId() const { return ReadInt32(record.bytes, kInfoIdAt); }

std::string PromptListRecord::ItemText() const
{
    const int d = Date();
    const int t = Time();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%4d年%02d月%02d日%02d:%02d:%02d  ", d / 10000, d / 100 % 100, d % 100,
                  t / 10000, t / 100 % 100, t % 100);
    return stamp + Title();
}

CNalPrompList::CNalPrompList(plat::Window* parent)
    : COstBaseDialog(PromptListTemplate(), parent), m_pList(std::make_unique<COstListCtrlBase>())
{
    bindControl(kListId, *m_pList);
}

CNalPrompList::~CNalPrompList()
{
    if (exists()) destroy();
}

bool CNalPrompList::OnInitDialog()
{
    if (plat::Window* main = GetMainFrameWindow(); main && main->exists()) {
        const plat::Rect m = main->windowRect();
        const plat::Rect r = windowRect();
        const int left = m.left + (m.width() - r.width()) / 2;
        const int top = m.top + (m.height() - r.height()) / 2;
        moveWindow(plat::Rect{left, top, left + r.width(), top + r.height()});
    }
    setText("信息列表");
    LoadList();
    return true;
}

void CNalPrompList::LoadList()
{
    COstListCtrlBase& list = *m_pList;
    list.SetOwnStripId(kPromptStripId);
    list.SetListType(kPromptListType);
    list.insertColumn(0, "标题列表", plat::LVCFMT_LEFT, std::max(0, clientRect().width() - 20));
    if (!WorkspaceHasFrame()) return;
    const std::string file = CDlgAutoInfoPrompt::PromptListPath();
    if (file.empty()) return;
    const int count = IniGetIntDef(kPromptSection, kPromptListKey, 0, file);
    for (int i = count - 1; i >= 0; --i) {
        std::string value = IniGetStringDef(kPromptSection, std::to_string(i), "", file);
        if (value.empty()) continue;
        if (value.size() > kValueChars) value.resize(kValueChars);
        // A value that decodes to less than a whole record is skipped.
        if (value.size() / 2 < InfoPushRecord::kSize) continue;
        auto record = std::make_unique<PromptListRecord>();
        DecodeLettersToBytes(value.data(), value.size(), record->record.bytes.data(), int(InfoPushRecord::kSize));
        const std::string text = record->ItemText();
        const int row = list.insertItem(list.getItemCount(), text);
        if (row < 0) continue;
        list.setItemData(row, list.AttachItemData(std::move(record)));
    }
}

void CNalPrompList::OnOpenItem()
{
    COstListCtrlBase& list = *m_pList;
    const int row = list.getNextItem(-1, plat::LVNI_SELECTED);
    if (row < 0) return;
    const auto* item = reinterpret_cast<const PromptListRecord*>(list.getItemData(row));
    if (!item) return;
    const int infoId = item->InfoId();
    if (infoId != 0 && GetInfoServiceUser().IsInfoDenied(infoId)) {
        if (plat::messageBox(this, "您目前的级别已经不够看该条资讯，是否马上提升你的级别？", "提示",
                             plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES)
            if (WorkspaceHasFrame()) {
                const plat::MsgId m = plat::registerMessage(kMsgGetMain);
                WorkspacePostToFrame(m, plat::WParam(m) + kMainRequestUserGrade, kGradeRequestLParam);
            }
        return;
    }
    InfoOpenRequest request;
    request.modes[0] = 2;  // the information tree page
    OpenInfoInTreePage(request);
    CDlgKtInfoDataBrowse* browser = CDlgKtInfoDataBrowse::GetInstance();
    const std::string name = item->record.ItemName();
    // The name becomes an ini key and its value: a name that could add keys or lines writes none.
    if (!name.empty() && name.find_first_of("=;\r\n") == std::string::npos) {
        IniWriteString(kSystemInfoSection, name, name + "\\" + name + ";" + name + "\\%s",
                       GetUserDataPath(kFolderSetting) + kPromptInfoTreeFile);
        OpenFeaturedInfoDownload(name, kSystemInfoSection, browser);
    }
    PendingInfoSelectIndex = item->record.ListIndex();
    EndDialog(plat::IDOK);
}

plat::LParam CNalPrompList::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kListOwnerMessage && w == kListDoubleClick) {
        OnOpenItem();
        return 0;
    }
    return COstBaseDialog::windowProc(msg, w, l);
}

void RunPromptList()
{
    CNalPrompList dialog(GetMainFrameWindow());
    dialog.DoModal();
}
