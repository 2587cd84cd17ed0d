#include "app/KtMultiDocTemplate.h"

#include "platform/frame/Document.h"
#include "platform/frame/MdiChild.h"

void CKtMultiDocTemplate::InitialUpdateFrame(plat::FrameWindow* frame, plat::Document* doc,
                                             bool makeVisible)
{
    if (!frame && doc && !doc->frames().empty()) frame = doc->frames().front();
    if (!frame || !makeVisible) return;
    if (auto* child = dynamic_cast<plat::MdiChild*>(frame)) child->activate();
}
