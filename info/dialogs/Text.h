// The information dialogs' edit box: its own text and background colours and an optional check
// on typed characters (a refused one beeps and is dropped).
#pragma once

#include "controls/OstEdit.h"
#include "platform/paint/Color.h"

#include <memory>

// The check a CText asks about each typed character.
class CTextCharFilter {
public:
    virtual ~CTextCharFilter() = default;
    virtual bool Accept(char32_t ch) const = 0;
};

class CText : public COstEdit {
public:
    CText();
    ~CText() override;
    CText(const CText&) = delete;
    CText& operator=(const CText&) = delete;

    // The previous colour; the control repaints at once.
    plat::Color SetBkColor(plat::Color colour);
    plat::Color SetTextColor(plat::Color colour);
    plat::Color GetBkColor() const { return m_crBack; }
    plat::Color GetTextColor() const { return m_crText; }
    // The control owns the filter; null takes every character.
    void SetCharFilter(std::unique_ptr<CTextCharFilter> filter);

protected:
    int onCreate() override;

private:
    void ApplyColours();

    plat::Color m_crBack;
    plat::Color m_crText;
    std::unique_ptr<CTextCharFilter> m_pFilter;
};
