// The drawn-object list "画线列表": the drawings of one chart figure in their pen colours, with
// their properties, deleting one and deleting all.
#pragma once

#include "controls/OstBaseDialog.h"
#include "dialogs/KtListBox.h"

#include <cstdint>

class CKtMinuteFigure;
class PaneHost;

class CDlgDrawObjList : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 241;
    static constexpr int kListId = 1201;
    static constexpr int kPropertiesId = 1200;
    static constexpr int kDeleteId = 106;
    static constexpr int kDeleteAllId = 3;
    static constexpr int kCloseId = 2;

    // The figure whose drawings are listed; the parent is the view.
    CDlgDrawObjList(CKtMinuteFigure* figure, plat::Window* parent);

    // One row per drawing of the figure, in the figure's order.
    void FillList();
    void OnProperties();
    void OnDelete();
    void OnDeleteAll();

    CKtListBox& List() { return m_list; }
    CKtMinuteFigure* m_pFigure = nullptr;
    plat::Window* m_pParent = nullptr;

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    PaneHost* ParentView() const;
    CKtListBox m_list;
};
