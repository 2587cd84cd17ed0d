// The HTML editor's property dialogs: a horizontal rule, a table (its properties, or a new one
// to insert), and the colour text their boxes take.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <string>

class CHyperHrProperties : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 30870;
    static constexpr int kLengthId = 1012;
    static constexpr int kHeightId = 1013;
    static constexpr int kFormatId = 1010;
    static constexpr int kColourId = 1014;

    explicit CHyperHrProperties(plat::Window* parent = nullptr);

    std::string m_strLength;
    std::string m_strColour;
    std::string m_strHeight;
    std::int32_t m_nFormat = 0; // 0 "阴影", 1 "无阴影"

protected:
    bool OnInitDialog() override;
    void doDataExchange(plat::DataExchange& dx) override;
};

class CHyperTableProperties : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 30871;
    static constexpr int kRowsId = 1008;
    static constexpr int kColumnsId = 1009;
    static constexpr int kBorderId = 1002;
    static constexpr int kBorderColourId = 1003;
    static constexpr int kRulesId = 1389;
    static constexpr int kPaddingId = 1004;
    static constexpr int kSpacingId = 1005;
    static constexpr int kWidthId = 1012;
    static constexpr int kHeightId = 1007;
    static constexpr int kBgColourId = 1006;

    explicit CHyperTableProperties(plat::Window* parent = nullptr);

    std::string m_strBorder;
    std::string m_strBorderColour;
    std::string m_strBgColour;
    std::string m_strCellPadding;
    std::string m_strCellSpacing;
    std::string m_strWidth;
    std::string m_strHeight;
    std::int32_t m_nRules = -1; // -1: no selection
    bool m_bInsertMode = false;
    std::string m_strRows = "4";
    std::string m_strColumns = "4";

protected:
    bool OnInitDialog() override;
    void doDataExchange(plat::DataExchange& dx) override;
};

// A colour box's text as a colour attribute: "#" gone, at most six characters, others than
// hexadecimal digits made "0"; fewer than six get "#" and zeros, six stand bare; empty when no
// digit was hexadecimal.
std::string NormaliseColour(const std::string& text);
// The table start tag and cells the insert dialog builds; empty when rows or columns are not
// 1 to 100.
std::string BuildInsertTableHtml(const CHyperTableProperties& dialog);
