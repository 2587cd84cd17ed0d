// A user-defined pane of the right-hand bottom pane: one K-line figure that the page's
// stock-list provider publishes (modes 1 and 2), or an external drawing holder (modes 4 and 8).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chart/objects/CutBase.h"

class CKtBaseMainFrame;
class COutDrawDisp;

// The mode bits of a user-defined pane.
using OptionFlags = std::uint32_t;

class CCutRUserDefine : public CCutBase {
public:
    // Mode bits.
    static constexpr OptionFlags kModeFirstFigure = 1;   // K-line figure, the provider's first
    static constexpr OptionFlags kModeSecondFigure = 2;  // "testcm" figure in the top two thirds
    static constexpr OptionFlags kModeHolder4 = 4;
    static constexpr OptionFlags kModeHolder8 = 8;
    // Painter states of the figures.
    static constexpr std::uint32_t kFirstRemovedStates = 0x40040;
    static constexpr std::uint32_t kSecondRemovedStates = 0x50050;
    static constexpr std::uint32_t kAddedStates = 0x20100;
    static constexpr int kSecondDrawStyle = 0x2002;
    static constexpr int kSecondTechKind = 4;
    static constexpr const char* kSecondTechnique = "testcm";

    CCutRUserDefine();
    CCutRUserDefine(const plat::Rect& rect, const StockUserInfo* stock, PaneHost* view, OptionFlags mode);
    ~CCutRUserDefine() override;

    const char* GetRuntimeClass() const override { return "CCutRUserDefine"; }

    // Makes the pane's figure once (none in modes 4 and 8) and enters it in the pane's and the
    // caller's children and figure lists; the figure or null.
    CKtDrawObj* CreateFigure(int figureId, std::vector<CKtBase*>* callerChildren, CCutBase* callerPage);
    // Stores the figure in the provider's reference of the mode; the figure (null without one)
    // when flag is non-zero, else the pane.
    CKtBase* PublishFigure(int flag);

    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    bool SetPageRect(const plat::Rect* rect, PaneHost* view, int mode) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    void OnFormulaChanged(PaneHost* view, formula::CExpression* expression, int flag) override;
    void SetActive(int active) override;
    int OnPaneNotify(int first, int second) override;
    bool OnMouseWheel(std::uint32_t flags, short delta, int x, int y) override;
    bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                 int reserved, std::vector<std::uint8_t*>* buffers,
                                 std::vector<std::uint16_t>* lengths) override;
    CKtDrawObj* SwitchStock(StockUserInfo* stock) override;

    OptionFlags GetMode() const { return m_dwMode; }
    CKtDrawObj* GetFigureObject() const { return m_pFigure; }
    COutDrawDisp* GetHolder() const { return m_pHolder.get(); }

private:
    // The provider's reference of the mode: 0 first, 1 second, -1 none.
    int ReferenceIndex() const;

    OptionFlags m_dwMode = 0;
    std::unique_ptr<COutDrawDisp> m_pHolder;
    CKtDrawObj* m_pFigure = nullptr;  // owned as the pane's figure
    // The provider the figure was published to (it may be gone by the time the pane goes).
    CKtBaseMainFrame* m_pPublishedTo = nullptr;
};
