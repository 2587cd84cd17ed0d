#include "formula/engine/ExprTree.h"

#include "formula/engine/FunExpresion.h"

#include <strings.h>

namespace formula {

void FreeNodeTree(nodElement* root)
{
    if (!root)
        return;
    FreeNodeTree(root->left);
    FreeNodeTree(root->right);
    root->left = root->right = nullptr;
    root->Destroy();
    delete root;
}

nodElement* CopyTree(const nodElement* root)
{
    if (!root)
        return nullptr;
    auto* copy = new nodElement;
    copy->code = root->code;
    copy->flags = static_cast<uint8_t>(root->flags & ~kNodeOwnedData);
    if (root->HasName())
        copy->name = std::make_unique<std::string>(*root->name);
    if (root->code == kNodeConst)
        copy->number = root->number;
    copy->data = root->data;
    copy->left = CopyTree(root->left);
    copy->right = CopyTree(root->right);
    return copy;
}

static bool ContainsCodeIn(const nodElement* node, const uint8_t* codes, int count)
{
    if (!node)
        return false;
    for (int i = 0; i < count; ++i)
        if (node->code == codes[i])
            return true;
    return ContainsCodeIn(node->left, codes, count) || ContainsCodeIn(node->right, codes, count);
}

bool ContainsCode(const nodElement* root, const uint8_t* codes, int count)
{
    if (!codes || count <= 0 || count > 127)
        return false;
    return ContainsCodeIn(root, codes, count);
}

static void FlattenInto(nodElement* node, NodeList& holder)
{
    if (!node)
        return;
    if (node->code == kNodeList) {
        holder.InsertAt(0, node->right);
        if (node->left && node->left->code != kNodeList)
            holder.InsertAt(0, node->left);
    }
    if (node->code != kNodeCall && node->code != kNodeReference) {
        FlattenInto(node->left, holder);
        FlattenInto(node->right, holder);
    }
}

void FlattenArguments(nodElement* node, NodeList& holder)
{
    if (!node)
        return;
    // Only the comma chain of this argument expression is collected: commas inside parentheses
    // of a nested call belong to that call.
    FlattenInto(node, holder);
    if (holder.Count() == 0)
        holder.Add(node);
}

bool CheckArgumentCount(const CFunExpresion* function, const nodElement* argument, const NodeList* holder)
{
    if (!function || !holder)
        return false;
    if (function->HasFlags(kValueAtLeastParams))
        return holder->Count() >= function->GetParamCount();
    return holder->Count() == function->GetParamCount();
}

nodElement* FindNamedNode(nodElement* node, const std::string& name)
{
    for (; node; node = node->left)
        if (node->HasName() && strcasecmp(node->name->c_str(), name.c_str()) == 0)
            return node;
    return nullptr;
}

void CollectCallArguments(const CFunExpresion* function, nodElement* argument, NodeList& holder)
{
    if (!function || !argument)
        return;
    if (function->HasFlags(kValueAtLeastParams) || function->GetParamCount() >= 2)
        FlattenArguments(argument, holder);
    else
        holder.Add(argument);
}

} // namespace formula
