#include "controls/VerInfoDlg.h"

#include "common/DibFile.h"
#include "common/FileUtils.h"
#include "common/FolderBuilder.h"
#include "common/UiHelpers.h"
#include "common/settings/IniFile.h"
#include "controls/ModuleStamp.h"
#include "controls/resources/AboutResources.h"
#include "data/comm/CommDataManager.h"
#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Resources.h"
#include "platform/controls/Static.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/system/Process.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"

#include <cstdio>
#include <vector>

namespace {

constexpr char kVersionSection[] = "主程序版本名称";
constexpr char kTitleKey[] = "小标题";
constexpr char kNoticeKey[] = "关于";
constexpr char kWebKey[] = "网址";
constexpr char kDefaultWebAddress[] = "https://www.example.com/orvex";
constexpr char kAboutPicture[] = "about.bmp";
constexpr char kProductName[] = "Orvex行情分析终端";
constexpr char kServerRowName[] = "行情服务器";
constexpr char kNoServerName[] = "pellam";
constexpr int kQuoteServerKind = 1;
constexpr int kNameColumnWidth = 200;
constexpr int kVersionColumnWidth = 120;
constexpr int kLinkFontHeight = 9;
constexpr int kFooterHeight = 30;
constexpr int kFooterLeft = 5;
constexpr plat::Color kFooterFill = plat::rgb(240, 240, 240);
constexpr plat::Color kLinkBlue = plat::rgb(0, 0, 255);

plat::DialogTemplate AboutTemplate(std::uint32_t id)
{
    RegisterAboutResources();
    return plat::resources::dialog(id).value_or(plat::DialogTemplate{});
}

std::string ResourceString(std::uint32_t id) { return plat::resources::string(id).value_or(std::string()); }

} // namespace

std::string FormatStampVersion(const std::string& stamp)
{
    if (stamp.size() < 2)
        return {};
    std::vector<int> parts;
    std::size_t pos = 1;
    while (pos <= stamp.size()) {
        const std::size_t dot = std::min(stamp.find('.', pos), stamp.size());
        const std::string part = stamp.substr(pos, dot - pos);
        if (part.empty() || part.size() > 6 || part.find_first_not_of("0123456789") != std::string::npos)
            return {};
        parts.push_back(std::stoi(part));
        pos = dot + 1;
    }
    if (parts.size() != 4)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", parts[0], parts[1], parts[2], parts[3]);
    return text;
}

int CVerInfoDlg::RunAboutBox(plat::Window* parent)
{
    const bool picture = plat::fileExists(GetUserDataPath(kFolderSetting) + kAboutPicture);
    CVerInfoDlg dialog(picture ? IDD_ABOUT_PICTURE : IDD_ABOUT_TEXT, parent);
    return dialog.DoModal();
}

CVerInfoDlg::CVerInfoDlg(std::uint32_t templateId, plat::Window* parent)
    : COstBaseDialog(AboutTemplate(templateId), parent), m_nTemplateId(templateId),
      m_strProgramFile(plat::currentExecutablePath())
{
}

CVerInfoDlg::~CVerInfoDlg() = default;

bool CVerInfoDlg::IsPictureForm() const { return m_nTemplateId == IDD_ABOUT_PICTURE; }

std::string CVerInfoDlg::WebAddress()
{
    return IniGetStringDef(kVersionSection, kWebKey, kDefaultWebAddress, GetAdvanceFilePath());
}

bool CVerInfoDlg::OnInitDialog()
{
    if (IsPictureForm())
        return InitPictureForm();
    InitTextForm();
    return true;
}

bool CVerInfoDlg::InitPictureForm()
{
    for (plat::Window* w : items())
        w->show(plat::SW_HIDE);
    if (!LoadDibFile(m_bitmap, GetUserDataPath(kFolderSetting) + kAboutPicture))
        return false;
    m_bPictureLoaded = true;
    moveWindow(plat::Rect{0, 0, m_bitmap.width(), m_bitmap.height()});
    centreOnOwner();
    return true;
}

