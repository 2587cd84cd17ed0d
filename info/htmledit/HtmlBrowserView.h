// The HTML editor's view on the embedded browser. QtWebEngine has no synchronous page model, so
// the page is mirrored: the in-memory page (HtmlMemoryDom) is the model's page, pulled from the
// browser (document and selection) after the page's edits, and pushed back (with the selection)
// after the model changed it; the browser's editing commands run as the page's execCommand.
#pragma once

#include "info/htmledit/HtmlEditView.h"

#include <memory>

// The browser view; null when the web engine cannot run here.
std::unique_ptr<HtmlEditView> MakeBrowserEditView();

// The script names of the browser's editing commands; null for one the page does not run.
const char* HtmlBrowserCommandName(int command);
