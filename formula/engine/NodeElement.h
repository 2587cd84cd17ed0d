// Node of a compiled expression tree and the records a node can own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace formula {

class CExpValue;
class CFunExpresion;
class CMapVariabile;
class CValue;
class CKtDataSource;
struct CLineProperty;

// Node codes: operators are their ASCII character, the rest count from 151.
enum NodeCode : uint8_t {
    kNodeNot = 33,          // !x (right child)
    kNodeMul = 42,          // also the unary minus: * (-1.0, x)
    kNodeAdd = 43,
    kNodeSub = 45,
    kNodeDiv = 47,
    kNodeLess = 60,
    kNodeEqual = 61,
    kNodeGreater = 62,
    kNodeConst = 64,
    kNodePow = 94,
    kNodeName = 96,
    kNodeAbs = 124,
    kNodeSin = 151,
    kNodeCos = 152,
    kNodeExp = 153,
    kNodeSqrt = 154,
    kNodeLogx = 155,
    kNodeTg = 156,
    kNodeCtg = 157,
    kNodeAsin = 158,
    kNodeAcos = 159,
    kNodeAtg = 160,
    kNodeGreaterEqual = 161,
    kNodeLessEqual = 162,
    kNodeNotEqual = 163,
    kNodeOr = 164,
    kNodeAnd = 165,
    kNodeSequence = 166,
    kNodeList = 167,
    kNodeAssign = 168,      // NAME:=
    kNodeDefineLine = 169,  // NAME:
    kNodeCall = 170,
    kNodeReference = 171,
    kNodeDataSource = 172,
    kNodeWhile = 178,
    kNodeBadOperator = 255,
};

// Node flags.
inline constexpr uint8_t kNodeHasName = 0x01;
inline constexpr uint8_t kNodeDefining = 0x02;
inline constexpr uint8_t kNodeOwnsParam = 0x04;
inline constexpr uint8_t kNodeOwnsReference = 0x08;
inline constexpr uint8_t kNodeOwnsDataSource = 0x10;
inline constexpr uint8_t kNodeStringLiteral = 0x20;
// The loop record of a WHILE node is owned like the other records, so freeing the tree frees it.
inline constexpr uint8_t kNodeOwnsWhile = 0x40;
inline constexpr uint8_t kNodeOwnedData = kNodeOwnsParam | kNodeOwnsReference | kNodeOwnsDataSource | kNodeOwnsWhile;

struct nodElement;

// Growable list of node pointers; the nodes belong to the tree.
class NodeList {
public:
    int Count() const { return static_cast<int>(m_nodes.size()); }
    void Add(nodElement* node)
    {
        if (node)
            m_nodes.push_back(node);
    }
    void InsertAt(int index, nodElement* node);
    nodElement* GetAt(int index) const { return index >= 0 && index < Count() ? m_nodes[index] : nullptr; }
    const std::vector<nodElement*>& Nodes() const { return m_nodes; }

private:
    std::vector<nodElement*> m_nodes;
};

// The call of a system function: the function (not owned) and its arguments in order.
class FunctionParam {
public:
    virtual ~FunctionParam() = default;
    CFunExpresion* function = nullptr;
    NodeList arguments;
};

// Owner of the data source of a code or period switch.
class DataSourceHolder {
public:
    DataSourceHolder();
    ~DataSourceHolder();
    std::unique_ptr<CKtDataSource> source;
};

// Another formula (or one of its lines) referenced from this one.
class FormulaReference {
public:
    ~FormulaReference();
    CExpValue* value = nullptr; // owned: a private compiled copy with the call's arguments
    std::string lineName;       // empty for the formula's last line
    NodeList* arguments = nullptr; // only while the reference is built; never owned
};

// Maps a WHILE loop evaluates with: the formula's ordered output map and own variable map.
// It also keeps the latest line of each statement of its last run: the statements' caches point
// into them, so they live as long as the statements, with the tree.
struct WhileRecord {
    WhileRecord(CMapVariabile* outputMap, CMapVariabile* variableMap);
    ~WhileRecord();
    CMapVariabile* outputs = nullptr;
    CMapVariabile* variables = nullptr;
    std::vector<std::pair<CValue*, std::unique_ptr<CLineProperty>>> lines;
};

struct nodElement {
    nodElement* left = nullptr;
    nodElement* right = nullptr;
    uint8_t code = 0;
    uint8_t flags = 0;
    // The owned record chosen by code and flags (FunctionParam, FormulaReference,
    // DataSourceHolder, WhileRecord), or null.
    void* data = nullptr;
    double number = 0.0;                // payload: constant
    std::unique_ptr<std::string> name;  // payload with flag 0x01: owned name text (UTF-8)

    bool HasName() const { return (flags & kNodeHasName) && name; }
    const std::string& NameText() const;
    void SetNameText(const std::string& text);

    FunctionParam* Param() const { return code == kNodeCall ? static_cast<FunctionParam*>(data) : nullptr; }
    FormulaReference* Reference() const
    {
        return code == kNodeReference ? static_cast<FormulaReference*>(data) : nullptr;
    }
    DataSourceHolder* Holder() const
    {
        return code == kNodeDataSource ? static_cast<DataSourceHolder*>(data) : nullptr;
    }

    // Frees the owned objects whose flag and code agree.
    void Destroy();
};

} // namespace formula
