// The pages linked with this one: the linked and peer pages, the outer page of a contained one
// and the linked container's object.
#pragma once

class CKtBase;
class PaneHost;

class PaneLinks {
public:
    virtual PaneHost* GetLinkedView() = 0;
    virtual PaneHost* GetPeerView() = 0;
    // The outer page of a contained page, else the page itself.
    virtual PaneHost* GetOuterView() = 0;
    virtual const CKtBase* GetLinkedContainerObject() = 0;

protected:
    ~PaneLinks() = default;
};
