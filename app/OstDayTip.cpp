#include "app/OstDayTip.h"

#include "app/KtControlApp.h"
#include "app/resources/DayTipResources.h"
#include "common/FolderBuilder.h"
#include "common/UiHelpers.h"
#include "host/DialogOpeners.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Screen.h"

#include <cstdlib>

namespace {

constexpr const char* kTipMissingHeader = "Oops!";
constexpr const char* kTipMissingText = "文件不存在！";
constexpr const char* kTipDefaultHeader = "您是否知道...";
constexpr const char* kTipReadError = "读取每日一贴文件时发生错误！";
constexpr const char* kTipReadErrorCaption = "错误";
constexpr const char* kTipHeaderFace = "宋体";
constexpr int kTipHeaderHeight = 12;
// The first tip is a random one of this many lines.
constexpr int kTipRandomRange = 15;
constexpr int kTipFrameInset = 6;
constexpr std::size_t kTipReadChunk = 512;
// A line longer than this is cut: tips are a sentence or two.
constexpr std::size_t kTipMaxLineBytes = 64 * 1024;

plat::DialogTemplate dayTipTemplateFor()
{
    RegisterDayTipResources();
    return plat::resources::dialog(IDD_DAY_TIP).value_or(plat::DialogTemplate{});
}

int dayTipProfileInt(const char* key, int defaultValue)
{
    const CKtControlApp* app = GetKtControlApp();
    return app ? app->GetProfileInt(kTipSection, key, defaultValue) : defaultValue;
}

void writeDayTipProfileInt(const char* key, int value)
{
    if (CKtControlApp* app = GetKtControlApp()) app->WriteProfileInt(kTipSection, key, value);
}

std::string trimTipRightSpaces(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

} // namespace

COstDayTip::COstDayTip(plat::Window* parent) : COstBaseDialog(dayTipTemplateFor(), parent)
{
    m_bStartup = dayTipProfileInt(kTipStartupKey, 0) == 0;
    // Read-only: the tips are never written, and an install may be read-only.
    if (!m_file.open(GetUserDataPath(kFolderSetting) + kTipFileName, plat::File::Mode::readOnly)) {
        m_strHeader = kTipMissingHeader;
        m_strTip = kTipMissingText;
    }
}

COstDayTip::~COstDayTip() = default;

void COstDayTip::doDataExchange(plat::DataExchange& dx)
{
    COstBaseDialog::doDataExchange(dx);
    plat::ddxCheck(dx, IDC_TIP_STARTUP, m_bStartup);
    plat::ddxText(dx, IDC_TIP_TEXT, m_strTip);
    plat::ddxText(dx, IDC_TIP_FOOTER, m_strFooter);
    plat::ddxText(dx, IDC_TIP_HEADER, m_strHeader);
}

bool COstDayTip::OnInitDialog()
{
    if (!m_file.isOpen())
        if (plat::Window* next = item(IDC_TIP_NEXT)) next->enable(false);
    if (plat::Window* more = item(IDC_TIP_MORE)) {
        more->show(plat::SW_HIDE);  // hidden in the template
        more->enable(m_nHelpId != 0);
    }
    m_fontHeader = CreateFontObject(kTipHeaderFace, kTipHeaderHeight, 0);
    if (auto* header = itemAs<plat::Control>(IDC_TIP_HEADER); header && m_fontHeader)
        header->setFont(*m_fontHeader);
    const int r = std::rand();
    for (int i = 0; i < r % kTipRandomRange + 1; ++i) GetNextTip();
    return true;
}

void COstDayTip::OnOK()
{
    writeDayTipProfileInt(kTipStartupKey, m_bStartup ? 0 : 1);
    COstBaseDialog::OnOK();
}

bool COstDayTip::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED && id == std::uint32_t(IDC_TIP_NEXT)) {
        GetNextTip();
        if (plat::Window* more = item(IDC_TIP_MORE)) more->enable(m_nHelpId != 0);
        return true;
    }
    if (code == plat::BN_CLICKED && id == std::uint32_t(IDC_TIP_MORE)) {
        // No tip carries a help context, so there is no help page to open.
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

bool COstDayTip::ReadLine(std::string& line)
{
    line.clear();
    const std::int64_t start = m_file.position();
    std::string raw;
    char chunk[kTipReadChunk];
    bool ended = false;
    std::int64_t consumed = 0;
    while (!ended) {
        const std::int64_t n = m_file.read(chunk, sizeof(chunk));
        if (n <= 0) break;
        for (std::int64_t i = 0; i < n; ++i) {
            ++consumed;
            if (chunk[i] == '\n') {
                ended = true;
                break;
            }
            if (raw.size() < kTipMaxLineBytes) raw.push_back(chunk[i]);
        }
    }
    if (consumed == 0) return false;
    m_file.seek(start + consumed);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    line = plat::textFileToUtf8(raw);
    return true;
}

void COstDayTip::GetNextTip()
{
    if (!m_file.isOpen() || m_file.length() == 0) return;
    if (!ReadLine(m_strLine)) {
        if (!m_file.seek(0) || m_file.position() != 0)
            plat::messageBox(this, kTipReadError, kTipReadErrorCaption, plat::MB_OK | plat::MB_ICONWARNING);
        if (!ReadLine(m_strLine)) return;
    }
    writeDayTipProfileInt(kTipFilePosKey, int(m_file.position()));
    m_strHeader = kTipDefaultHeader;
    m_strFooter.clear();
    m_nHelpId = 0;
    SplitLine(m_strLine);
    if (exists()) updateData(false);
}

void COstDayTip::SplitLine(const std::string& line)
{
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) {
        m_strTip = line;
        return;
    }
    m_strTip = line.substr(0, tab);
    const std::string rest = line.substr(tab + 1);
    const std::size_t second = rest.find('\t');
    if (second == std::string::npos) {
        m_strHeader = rest;
        return;
    }
    if (second > 0) m_strHeader = rest.substr(0, second);
    std::string footer = trimTipRightSpaces(rest.substr(second + 1));
    std::erase(footer, '\t');
    m_strFooter = trimTipRightSpaces(footer);
}

