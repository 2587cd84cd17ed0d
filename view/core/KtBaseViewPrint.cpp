// Printing, print preview and picture export of the base view.
#include "view/core/KtBaseView.h"

#include "chart/KtBaseDC.h"
#include "common/BitmapExport.h"
#include "common/settings/PublicData.h"
#include "controls/OstPrintWnd.h"
#include "controls/PrintSettings.h"
#include "host/WorkspacePopups.h"
#include "platform/base/Time.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/frame/Print.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"

#include <cstdio>

namespace {

constexpr const char* kPrintCharSample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";
constexpr int kPrintCharSampleLength = 52;
constexpr const char* kPrintTitleFont = "打印标题文本";
constexpr const char* kPrintFooterFont = "打印页脚文本";
constexpr const char* kNoPrinterText = "指定的打印机不能打开，请检查打印机安装是否正确！";
constexpr std::uint32_t kIdsPageDescription = 61508;
constexpr std::uint32_t kIdsCommandFailed = 61705;
constexpr const char* kPageDescriptionText = "第 %u 页\n第 %u-%u 页\n";
constexpr const char* kCommandFailedText = "命令失败。";
constexpr unsigned kHeaderTitleFormat = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX;
constexpr unsigned kHeaderRightFormat = plat::DT_RIGHT | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX;
constexpr unsigned kFooterLeftFormat =
    plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOCLIP | plat::DT_NOPREFIX;
constexpr unsigned kFooterRightFormat =
    plat::DT_RIGHT | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOCLIP | plat::DT_NOPREFIX;

// The two string resources of printing, registered once when missing.
std::string BaseViewPrintString(std::uint32_t id, const char* fallback)
{
    if (!plat::resources::string(id)) plat::resources::addString(id, fallback);
    return plat::resources::string(id).value_or(fallback);
}

const plat::Font* BaseViewPrintFont(const char* key)
{
    CPublicData* data = GetPublicData();
    FontProperty* entry = data ? data->FindFontEntry(key) : nullptr;
    return entry ? entry->GetFont() : nullptr;
}

plat::LogFont BaseViewPrintLogFont(const char* key)
{
    const plat::Font* font = BaseViewPrintFont(key);
    return font ? font->logFont() : plat::LogFont{};
}

// Selects a font for a scope and puts the previous one back.
class BaseViewFontScope {
public:
    BaseViewFontScope(plat::Dc& dc, const plat::Font& font) : m_dc(dc), m_old(dc.selectFont(font)) {}
    ~BaseViewFontScope() { m_dc.selectFont(m_old); }
    BaseViewFontScope(const BaseViewFontScope&) = delete;
    BaseViewFontScope& operator=(const BaseViewFontScope&) = delete;

private:
    plat::Dc& m_dc;
    plat::Font m_old;
};

} // namespace

// --- printer selection and the page layout ---

bool CKtBaseView::DoPreparePrinting(plat::PrintInfo* info)
{
    if (!info) return false;
    if (info->maxPage < info->minPage) info->maxPage = info->minPage;
    if (!plat::View::doPreparePrinting(*info)) return false;
    // Printing writes PDF: a job without an output file has no printer to go to (the preview
    // draws into pictures of its own).
    if (!info->preview && info->settings.outputFile.empty()) {
        plat::messageBox(this, kNoPrinterText, {}, plat::MB_OK);
        return false;
    }
    // The PDF printer asks where its file goes, as a printer to a file does.
    if (!info->preview && !info->direct && !ChoosePrintOutputFile(this, &info->settings.outputFile)) return false;
    BaseViewPrintString(kIdsPageDescription, kPageDescriptionText);
    return true;
}

