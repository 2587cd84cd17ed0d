// A user's drawing object on a figure (lines, channels, texts, alert lines): the fields the
// figures read; each drawing tool derives its own kind.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "chart/drawing/DrawLinePen.h"
#include "chart/objects/KtDrawObj.h"

class CKtMinuteFigure;

class CDrawLine : public CKtDrawObj {
public:
    static constexpr int kToolNameSize = 32;

    CDrawLine() = default;
    explicit CDrawLine(const plat::Rect& rect) : CKtDrawObj(rect) {}

    const char* GetRuntimeClass() const override { return "CDrawLine"; }

    // The tool name as text (the stored field is a fixed 32-byte buffer).
    std::string GetToolName() const { return std::string(m_szToolName, ::strnlen(m_szToolName, kToolNameSize)); }
    void SetToolName(const std::string& name)
    {
        std::memset(m_szToolName, 0, sizeof m_szToolName);
        std::memcpy(m_szToolName, name.data(), name.size() < kToolNameSize - 1 ? name.size() : kToolNameSize - 1);
    }
    // Called when placing ends.
    virtual void OnPlaced() {}

    std::int32_t m_nToolId = 0;
    char m_szToolName[kToolNameSize] = {};
    CKtMinuteFigure* m_pOwnerFigure = nullptr;
    std::uint8_t m_bPlacing = 0;
    std::uint8_t m_bMultiStep = 0;
    std::int32_t m_nPlaceHandle = 0;
    std::int32_t m_nPointMode = 0;
    std::int32_t m_nSavedPeriod = 0;
    std::int32_t m_nSequence = 0;
    std::int32_t m_nAlertId = 0;
    std::uint8_t m_bRegistered = 0;
    std::uint8_t m_bApplied = 0;

    // The line's pen and font, and where the settings pages store them.
public:
    static constexpr int kRatioCount = 12;
    // "FontName", "FontSize" and "FontType" under the section of the settings file.
    bool SaveFontSettings(const std::string& section, const std::string& file) const;
    // "PenStyle", "PenWidth" and "PenColor" under the section.
    bool SavePenSettings(const std::string& section, const std::string& file) const;
    // The positive values, each "%lf;", as the key "Percent" of the section.
    static bool SaveRatioValues(const std::string& section, const double* values, int count,
        const std::string& file);
    DrawLinePen m_pen;
    DrawLineFont m_font;
};
