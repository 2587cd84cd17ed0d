// The template of the program's pages: a document template whose new frames are made
// visible by the caller once the document is ready.
#pragma once

#include "platform/frame/DocTemplate.h"

namespace plat {
class Document;
class FrameWindow;
}

class CKtMultiDocTemplate : public plat::DocTemplate {
public:
    using plat::DocTemplate::DocTemplate;

    // Shows and activates the frame of the document (the first one when frame is null).
    void InitialUpdateFrame(plat::FrameWindow* frame, plat::Document* doc, bool makeVisible = true);
};
