// The data search page: the child frame shows it as two web panes, the index over the content.
#pragma once

#include "info/web/KtHtmlView.h"
#include "view/ViewCutPage.h"

class CViewSearch : public CViewCutPage {};

// The index pane (top) and the content pane (bottom): web views as CKtHtmlView is.
class CViewSearchIndex : public CKtHtmlView {};
class CViewSearchContent : public CKtHtmlView {};

// Adds (again) "CViewSearch", "CViewSearchIndex" and "CViewSearchContent" to the class registry.
void RegisterSearchPageClasses();
