// A one-line text in a fixed rectangle, drawn in a named colour read at every paint.
#pragma once

#include <string>

#include "chart/objects/KtDrawObj.h"

struct ColorProperty;

class CDrawTitle : public CKtDrawObj {
public:
    CDrawTitle() = default;
    // The colour entry is owned by the settings; the format holds text-drawing flags.
    CDrawTitle(const plat::Rect& rect, const std::string& text, const ColorProperty* colour, unsigned format);
    ~CDrawTitle() override;

    const char* GetRuntimeClass() const override { return "CDrawTitle"; }
    // Stores and loads nothing.
    void Serialize(plat::Archive& ar) override {}
    // Stores the text and has the view repaint the title.
    void SetText(const std::string& text, PaneHost* view);
    const std::string& GetTitle() const { return m_strText; }
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;

private:
    std::string m_strText;
    const ColorProperty* m_pColour = nullptr;
    unsigned m_nFormat = 0;
};
