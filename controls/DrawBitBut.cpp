#include "controls/DrawBitBut.h"

#include "common/DibFile.h"
#include "common/BitmapExport.h"
#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Window.h"
#include "controls/BitButtonView.h"

#include <cstdlib>
#include <map>

namespace {

constexpr int kFolderButtonPictures = 31;
constexpr int kSpecMinFields = 3;
constexpr int kBitmapButtonsMargin = 5;
constexpr int kLabelButtonsMargin = 2;
constexpr int kButtonsWidthMargin = 2;
constexpr int kButtonCommandRequest = -2;
constexpr int kTooltipRequest = 1000;
constexpr plat::Color kHoverFrameColor = plat::rgb(255, 0, 0);
constexpr const char* kHoverPenEntry = "移动光标线";
constexpr const char* kSectionNewKLine = "NewKLine";
constexpr const char* kKeyRefreshBar = "刷新最新柱";
constexpr const char* kSectionMainScreen = "综合界面";
constexpr const char* kKeyRightChart = "右小图";
constexpr const char* kSectionFloating = "悬浮看盘";
constexpr const char* kKeyLeftQuotes = "左侧报价";
constexpr int kButtonPictureSize = 16;

// A state of the per-user settings, on unless the key says 0.
bool ButtonStateOn(const char* section, const char* key)
{
    return plat::profile::readInt(section, key, 1, GetUserSettingIniPath()) != 0;
}

// The program's own pictures: 16 x 16, a light frame on grey with a sign inside.
plat::Bitmap MakeButtonPicture(int kind)
{
    constexpr plat::Color back = plat::rgb(64, 64, 64);
    constexpr plat::Color line = plat::rgb(230, 230, 230);
    plat::Bitmap bmp(kButtonPictureSize, kButtonPictureSize);
    bmp.fill(back);
    const int n = kButtonPictureSize;
    for (int i = 0; i < n; ++i) {
        bmp.setPixel(i, 0, line);
        bmp.setPixel(i, n - 1, line);
        bmp.setPixel(0, i, line);
        bmp.setPixel(n - 1, i, line);
    }
    for (int i = 4; i < n - 4; ++i) {
        switch (kind) {
        case 0:  // zoom: a plus
            bmp.setPixel(i, n / 2, line);
            bmp.setPixel(n / 2, i, line);
            break;
        case 1:  // left: a triangle pointing left
        case 2:  // right: pointing right
            for (int j = 0; j <= (i - 4) / 2; ++j) {
                const int x = kind == 1 ? 4 + (i - 4) / 2 - j + 2 : n - 5 - (i - 4) / 2 + j - 2;
                bmp.setPixel(x, i, line);
            }
            break;
        default:  // a small grid
            if (i % 3 == 0)
                for (int j = 4; j < n - 4; ++j) {
                    bmp.setPixel(i, j, line);
                    bmp.setPixel(j, i, line);
                }
            break;
        }
    }
    return bmp;
}

std::map<std::string, std::unique_ptr<plat::Bitmap>>& ButtonBitmapCache()
{
    static std::map<std::string, std::unique_ptr<plat::Bitmap>> cache;
    return cache;
}

// Where a drawing operation takes its picture from for the item.
using ChooseBitmap = plat::Bitmap* (*)(const ObjectBitButtom& item);

plat::Bitmap* CurrentOrNormal(const ObjectBitButtom& item) { return item.current ? item.current : item.normal; }

plat::Bitmap* NormalOrAlternate(const ObjectBitButtom& item, bool on)
{
    return on ? item.normal : item.alternate.get();
}

} // namespace

void EnsureButtonPictures()
{
    static const char* const names[] = {"放大.bmp", "Left.bmp", "Right.bmp", "gggl.bmp"};
    const std::string folder = GetUserDataPath(kFolderButtonPictures);
    for (int i = 0; i < 4; ++i) {
        const std::string path = folder + names[i];
        if (plat::fileExists(path))
            continue;
        const std::optional<DibBlock> dib = BitmapToDIB(MakeButtonPicture(i), BI_RGB);
        if (dib)
            SaveDIBToCacheFile(path, &*dib);
    }
}

plat::Bitmap* GetCachedBitmap(const std::string& name)
{
    static bool picturesChecked = false;
    if (!picturesChecked) {
        picturesChecked = true;
        EnsureButtonPictures();
    }
    auto& slot = ButtonBitmapCache()[name];
    if (!slot)
        slot = std::make_unique<plat::Bitmap>();
    return slot.get();
}

bool LoadButtonPicture(plat::Bitmap& bitmap, const std::string& fileName)
{
    // Names come from settings files: one plain file name inside the button folder only.
    if (!plat::isSafeFileName(fileName))
        return false;
    return LoadDibFile(bitmap, GetUserDataPath(kFolderButtonPictures) + fileName) != 0;
}

