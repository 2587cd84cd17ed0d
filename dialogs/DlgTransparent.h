// The first-use help guide (dialog 10354): one picture laid over the main window, its shape cut
// out where the picture has the key colour, with the painted buttons "Pos_Ok" and "Pos_Cancel".
// The opener fills in the page's settings and runs it modally.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Region.h"

#include <cstdint>
#include <string>
#include <vector>

class CDlgTransparent : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10354;
    static constexpr int kIdOk = 256;
    static constexpr int kIdCancel = 512;

    struct ControlItem {
        plat::Rect rect;
        int id = 0;
    };

    explicit CDlgTransparent(plat::Window* parent = nullptr);
    ~CDlgTransparent() override;

    bool OnInitDialog() override;
    bool HasPicture() const { return !m_picture.isNull(); }
    const std::vector<ControlItem>& Items() const { return m_items; }

    // Filled by the opener: the current style id, the picture, the placement flags (0x1000,
    // 0x2000, 0x4000 or 0x8000), the page's section of LoginPos.cfg and the key colour.
    std::int32_t m_nStyleId = 0;
    std::string m_strPicturePath;
    std::int32_t m_nPlaceFlags = 0;
    std::string m_strSectionName;
    plat::Color m_clrKey = 0;

    // The runs of each row's pixels that differ from the key colour (compared exactly).
    static plat::Region ShapeOf(const plat::Bitmap& picture, plat::Color key);
    // Where a picture of W x H goes over the main window M (hasMain false: none) on a screen
    // of the given size: centred at W x H when M is too narrow, else by the flags at W-2 x H-2.
    static plat::Rect PlaceFor(const plat::Rect& main, bool hasMain, int W, int H, int flags, plat::Size screen);

protected:
    void onPaint(plat::Dc& dc) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onDestroy() override;

private:
    plat::Bitmap m_picture;
    std::vector<ControlItem> m_items;
};
