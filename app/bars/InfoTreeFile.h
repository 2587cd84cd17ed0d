// The reader of the tree definition files InfoTree.ini and SelectStockTree.ini: sections are
// folder paths split at "-", keys are leaves whose value is "target;kind".
#pragma once

#include "common/InfoPaths.h"
#include "platform/controls/TreeView.h"

#include <string>

class CNewsTreeCtrl;

// Fills the tree from the file of that name in the Setting folder, keeping "我的资讯"; out (when
// given) receives the last leaf added. The number of leaves added; -1 without a tree or for a
// name that is not a single safe file name.
int LoadInfoTreeFile(CNewsTreeCtrl* tree, const std::string& name, plat::TreeItem* out);
