// The report list's column format dialog: labels, width, alignment and number format of the
// shown columns, edited on a copy of the column manager and applied on OK.
#pragma once

#include <memory>
#include <string>

#include "controls/OstBaseDialog.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListBox.h"

class CGfxColumnManager;

inline constexpr std::uint32_t IDD_GFX_FORMAT_COLUMN = 30914;
inline constexpr int IDC_GFX_FORMAT_COLUMNS = 1009;
inline constexpr int IDC_GFX_FORMAT_KIND = 1015;
inline constexpr int IDC_GFX_FORMAT_EDITOR = 1022;
inline constexpr int IDC_GFX_FORMAT_LABEL1 = 1016;
inline constexpr int IDC_GFX_FORMAT_LABEL2 = 1017;
inline constexpr int IDC_GFX_FORMAT_WIDTH = 1018;
inline constexpr int IDC_GFX_FORMAT_LEFT = 1021;
inline constexpr int IDC_GFX_FORMAT_CENTER = 1020;
inline constexpr int IDC_GFX_FORMAT_RIGHT = 1019;

class CGfxFormatColumnDlg : public COstBaseDialog {
public:
    explicit CGfxFormatColumnDlg(plat::Window* parent);
    ~CGfxFormatColumnDlg() override;

    CGfxColumnManager* m_pManager = nullptr;  // the list's; not owned
    plat::ComboBox m_formats;
    plat::ListBox m_columns;
    std::string m_strLabel1;
    std::string m_strLabel2;
    int m_nWidthChars = 0;
    std::string m_strEditorKind;

    // Fills the controls for one column (its definition position).
    void ShowColumnFormat(int definition);
    int GetAverageCharWidth() const { return m_nAvgCharWidth; }
    // The definition shown now, -1 for none.
    int GetShownDefinition() const { return m_nShown; }
    CGfxColumnManager* GetWorkingCopy() const { return m_pWork.get(); }

protected:
    bool onInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onOK() override;
    void onDestroy() override;
    void doDataExchange(plat::DataExchange& dx) override;
    // The average character width of the dialog's device context.
    virtual int MeasureAverageCharWidth();

private:
    void OnWidthLeft();
    void OnLabel2Left();
    void OnLabel1Left();
    void OnFormatLeft();
    bool IsEnabledItem(int id) const;
    bool IsImageColumn() const;

    std::unique_ptr<CGfxColumnManager> m_pWork;
    int m_nAvgCharWidth = 1;
    int m_nShown = -1;
};