void CVerInfoDlg::InitTextForm()
{
    // The picture control beside the title shows the program's icon.
    if (std::optional<plat::Icon> icon = plat::resources::icon(kIdiProgramIcon))
        for (plat::Window* w : items())
            if (auto* picture = dynamic_cast<plat::Static*>(w); picture && (w->style() & plat::SS_TYPEMASK) == plat::SS_ICON)
                picture->setImage(icon->image());
    if (plat::Window* hidden = item(IDC_ABOUT_HIDDEN_LINK))
        hidden->show(plat::SW_HIDE);
    const std::string advance = GetAdvanceFilePath();
    // The settings' texts replace the resource's when they are not empty.
    std::string title = ResourceString(IDS_ABOUT_TITLE);
    if (std::string value; IniGetString(kVersionSection, kTitleKey, value, advance))
        title = value;
    setDlgItemText(IDC_ABOUT_TITLE, title);
    ModuleStampInfo stamp;
    const std::string version =
        ReadModuleStamp(m_strProgramFile, stamp) ? FormatStampVersion(stamp.version) : std::string();
    // The caption line carries the version too: alone it read as an empty field.
    setDlgItemText(IDC_ABOUT_VERSION, ResourceString(IDS_ABOUT_VERSION) + (version.empty() ? "" : " " + version));
    std::string notice = ResourceString(IDS_ABOUT_NOTICE);
    if (std::string value; IniGetString(kVersionSection, kNoticeKey, value, advance))
        notice = value;
    setDlgItemText(IDC_ABOUT_NOTICE, notice);

    if (auto* list = itemAs<plat::ListView>(IDC_ABOUT_LIST)) {
        list->setExtendedStyle(list->getExtendedStyle() | plat::LVS_EX_FULLROWSELECT);
        list->insertColumn(0, "程序名称", plat::LVCFMT_LEFT, kNameColumnWidth);
        list->insertColumn(1, "版本号", plat::LVCFMT_LEFT, kVersionColumnWidth);
        std::string server;
        if (CommConnection* conn = GetCommDataManager().GetConnection(kQuoteServerKind))
            server = conn->block.Name();
        if (server.empty())
            server = kNoServerName;
        const std::vector<std::pair<std::string, std::string>> rows = {{kProductName, version},
                                                                       {kServerRowName, server}};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            char number[16];
            std::snprintf(number, sizeof number, "%i、", int(i + 1));
            const int at = list->insertItem(int(i), number + rows[i].first);
            list->setItemText(at, 1, rows[i].second);
        }
    }

    m_linkFont = CreateFontObject("宋体", kLinkFontHeight, kFontBold | kFontUnderline);
    if (auto* link = itemAs<plat::Static>(IDC_ABOUT_LINK)) {
        if (m_linkFont)
            link->setFont(*m_linkFont);
        link->setText(WebAddress());
    }
    // Static texts in blue, as the dialog colours them.
    for (plat::Window* w : items())
        if (auto* s = dynamic_cast<plat::Static*>(w))
            s->setTextColor(kLinkBlue);

    centreOnOwner();
}

bool CVerInfoDlg::OverStatic(int id, plat::Point screen) const
{
    plat::Window* w = item(id);
    if (!w || !w->exists())
        return false;
    const plat::Rect r = w->windowRect();
    return screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom;
}

bool CVerInfoDlg::preTranslateMessage(plat::Msg& msg)
{
    if (IsPictureForm()) {
        if (msg.message == plat::WM_RBUTTONDOWN) {
            EndDialog(plat::IDCANCEL);
            return true;
        }
        return COstBaseDialog::preTranslateMessage(msg);
    }
    if (msg.message == plat::WM_LBUTTONDOWN || msg.message == plat::WM_MOUSEMOVE) {
        const bool onLink = OverStatic(IDC_ABOUT_LINK, msg.pt);
        if (onLink || OverStatic(IDC_ABOUT_HIDDEN_LINK, msg.pt)) {
            if (msg.message == plat::WM_MOUSEMOVE)
                plat::setCursor(plat::Cursor::standard(plat::IDC_HAND));
            else if (onLink)
                plat::openUrl(getDlgItemText(IDC_ABOUT_LINK)); // web addresses only
            return true;
        }
    }
    return COstBaseDialog::preTranslateMessage(msg);
}

void CVerInfoDlg::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    COstBaseDialog::onLButtonDown(flags, p);
    if (IsPictureForm() && exists())
        EndDialog(plat::IDCANCEL);
}

void CVerInfoDlg::onPaint(plat::Dc& dc)
{
    const plat::Rect client = clientRect();
    const plat::Rect footer{kFooterLeft, client.bottom - kFooterHeight, client.right, client.bottom};
    dc.fillSolidRect(footer, kFooterFill);
    if (!m_footerFont)
        m_footerFont = CreateFontObject("微软雅黑", kLinkFontHeight, kFontBold | kFontUnderline);
    const plat::Font old = m_footerFont ? dc.selectFont(*m_footerFont) : dc.font();
    dc.setTextColor(plat::rgb(0, 0, 0));
    dc.setBkMode(plat::TRANSPARENT);
    plat::Rect text = footer;
    dc.drawText("Orvex：" + WebAddress(), text, plat::DT_SINGLELINE | plat::DT_VCENTER);
    dc.selectFont(old);
    if (IsPictureForm() && m_bPictureLoaded)
        dc.drawBitmap(0, 0, m_bitmap);
}