void CKtBaseView::OnBeginPrinting(plat::Dc* dc, plat::PrintInfo* info)
{
    if (!dc || !info) return;
    const plat::Font* titleFont = BaseViewPrintFont(kPrintTitleFont);
    const plat::Font old = titleFont ? dc->selectFont(*titleFont) : dc->font();
    const plat::Size extent =
        dc->getTextExtent(std::string_view(kPrintCharSample, kPrintCharSampleLength));
    m_sizePrintChar = plat::Size{extent.cx / kPrintCharSampleLength, extent.cy};
    m_sizePrinterRes = plat::Size{dc->getDeviceCaps(plat::HORZRES), dc->getDeviceCaps(plat::VERTRES)};
    m_nPrintPageWidth = info->drawRect.width() + 8 * m_sizePrintChar.cx;
    m_nPrintPageHeight = m_sizePrinterRes.cx > 0
        ? int(std::int64_t(m_nPrintPageWidth) * m_sizePrinterRes.cy / m_sizePrinterRes.cx)
        : 0;
    // Every printout is one page.
    info->maxPage = 1;
    info->curPage = 1;
    dc->selectFont(old);
}

void CKtBaseView::OnPrint(plat::Dc* dc, plat::PrintInfo* info)
{
    if (!dc || !info) return;
    const PrintSettings& ps = GetPrintSettings();
    const int L = ps.left;
    const int T = ps.top;
    plat::Rect rcBody = info->drawRect;
    OnBeginPrinting(dc, info);
    const int cx = m_sizePrintChar.cx;
    const int cy = m_sizePrintChar.cy;
    const int W = m_nPrintPageWidth;
    const int H = m_nPrintPageHeight;
    const plat::Font* titleFont = BaseViewPrintFont(kPrintTitleFont);
    const plat::Font oldFont = titleFont ? dc->selectFont(*titleFont) : dc->font();

    auto pageMapping = [&] {
        dc->setMapMode(plat::MM_ANISOTROPIC);
        dc->setWindowExt(W, H);
        dc->setViewportExt(m_sizePrinterRes.cx, m_sizePrinterRes.cy);
    };
    pageMapping();

    // Header band at the top margin.
    dc->setWindowOrg(-(L + 4 * cx), 0);
    info->drawRect = plat::Rect{0, T, W - 4 * cx, T + 2 * cy};
    DrawPrintHeader(dc, info);

    // The body below the header, in the view's own conversion.
    LPtoDPRect(&rcBody);
    dc->offsetWindowOrg(0, -(T + 2 * cy));
    rcBody.right -= 2 * L;
    rcBody.bottom -= 2 * T + 2 * cy;
    {
        CKtBaseDC base(*dc);
        DrawView(&base.dc());
        DrawObjects(&base.dc(), rcBody);
    }

    // Footer band: logical y = 0 lies 2 * cy above the page's bottom edge.
    pageMapping();
    info->drawRect.bottom = 2 * cy;
    dc->setWindowOrg(-(L + 4 * cx), 2 * cy - H);
    DrawPrintFooter(dc, info);

    dc->setWindowOrg(0, 0);
    dc->selectFont(oldFont);
}

int CKtBaseView::DrawPrintText(plat::Dc* dc, const std::string& text, plat::Rect& rc, unsigned format)
{
    return dc ? dc->drawText(text, rc, format) : 0;
}

void CKtBaseView::DrawPrintHeader(plat::Dc* dc, plat::PrintInfo* info)
{
    if (!dc || !info) return;
    plat::Rect rc = info->drawRect;
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    plat::LogFont lf = BaseViewPrintLogFont(kPrintTitleFont);
    {
        BaseViewFontScope normal(*dc, plat::Font(lf));
        std::string title = GetPrintSettings().title;
        if (title.empty()) GetPrintTitle(&title);
        DrawPrintText(dc, title, rc, kHeaderTitleFormat);
    }
    lf.weight = plat::FW_BOLD;
    {
        BaseViewFontScope bold(*dc, plat::Font(lf));
        std::string right;
        GetDefaultPrintTitle(&right);
        DrawPrintText(dc, right, rc, kHeaderRightFormat);
    }
    dc->setBkMode(oldMode);
    dc->selectPen(plat::Pen());  // the stock black pen, left selected
    dc->moveTo(rc.left, rc.bottom);
    dc->lineTo(rc.right, rc.bottom);
}

