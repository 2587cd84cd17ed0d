#include "dialogs/DlgClose.h"

#include "common/DibFile.h"
#include "common/FolderBuilder.h"
#include "info/web/HtmlCtrl.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/web/Browser.h"
#include "dialogs/accounts/AccountSkinFiles.h"

#include <filesystem>

namespace {

plat::DialogTemplate closePromptTemplate()
{
    plat::DialogTemplate t;
    t.id = CDlgClose::kDialogId;
    t.rect = {0, 0, 359, 208};
    t.style = plat::WS_POPUP;
    // No caption bar shows; the title names the window for the task list and other programs.
    t.caption = "退出程序";
    t.ltext("", CDlgClose::kIdcPage, {0, 0, 359, 208});
    return t;
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const std::string lower = plat::toLowerAscii(text.substr(0, std::string(prefix).size()));
    return lower == prefix;
}

} // namespace

CDlgClose::CDlgClose(plat::Window* parent) : CSkinnedDialog(closePromptTemplate(), parent) {}

CDlgClose::~CDlgClose() { m_pPage.reset(); }

bool CDlgClose::IsPageAddressAllowed(const std::string& address)
{
    if (StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://"))
        return address.size() > 8;
    std::string path = address;
    if (StartsWithNoCase(path, "file://")) path = path.substr(7);
    if (path.empty()) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::path(GetProgramDir()), ec);
    if (ec) return false;
    const fs::path file = fs::weakly_canonical(fs::path(path).is_absolute() ? fs::path(path) : root / path, ec);
    if (ec || !fs::is_regular_file(file, ec)) return false;
    // Inside the program folder: the relative path does not climb out of it.
    const fs::path rel = file.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

bool CDlgClose::OnInitDialog()
{
    const std::string folder = GetUserDataPath(kFolderSetting);
    DrawWaitingSkinFiles();
    if (!LoadBackground(folder + kPicture)) return true;
    AddItem(kIdTemp, "TEMP");
    AddItem(kIdOk, "OK");
    AddItem(kIdCancel, "Cancel");
    AddItem(kIdcPage, "Pos_HTML");
    // The page takes the place's rectangle and id; the place itself stays hidden, and an
    // address the prompt may not load leaves it empty.
    if (plat::Window* place = item(kIdcPage)) {
        place->show(plat::SW_HIDE);
        const bool last = !m_items.empty() && m_items.back().id == kIdcPage;
        if (last && IsPageAddressAllowed(m_items.back().text) && plat::Browser::engineReady()) {
            const ControlItem& page = m_items.back();
            auto html = std::make_unique<CHtmlCtrl>();
            if (html->Create(*this, page.rect, kIdcPage)) {
                html->navigate(page.text);
                m_pPage = std::move(html);
            }
        }
    }
    const int cx = m_bmpBack.width(), cy = m_bmpBack.height();
    const int left = plat::getSystemMetrics(plat::SM_CXSCREEN) / 2 - cx / 2;
    const int top = plat::getSystemMetrics(plat::SM_CYSCREEN) / 2 - cy / 2;
    moveWindow(left, top, cx, cy);
    return true;
}

void CDlgClose::OnItemClick(int id)
{
    if (id == kIdOk)
        OnOK();
    else if (id == kIdCancel)
        OnCancel();
}

void CDlgClose::onPaint(plat::Dc& dc)
{
    dc.setBkMode(plat::TRANSPARENT);
    if (m_bmpBack.isNull()) return;
    dc.drawBitmap(0, 0, m_bmpBack);
    // The lit picture shows both buttons lit: it covers the whole window while either is hovered.
    plat::Bitmap over;
    const std::string folder = GetUserDataPath(kFolderSetting);
    if (LoadDibFile(over, folder + (m_nHover != 0 ? kHotPicture : kPicture)) && !over.isNull())
        dc.drawBitmap(0, 0, over);
}
