// The panes a view owns: one per pane kind (or, in its place, the pane of a linked view it
// shows), the right-hand manager and the star-field, Gann and basic-info panes.
#pragma once

#include "host/pane/PaneObjects.h"

#include <array>
#include <functional>
#include <memory>

class ViewPanes {
public:
    // Told of a pane that is going, before it is freed, so its view drops it from its lists.
    using Forget = std::function<void(const CKtDrawObj*)>;

    explicit ViewPanes(Forget forget);
    ~ViewPanes();
    ViewPanes(const ViewPanes&) = delete;
    ViewPanes& operator=(const ViewPanes&) = delete;

    // The pane of a kind: the own one, else the linked one.
    CKtDrawObj* Get(ViewPane which) const;
    CKtDrawObj* Own(ViewPane which) const { return m_pairs[int(which)].own.get(); }
    CKtDrawObj* Linked(ViewPane which) const { return m_pairs[int(which)].linked; }
    void SetOwn(ViewPane which, std::unique_ptr<CKtDrawObj> pane);
    // Releases and frees the own pane of the kind and forgets the linked one.
    void Reset(ViewPane which);
    // Shows the other view's panes where this one has none of its own kind.
    void LinkTo(const ViewPanes& other);

    CKtDrawObj* RightManager() const { return m_rightManager.get(); }
    void SetRightManager(std::unique_ptr<CKtDrawObj> manager);
    CKtDrawObj* StarField() const { return m_starField.get(); }
    void SetStarField(std::unique_ptr<CKtDrawObj> pane);
    CKtDrawObj* Gann() const { return m_gann.get(); }
    void SetGann(std::unique_ptr<CKtDrawObj> pane);
    CKtDrawObj* BasicInfo() const { return m_basicInfo.get(); }
    void SetBasicInfo(std::unique_ptr<CKtDrawObj> pane);

    // Releases and frees the star field, the Gann pane and the own pane of each kind; linked
    // panes are another view's.
    void ReleaseCharts();
    void ReleaseRightManager();
    // Forgets, then frees, a pane that is going.
    void Drop(std::unique_ptr<CKtDrawObj>& pane);

private:
    struct Pair {
        std::unique_ptr<CKtDrawObj> own;
        CKtDrawObj* linked = nullptr; // a pane of a linked view
    };

    void Replace(std::unique_ptr<CKtDrawObj>& slot, std::unique_ptr<CKtDrawObj> pane);
    void Release(std::unique_ptr<CKtDrawObj>& pane);

    Forget m_forget;
    std::array<Pair, kViewPaneCount> m_pairs;
    std::unique_ptr<CKtDrawObj> m_rightManager; // CCutRMainManager
    std::unique_ptr<CKtDrawObj> m_basicInfo;    // CDrawRBasicInfo
    std::unique_ptr<CKtDrawObj> m_starField;    // CCutStarField
    std::unique_ptr<CKtDrawObj> m_gann;         // CCutGannAnalysis
};
