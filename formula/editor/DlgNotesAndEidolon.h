// The small modeless dialog of a formula's usage notes (mode 0), its parameter-wizard text
// (mode 1) and its parameter wizard (mode 2).
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/editor/EditEidolon.h"
#include "platform/controls/Edit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace formula {

class CExpression;

inline constexpr uint32_t kDlgNotesId = 239;
inline constexpr int kIdNotesEdit = 1199;
inline constexpr int kIdWizardTextEdit = 1200;
inline constexpr int kIdWizardWindow = 1001;
inline constexpr int kNotesMode = 0;
inline constexpr int kWizardTextMode = 1;
inline constexpr int kWizardMode = 2;

class CDlgNotesAndEidolon : public COstBaseDialog {
public:
    CDlgNotesAndEidolon(plat::Window* parent, int mode);
    ~CDlgNotesAndEidolon() override;

    int Mode() const { return m_mode; }
    void SetFormula(CExpression* formula) { m_formula = formula; }
    CExpression* Formula() const { return m_formula; }

    void SetNotes(const std::string& text, const std::string& name);
    void SetWizardText(const std::string& text, const std::string& name);
    void ShowParamWizard(const std::string& text, CExpression* formula, const std::string& name);
    void ShowParamLines(const std::vector<std::string>& lines, CExpression* formula, const std::string& name);
    // The notes (mode 0) or the wizard text (mode 1); empty in mode 2.
    std::string GetText() const;
    void ClearContent();
    // The text the wizard window lays out (mode 2).
    std::string WizardWindowText() const;
    CEditEidolon& Wizard() { return m_wizard; }
    // The window of the mode's content.
    plat::Window* Content() const;
    void Layout();

protected:
    bool onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    void onSize(uint32_t type, int cx, int cy) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void ShowOnly(plat::Window* content, const std::string& title);
    // Centred on a shown owner, else on the screen's work area.
    void Centre();
    int m_mode = 0;
    CExpression* m_formula = nullptr;
    plat::Edit m_wizardText;
    CEditEidolon m_wizard;
};

} // namespace formula
