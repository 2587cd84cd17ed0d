// The plain rich-text pane of the memo and login windows: a click into it activates no view and
// moves no frame focus, as it is a control and not a page view.
#pragma once

#include "platform/controls/RichEdit.h"

class CRichEditViewExt : public plat::RichEdit {};