void CKtBaseView::DrawPrintFooter(plat::Dc* dc, plat::PrintInfo* info)
{
    if (!dc || !info) return;
    plat::Rect rc = info->drawRect;
    dc->moveTo(rc.left, rc.top);
    dc->lineTo(rc.right, rc.top);
    plat::LogFont lf = BaseViewPrintLogFont(kPrintFooterFont);
    lf.weight = plat::FW_BOLD;
    BaseViewFontScope bold(*dc, plat::Font(lf));
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    rc.top += m_sizePrintChar.cy / 2;
    rc.bottom += m_sizePrintChar.cy / 2;
    char page[64];
    std::snprintf(page, sizeof page, "第 %d 页,共 %d 页", info->curPage, info->maxPage);
    DrawPrintText(dc, page, rc, kFooterLeftFormat);
    const plat::DateTime now = plat::localTime(plat::nowUtc(), plat::machineUtcOffsetMinutes(plat::nowUtc()));
    char when[64];
    std::snprintf(when, sizeof when, "%04i/%02i/%02i-%02i:%02i:%02i", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    DrawPrintText(dc, when, rc, kFooterRightFormat);
    dc->setBkMode(oldMode);
}

int CKtBaseView::GetPrintTopMargin() { return GetPrintSettings().top; }

void CKtBaseView::GetPrintTitle(std::string* out)
{
    if (!out) return;
    out->clear();
    for (plat::Window* w = parent(); w; w = w->parent()) {
        std::string text = w->text();
        if (!text.empty()) {
            *out = std::move(text);
            return;
        }
    }
}

void CKtBaseView::GetDefaultPrintTitle(std::string* out)
{
    if (out) out->clear();
}

plat::LParam CKtBaseView::OnPrintMessage(plat::WParam w, plat::LParam l)
{
    if (w || l) OnPrint(reinterpret_cast<plat::Dc*>(w), reinterpret_cast<plat::PrintInfo*>(l));
    return 0;
}

// --- the commands ---

void CKtBaseView::OnFilePrint()
{
    plat::PrintInfo info;
    std::string title;
    GetPrintTitle(&title);
    info.settings.docName = title;
    info.settings.outputFile = GetPrintOutputFile(title);
    print(info);
}

void CKtBaseView::OnFilePrintPreview()
{
    if (!DoPrintPreview(0, this, true))
        plat::messageBox(this, BaseViewPrintString(kIdsCommandFailed, kCommandFailedText), {}, plat::MB_OK);
}

bool CKtBaseView::DoPrintPreview(std::uint32_t, plat::View* printView, bool marginsEditable)
{
    if (m_pPreviewFrame) {
        if (m_pPreviewFrame->exists()) {
            m_pPreviewFrame->show(plat::SW_SHOWNORMAL);
            return true;
        }
        m_pPreviewFrame = nullptr;
    }
    if (!printView) return false;
    COstPrintWnd* frame = COstPrintWnd::OpenPreview(WorkspaceOwner(), &m_pPreviewFrame, *printView, marginsEditable);
    if (!frame) {
        m_pPreviewFrame = nullptr;
        return false;
    }
    frame->setText({});
    return true;
}

// --- the picture file ---

bool CKtBaseView::ExportToFile(const std::string& path, int kind) { return CopyToBitmap(path, this, kind); }

bool CKtBaseView::CopyToBitmap(const std::string& path, plat::Window* window, int)
{
    if (!window) return false;
    plat::Rect rc;
    GetViewRect(&rc);
    if (rc.width() <= 0 || rc.height() <= 0) return false;
    plat::Bitmap picture = plat::Bitmap::create(rc.width(), rc.height());
    if (picture.isNull()) return false;
    {
        plat::Dc memory;
        memory.selectBitmap(picture);
        onPrepareDc(memory, nullptr);
        CKtBaseDC base(memory);
        plat::Rect clip;
        memory.getClipBox(clip);
        EraseRect(&base.dc(), clip);
        DrawView(&base.dc());
        DrawObjects(&base.dc(), rc);
    }
    // No palette: every device here is true colour.
    std::optional<DibBlock> dib = BitmapToDIB(picture, BI_RGB);
    if (!dib) return false;
    // The write's result, so a file that could not be written is not reported as saved.
    return SaveDIBToFile(path, &*dib);
}
