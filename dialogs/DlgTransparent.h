// The first-use help prompt: one picture laid over the main window, run modally; the opener
// fills in the page's settings before the run.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/paint/Bitmap.h"

#include <cstdint>
#include <string>

class CDlgTransparent : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10354;

    explicit CDlgTransparent(plat::Window* parent = nullptr);
    ~CDlgTransparent() override;

    bool OnInitDialog() override;
    bool HasPicture() const { return !m_picture.isNull(); }

    // Filled by the opener: the current style id, the picture, the placement flags (0x1000,
    // 0x2000, 0x4000 or 0x8000) and the page's name.
    std::int32_t m_nStyleId = 0;
    std::string m_strPicturePath;
    std::int32_t m_nPlaceFlags = 0;
    std::string m_strSectionName;

protected:
    void onPaint(plat::Dc& dc) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;

private:
    plat::Bitmap m_picture;
};
