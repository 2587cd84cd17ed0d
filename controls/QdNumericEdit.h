// A single-line edit that holds a decimal number and shows it with fixed decimals, grouping,
// a leading zero and a red negative sign; caret and selection stand only on the number's own
// characters.
#pragma once

#include "controls/QdNumericData.h"
#include "platform/controls/Edit.h"

#include <string>
#include <vector>

class CQdNumericEdit : public plat::Edit {
public:
    static constexpr int kLeadingZero = 21;    // a zero before the point of an empty integer part
    static constexpr int kNoLeadingZero = 20;
    static constexpr plat::Color kNegativeColour = plat::rgb(255, 0, 0);

    CQdNumericEdit();
    ~CQdNumericEdit() override { destroy(); }

    // Creates the edit and attaches to it (PreSubclassWindow).
    bool Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent, std::uint32_t id);
    // Takes over the window: the edit's own input stays out and the number is shown (caret at 0).
    void PreSubclassWindow();

    void SetDecimalPlaces(int places);
    void SetGroupSize(int size);
    void SetLeadingZero(int mode);
    // The grouping sign the locale gives (a single-byte text; tests and callers may set it).
    void SetThousandsSeparator(const std::string& separator);
    plat::Color SetTextColour(plat::Color colour);  // the previous colour

    int GetDecimalPlaces() const { return m_nDecimalPlaces; }
    int GetGroupSize() const { return m_nGroupSize; }
    bool IsNegative() const { return m_bNegative; }
    bool IsInsertMode() const { return m_bInsertMode; }
    plat::Color GetTextColour() const { return m_crText; }
    char GetDecimalSeparator() const { return m_cDecimalSep; }

    // The number's text; placeholders as "#" when asked, else "0"; no sign, no grouping.
    std::string GetValueText(bool placeholdersAsHash) const;
    // The text shown in the window (the display list).
    std::string GetDisplayText() const;
    // Parses a number into the value; false (and no change) when the text is not a number.
    bool SetValueText(const std::string& text, bool keepSign);

    int DisplayToValue(int position) const;
    int ValueToDisplay(int index) const;

    // The window text is the plain number: SetWindowText parses, GetWindowText gives it back.
    void setText(const std::string& text) override;
    std::string text() const override;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    void onSetFocus(plat::WindowId previous) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonUp(std::uint32_t flags, plat::Point p) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onMButtonDown(std::uint32_t, plat::Point) override {}  // no paste of the selection
    void onMButtonUp(std::uint32_t, plat::Point) override {}
    plat::LParam onCut() override;
    plat::LParam onCopy() override;
    plat::LParam onPaste() override;
    plat::LParam onClear() override;
    plat::LParam onSetSel(int start, int end) override;

private:
    void ResetValue(bool withDecimalPoint);
    void FillPart(int count, bool integerPart);
    void RebuildDisplay();
    void ShowText(int caret);
    int DeleteValueRange(int from, int to);
    int InsertDigit(int index, char ch);
    int OverwriteDigit(int index, char ch);
    bool IsSignShown() const;
    int ValueCount() const { return int(m_ValueList.size()); }
    int DecimalPointIndex() const;  // -1 without one
    // The value indices of the selection (start clamped to 0).
    void GetValueSelection(int* from, int* to) const;
    int SnapToValue(int position) const;
    void ApplyTextColour(plat::Color colour);
    void MoveWithShift(int targetIndex, bool fromCaretEnd);
    plat::Color WindowTextColour() const;

    int m_nMouseAnchor = -1;
    std::vector<CQdNumericData> m_DisplayList;
    std::vector<CQdNumericData> m_ValueList;
    std::string m_strThousandsSep = "'";
    bool m_bInsertMode = true;
    bool m_bNegative = false;
    int m_nGroupSize = 3;
    int m_nDecimalPlaces = 0;
    plat::Color m_crNegative = kNegativeColour;
    plat::Color m_crText = 0;
    char m_cNegativeSign = '-';
    char m_cDecimalSep = '.';
    int m_nLeadingZero = kLeadingZero;
    int m_nNegativeFormat = 5;
};