bool ObjectBitButtom::Parse(const std::string& spec)
{
    std::vector<std::string> fields;
    SplitStringToArray(spec, ",", fields);
    if (static_cast<int>(fields.size()) < kSpecMinFields)
        return false;
    for (std::string& f : fields)
        f = std::string(plat::trimWhite(f));
    bitmapFile = fields[0];
    flags = static_cast<std::uint32_t>(std::strtoul(fields[1].c_str(), nullptr, 10));
    commandId = std::atoi(fields[2].c_str());
    text1 = fields.size() > 3 ? fields[3] : std::string();
    text2 = fields.size() > 4 ? fields[4] : std::string();
    tip = fields.size() > 5 ? fields[5] : std::string();
    if (bitmapFile.empty())
        return false;
    second = GetCachedBitmap(bitmapFile + ".bmp");
    if (second->isNull())
        LoadButtonPicture(*second, bitmapFile + ".bmp");
    normal = GetCachedBitmap(bitmapFile);
    if (normal->isNull())
        LoadButtonPicture(*normal, bitmapFile);
    return !normal->isNull();
}

ObjectBitButtom* CDrawBitBut::AddLabelButton(const std::string& spec, int extra)
{
    auto button = std::make_unique<ObjectBitButtom>();
    if (!button->Parse(spec))
        return nullptr;
    button->extra = extra;
    m_labels.push_back(std::move(button));
    return m_labels.back().get();
}

ObjectBitButtom* CDrawBitBut::AddBitmapButton(const std::string& spec, int extra)
{
    auto button = std::make_unique<ObjectBitButtom>();
    if (!button->Parse(spec))
        return nullptr;
    button->extra = extra;
    m_buttons.push_back(std::move(button));
    return m_buttons.back().get();
}

bool CDrawBitBut::SetButtonChecked(int commandId, bool on)
{
    for (auto& item : m_labels)
        if (item && item->commandId == commandId) {
            item->current = on ? item->alternate.get() : item->normal;
            return true;
        }
    return false;
}

bool CDrawBitBut::SetButtonFlags(int commandId, bool set, std::uint32_t bits)
{
    for (auto& item : m_labels)
        if (item && item->commandId == commandId) {
            item->flags = set ? (item->flags | bits) : (item->flags & ~bits);
            return true;
        }
    return false;
}

bool CDrawBitBut::DrawBitmapAt(plat::Dc& dc, int x, int y, const plat::Bitmap* bitmap, plat::Size* size)
{
    if (!bitmap || bitmap->isNull())
        return false;
    plat::Dc memory;
    memory.selectBitmap(*bitmap);
    dc.bitBlt(x, y, bitmap->width(), bitmap->height(), memory, 0, 0, plat::SRCCOPY);
    if (size)
        *size = bitmap->size();
    return true;
}

int CDrawBitBut::PlaceAtRight(plat::Dc& dc, ObjectBitButtom& item, const plat::Bitmap* bmp, int& right, int top)
{
    if (!bmp || bmp->isNull())
        return 0;
    item.rect = {right - bmp->width(), top, right, top + bmp->height()};
    DrawBitmapAt(dc, item.rect.left, item.rect.top, bmp, nullptr);
    right = item.rect.left;
    return bmp->width();
}

int CDrawBitBut::DrawBitmapButtons(plat::Dc& dc, const plat::Rect& rect)
{
    if (m_buttons.empty())
        return 0;
    int right = rect.right, total = 0;
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
        ObjectBitButtom* item = it->get();
        if (!item || item->IsSkipped())
            continue;
        total += PlaceAtRight(dc, *item, CurrentOrNormal(*item), right, rect.top);
    }
    if (!m_rcHover.isEmpty())
        DrawHoverFrame(dc);
    return total + kBitmapButtonsMargin;
}

int CDrawBitBut::DrawLabelButtons(plat::Dc& dc, const plat::Rect& rect)
{
    if (m_labels.empty())
        return 0;
    int right = rect.right, total = 0;
    for (auto it = m_labels.rbegin(); it != m_labels.rend(); ++it) {
        ObjectBitButtom* item = it->get();
        if (!item || item->IsSkipped() || item->commandId == kButtonCmdLeftQuotes)
            continue;
        const plat::Bitmap* bmp = nullptr;
        switch (item->commandId) {
        case kButtonCmdPlain: bmp = item->normal; break;
        case kButtonCmdRefreshBar: bmp = NormalOrAlternate(*item, ButtonStateOn(kSectionNewKLine, kKeyRefreshBar)); break;
        case kButtonCmdRightChart: bmp = NormalOrAlternate(*item, ButtonStateOn(kSectionMainScreen, kKeyRightChart)); break;
        default: bmp = CurrentOrNormal(*item); break;
        }
        total += PlaceAtRight(dc, *item, bmp, right, rect.top);
    }
    if (!m_rcHover.isEmpty())
        DrawHoverFrame(dc);
    return total + kLabelButtonsMargin;
}

