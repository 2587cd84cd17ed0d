// The import and export dialog: the formulas of a formula file (own or foreign) or of the
// manager in a check-box tree, with the texts of the formula under the cursor and name clashes.
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/tree/TreeCtrlFormula.h"

#include <cstdint>
#include <memory>
#include <string>

namespace formula {

class CDlgFormulaMan;
class CExpression;
class CMapVariabile;
struct DornFile;

inline constexpr uint32_t kDlgImportExportId = 307;
inline constexpr int kIdImportTree = 1557;
inline constexpr int kIdImportDescription = 1089;
inline constexpr int kIdImportNotes = 1004;
inline constexpr int kIdImportSource = 1053;
inline constexpr int kIdImportHint = 1566;
inline constexpr int kIdImportShowStored = 1452;
inline constexpr int kIdImportDirected = 1565;
inline constexpr int kIdImportFullCrypt = 1567;
inline constexpr int kIdImportCryptKey = 1241;
inline constexpr const char* kHintExport = "请在要输出的公式名前或公式组前打钩。";
inline constexpr const char* kHintClash = "系统存在同名公式,再次点击名称可以更名。";
inline constexpr const char* kWriteFailed = "公式文件写入失败";
// The tree's background: the first word of the sixth entry of the control colours.
inline constexpr int kImportTreeColourEntry = 5;

class CDlgFormulaImportExport : public COstBaseDialog {
public:
    explicit CDlgFormulaImportExport(plat::Window* parent);
    ~CDlgFormulaImportExport() override;

    void SetManager(CDlgFormulaMan* manager) { m_manager = manager; }
    void SetImportFlags(int16_t flags) { m_importFlags = static_cast<uint16_t>(flags); }
    uint16_t ImportFlags() const { return m_importFlags; }
    void SetPath(const std::string& path) { m_path = path; }
    // 1 import, 0 export.
    void SetImportMode(int mode) { m_importMode = mode; }
    // A foreign file's records, which the dialog consumes.
    void SetForeignRecords(std::unique_ptr<DornFile> records);

    CTreeCtrlFormula& Tree() { return m_tree; }
    CMapVariabile* ImportMap() const { return m_importMap; }
    // Shows a formula's texts and, on import, whether the store holds one of its kind and name.
    void ShowFormula(const CExpression* formula);

protected:
    bool onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    void ShowTexts(const CExpression* formula);
    void OnShowStored();
    CExpression* SelectedFormula() const;
    CExpression* StoredTwin(const CExpression* formula) const;
    void FreeImportMap();

    CTreeCtrlFormula m_tree;
    uint16_t m_importFlags = 0;
    CMapVariabile* m_importMap = nullptr; // owned; freed when the dialog closes
    std::string m_path;
    int m_importMode = 1;
    CDlgFormulaMan* m_manager = nullptr;
    std::unique_ptr<DornFile> m_foreign;
    std::string m_hint;
};

} // namespace formula
