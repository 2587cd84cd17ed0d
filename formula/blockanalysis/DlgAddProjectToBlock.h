// The add-project dialog of block analysis: a project's name, display format, statistics method
// and the formula chosen in the formula browser or made in the formula editor.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <string>

namespace formula {

class CDlgFormulaMan;
class CExpression;
struct ExpressRequest;

inline constexpr uint32_t kDlgAddProjectId = 7011;
inline constexpr int kIdProjectFormat = 7042;
inline constexpr int kIdProjectMethod = 7043;
inline constexpr int kIdProjectName = 1089;
inline constexpr int kIdProjectFormula = 7051;
inline constexpr int kIdProjectCancel = 7047;
inline constexpr int kIdProjectChoose = 7053;
inline constexpr int kIdProjectNew = 7054;
inline constexpr const char* kProjectCaption = "增加项目";
inline constexpr const char* kProjectNameMissing = "名称不能为空";
inline constexpr const char* kProjectBrowserTitle = "选择指标!";
inline constexpr int32_t kExpressChooseFormula = 0x801;

class CDlgAddProjectToBlock : public COstBaseDialog {
public:
    CDlgAddProjectToBlock(plat::Window* parent, int32_t format, int32_t method, const std::string& name,
                          const std::string& formula, const std::string& caption);

    // After OK: the edited values; after cancel: those given at construction.
    const std::string& ResultName() const { return m_strResultName; }
    const std::string& ResultFormula() const { return m_strResultFormula; }
    int32_t ResultFormat() const { return m_nResultFormat; }
    int32_t ResultMethod() const { return m_nResultMethod; }
    // The formula manager at construction; tests put their own.
    void SetManager(CDlgFormulaMan* manager) { m_pManager = manager; }

    // "选择指标": the browser's choice becomes the formula.
    void OnChooseFormula();
    // "新建指标": the editor's new formula becomes the formula.
    void OnNewFormula();

protected:
    // Runs the formula browser on the request (kind 0x801) and returns what it chose, or null.
    virtual const CExpression* RunFormulaBrowser(ExpressRequest& request);

    bool onInitDialog() override;
    void onOK() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;

private:
    void PullTexts();
    void PushTexts();
    void EnableOk();
    bool OkEnabled() const;

    CDlgFormulaMan* m_pManager = nullptr;
    std::string m_strName;
    std::string m_strFormula;
    std::string m_strResultName;
    std::string m_strResultFormula;
    std::string m_strCaption;
    int32_t m_nResultFormat = 1;
    int32_t m_nResultMethod = 0;
    bool m_pushing = false;
};

} // namespace formula
