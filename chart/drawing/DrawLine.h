// A user's drawing object on a figure (lines, channels, texts, alert lines): the fields the
// figures read; each drawing tool derives its own kind.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "chart/drawing/DrawLinePen.h"
#include "chart/drawing/LineOrderLink.h"
#include "chart/figures/FigurePoints.h"
#include "chart/objects/KtDrawObj.h"
#include "common/instruments/CodeInfo.h"

#include <array>
#include <memory>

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
    std::uint64_t m_nAlertId = 0;  // 8 bytes, as the alert list keeps it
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

    // The figure side of a drawing object: its owner, its record in the drawings file, and the
    // hooks the figure calls while placing, loading and saving it.
public:
    CDrawLine(const plat::Rect& rect, CKtMinuteFigure* owner);
    ~CDrawLine() override;

    static constexpr int kPeriodFlagCount = 11;
    static constexpr int kDefaultKeyStep = 4;
    // The common chart-object part and the line's own part, in bytes.
    static constexpr int kCommonRecordSize = 49;
    static constexpr int kLineRecordSize = 176;

    // The object record: the chart-object part, then pen, anchors, name, tool id, value range,
    // period, fill, period flags and the third point. A short record leaves the archive failed.
    void Serialize(plat::Archive& ar) override;
    // The handle under the point; -1 on the line's body; 0 elsewhere.
    int HitTest(int x, int y, CKtView* view, int extra1, int extra2) override;
    // Handle 1 the first anchor, 2 the second, 3 the third point; below 1 the whole line moves
    // by the distance from the grab point.
    bool MoveHandle(int handle, int x, int y, CKtView* view) override;
    // Tells the owning figure that the object changed: its drawings file is written.
    virtual void NotifyChanged();
    // Binds a loaded object to the figure's period and instrument.
    virtual void BindToData(int period, const CodeInfo* code);
    // Tools numbered among their kind (golden-section lines) take their colour here.
    virtual void ApplySequence() {}
    // A copy of the whole drawing state into a new object of the same tool (its own copies of
    // owned data); null for tools that can't be copied.
    std::unique_ptr<CDrawLine> CloneState(std::unique_ptr<CDrawLine> target) const;
    // The order link of a line-trading line, made on first use.
    CLineOrderLink* GetOrderLink();
    CLineOrderLink* FindOrderLink() const { return m_pOrderLink.get(); }
    // Swaps the anchors (pixels and data points) when the second lies left of the first.
    void OrderAnchorsByX();

    LineSegment m_segment;
    plat::Point m_ptGrab{-1, -1};
    std::int32_t m_nKeyStep = kDefaultKeyStep;
    std::int32_t m_nRangeMax = 0;
    std::int32_t m_nRangeMin = 0;
    std::int32_t m_nFill = 0;
    std::array<std::int32_t, kPeriodFlagCount> m_periodFlags{};
    CDoublePoint m_thirdPoint;
    plat::Point m_ptThird{-1, -1};
    std::int32_t m_nBoundPeriod = -1;
    CodeInfo m_boundCode;

private:
    std::unique_ptr<CLineOrderLink> m_pOrderLink;
};

