// Freeing, copying and searching expression trees and collecting call arguments.
#pragma once

#include "formula/engine/NodeElement.h"

namespace formula {

void FreeNodeTree(nodElement* root);
// Deep copy; shared records are not duplicated and the copy does not own them.
nodElement* CopyTree(const nodElement* root);
bool ContainsCode(const nodElement* root, const uint8_t* codes, int count);
void FlattenArguments(nodElement* node, NodeList& holder);
bool CheckArgumentCount(const CFunExpresion* function, const nodElement* argument, const NodeList* holder);
nodElement* FindNamedNode(nodElement* node, const std::string& name);
// Argument collection of a call: flattened for two or more parameters, whole otherwise.
void CollectCallArguments(const CFunExpresion* function, nodElement* argument, NodeList& holder);

} // namespace formula