plat::Rect COstDayTip::ItemRect(int id) const
{
    const plat::Window* w = item(id);
    return w ? screenToClient(w->windowRect()) : plat::Rect{};
}

void COstDayTip::onPaint(plat::Dc& dc)
{
    plat::Rect frame = ItemRect(IDC_TIP_FRAME);
    frame.left += kTipFrameInset;
    frame.top += kTipFrameInset;
    frame.right -= kTipFrameInset;
    frame.bottom -= kTipFrameInset;
    dc.fillSolidRect(frame, plat::rgb(255, 255, 255));

    const plat::Rect bulbAt = ItemRect(IDC_TIP_BULB);
    const std::optional<plat::Image> bulb = plat::resources::bitmap(IDB_DAY_TIP_BULB);
    const int bulbRight = bulbAt.left + (bulb ? bulb->bitmap().width() : 0);
    const plat::Color shadow = plat::getSysColor(plat::COLOR_BTNSHADOW);
    dc.fillSolidRect(plat::Rect{frame.left, frame.top, bulbRight, frame.bottom}, shadow);
    if (!bulb) return;
    // The bulb's white surface takes the shadow colour, as the strip beside it.
    plat::Bitmap picture = bulb->bitmap().clone();
    plat::Dc mem;
    mem.selectBitmap(picture);
    mem.selectBrush(plat::Brush(shadow));
    mem.extFloodFill(0, 0, plat::rgb(255, 255, 255), plat::FLOODFILLSURFACE);
    dc.drawBitmap(bulbAt.left, bulbAt.top, picture);
}

void ShowDayTip(bool atStartup)
{
    const CKtControlApp* app = GetKtControlApp();
    COstDayTip dialog(app ? app->GetMainWnd() : nullptr);
    if (atStartup && !dialog.m_bStartup) return;
    dialog.DoModal();
}

void RegisterDayTipOpener()
{
    // 系统 > 每日提示 asks for the tip by its class name.
    RegisterDialogOpener("COstDayTip", [](DialogRequest&) {
        ShowDayTip(false);
        return plat::IDOK;
    });
}
