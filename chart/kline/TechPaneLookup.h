// The K-line page's lookups: the pane of a figure or object id, the figures by id, kind, place or
// title button, the separators between panes and the data set of an instrument. It only reads
// the page's panes, figures and data sets.
#pragma once

#include <cstdint>
#include <string>

class CCutTechAnalysis;
class CDragObjManager;
class CDrawTechKLine;
class CKtDrawObj;
class AnalisysObjData;
struct CodeInfo;
struct ObjectBitButtom;
namespace formula {
class CExpression;
}

class TechPaneLookup {
public:
    explicit TechPaneLookup(const CCutTechAnalysis& page) : page_(page) {}

    // The last pane holding the object id; null when none does.
    CDragObjManager* FindPaneOf(std::int32_t id) const;
    // The pane holding the figure (the main K-line figure's for null); null when none.
    CDragObjManager* FindPaneOfFigure(const CDrawTechKLine* figure) const;
    CDragObjManager* GetFirstPane() const;
    CDragObjManager* GetLastPane() const;
    std::int32_t FindExpressionInPanes(const formula::CExpression* expression) const;
    bool IsInMainPane(const CDrawTechKLine* figure) const;
    int IsIndicatorInMainPane(const std::string& name) const;
    CDrawTechKLine* FindFigureById(std::int32_t id) const;
    // The hidden net-value figure: by its fixed id, else by its formula (a page shown anew gives
    // its figures other ids).
    CDrawTechKLine* FindNetValueFigure() const;
    CDrawTechKLine* FindVisibleFigureAt(bool disabled, int x, int y) const;
    // Kind -1 is the main data set's figure, any other an object id.
    CDrawTechKLine* FindFigure(std::int32_t kind) const;
    // The figure whose title button this is (the button's owner or one of its bar's); null.
    CDrawTechKLine* FindFigureOfButton(const ObjectBitButtom* button) const;
    // The selected sub-chart, else the first shown one; null when none shows.
    CDrawTechKLine* GetSelectedFigure() const;
    // The separator between pane index and index + 1; null when there is none.
    CKtDrawObj* FindSeparator(int index) const;
    AnalisysObjData* FindDataSet(const CodeInfo& code) const;

private:
    const CCutTechAnalysis& page_;
};