int CDrawBitBut::DrawStateButtons(plat::Dc& dc, const plat::Rect& rect)
{
    int total = 0;
    for (auto it = m_labels.rbegin(); it != m_labels.rend(); ++it) {
        ObjectBitButtom* item = it->get();
        if (!item || item->IsSkipped() || item->commandId != kButtonCmdLeftQuotes)
            continue;
        bool on = true;
        if (item->text1 == "1")
            on = ButtonStateOn(kSectionMainScreen, kKeyLeftQuotes);
        else if (item->text1 == "2")
            on = ButtonStateOn(kSectionFloating, kKeyLeftQuotes);
        const plat::Bitmap* bmp = NormalOrAlternate(*item, on);
        if (!bmp || bmp->isNull())
            continue;
        item->rect = {rect.left, rect.top, rect.left + bmp->width(), rect.top + bmp->height()};
        DrawBitmapAt(dc, item->rect.left, item->rect.top, bmp, nullptr);
        total += bmp->width();
    }
    if (!m_rcHover.isEmpty())
        DrawHoverFrame(dc);
    return total + kLabelButtonsMargin;
}

ObjectBitButtom* CDrawBitBut::HitItem(int x, int y, bool* isExtra) const
{
    const plat::Point p{x, y};
    if (isExtra)
        *isExtra = false;
    if (m_extra && !m_extra->IsSkipped() && m_extra->rect.contains(p)) {
        if (isExtra)
            *isExtra = true;
        return m_extra.get();
    }
    for (const auto* list : {&m_labels, &m_buttons})
        for (const auto& item : *list)
            if (item && !item->IsSkipped() && item->rect.contains(p))
                return item.get();
    return nullptr;
}

bool CDrawBitBut::OnClick(int x, int y, BitButtonView* view)
{
    if (!view)
        return false;
    ObjectBitButtom* item = HitItem(x, y, nullptr);
    if (!item)
        return false;
    m_rcHover = {};
    view->DispatchPageMessage(kButtonCommandRequest, item);
    return true;
}

bool CDrawBitBut::OnMouseHover(int x, int y, BitButtonView* view)
{
    if (!view)
        return false;
    if (!m_rcPressed.isEmpty() && !m_rcPressed.contains({x, y})) {
        m_rcHover = {};
        m_rcPressed = {};
        view->InvalidateObject(nullptr);
    }
    bool isExtra = false;
    ObjectBitButtom* item = HitItem(x, y, &isExtra);
    if (!item)
        return false;
    m_rcHover = item->rect;
    m_rcPressed = item->rect;
    plat::Window* window = view->GetViewWnd();
    if (window) {
        plat::ClientDc client(*window);
        view->PrepareDC(&client.dc(), 0);
        DrawHoverFrame(client.dc());
    }
    if (isExtra)
        return true;
    if (item->tip.empty())
        return false;
    plat::Rect screen = item->rect;
    view->LPtoDPRect(&screen);
    if (window)
        screen = window->clientToScreen(screen);
    const std::int32_t rect[4] = {screen.left, screen.top, screen.right, screen.bottom};
    SendToMainWindow(window ? static_cast<intptr_t>(window->id()) : 0, kTooltipRequest, item->tip, std::string(),
                     rect);
    return true;
}

void CDrawBitBut::DrawHoverFrame(plat::Dc& dc) const
{
    int style = plat::PS_SOLID, width = 1;
    if (CPublicData* data = GetPublicData())
        if (const ColorProperty* entry = data->FindColorEntry(kHoverPenEntry)) {
            style = entry->nPenStyle < 0 ? plat::PS_SOLID : entry->nPenStyle;
            width = entry->nPenWidth;
        }
    const plat::Pen oldPen = dc.selectPen(plat::Pen(style, width, kHoverFrameColor));
    const plat::Brush oldBrush = dc.selectBrush(plat::Brush::null());
    dc.rectangle(m_rcHover);
    dc.selectBrush(oldBrush);
    dc.selectPen(oldPen);
}

int CDrawBitBut::RemoveLabelButton(void* owner, BitButtonView* view)
{
    for (auto it = m_labels.begin(); it != m_labels.end(); ++it)
        if (*it && (*it)->owner == owner) {
            m_labels.erase(it);
            if (view)
                view->InvalidateObject(nullptr);
            return 0;
        }
    return GetLabelCount();
}

int CDrawBitBut::GetBitmapButtonsWidth() const
{
    int width = 0;
    for (const auto& item : m_buttons)
        if (item && !item->IsSkipped() && item->normal && !item->normal->isNull())
            width += item->normal->width();
    return width + kButtonsWidthMargin;
}

int CDrawBitBut::HitTestTip(int x, int y, plat::Window* view)
{
    const ObjectBitButtom* item = HitItem(x, y, nullptr);
    return item ? item->commandId : 0;
}

ObjectBitButtom* CDrawBitBut::GetButton(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_buttons[index].get();
}

ObjectBitButtom* CDrawBitBut::GetLabelButton(int index) const
{
    if (index < 0 || index >= GetLabelCount())
        return nullptr;
    return m_labels[index].get();
}
