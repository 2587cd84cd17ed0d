// One system function as a value: id, name, parameter count, help texts and implementation.
#pragma once

#include "formula/engine/DoubleValue.h"
#include "formula/engine/Value.h"

#include <memory>
#include <optional>

namespace formula {

class FunctionParam;

// The calling contract of every implementation: fills and returns the first argument; the result
// kind is -1 when the caller passes it in.
using FunctionImpl = DoubleValue* (*)(DoubleValue* result, CExpression* expression, FunctionParam* args,
                                      ExpCalcContext* frame, int* resultKind);

// Bars an operator chain asks of a series stream at a time.
inline constexpr int kStreamBlock = 256;

// How two joined streams combine: the lead's bars plus the other's, or less them.
enum class JoinedKind { Sum, Difference };

// A line over a joined result H and its follower F, bar by bar: (H + F)·factor, (H − F)·factor or
// (F − H)·factor, with the operators' no-value rules; written into out beside them.
struct FollowedLine {
    enum Form { Sum, Difference, Reversed } form;
    double factor;
    DoubleValue* out;
};

// A function's series handed out a block at a time, in bar order, to an operator chain that
// reads it, so the series is never stored whole.
class SeriesStream {
public:
    virtual ~SeriesStream() = default;
    // The values of the next len bars (at most kStreamBlock, blocks in order from bar 0).
    virtual void Next(double* out, int len) = 0;
    // Takes the other stream on when both can run in one loop: this one's Next then computes the
    // other's bars as well, and the other's Next, called after it for the same bars, hands them
    // out. False (nothing changed) when they cannot.
    virtual bool Join(SeriesStream& other) { return false; }
    // Whether Join took other on.
    virtual bool Leads(const SeriesStream& other) const { return false; }
    // For a stream that leads: the next len bars of it and the one it took on, combined bar by
    // bar by kind into records without host data (no value where either has none). Neither
    // one's Next is called for these bars.
    virtual void NextJoined(JoinedKind kind, DoubleValue* out, int len) {}
    // The next len bars straight into records without host data, in place of Next; false (no
    // bar read) when this stream has no such form or is joined.
    virtual bool NextRecords(DoubleValue* out, int len) { return false; }
    // The next len bars' values in a buffer of the stream's own, in place of Next, where it
    // computes them there (an operator chain); else null, no bar read. They stay until the
    // stream's next call.
    virtual const double* NextValues(int len) { return nullptr; }
    // The next len bars as records of a series that are read in place, in place of Next, where
    // the stream's bars are such records (a series shifted by a number of bars); else null, no
    // bar read. The records stay as they are while the chain runs. len may be more than a block:
    // a chain of one node reads the rest of the series so.
    virtual const DoubleValue* NextInPlace(int len) { return nullptr; }
    // The same where those records are a price field's, as its 8-byte doubles; else null, no
    // bar read.
    virtual const double* NextPlainInPlace(int len) { return nullptr; }
    // For a stream that leads: NextJoined into out, and the next len bars of follower, a stream
    // that reads the very records NextJoined writes there, into followerOut, in one loop where the
    // bars let them; with then, that line's len records too where it can (then->out from base).
    // 0 (no bar read) when follower is no such stream, else 1, or 2 when then's records were
    // written. Follower's NextRecords and Next are not called for these bars.
    virtual int NextJoinedFollowed(JoinedKind kind, DoubleValue* out, SeriesStream& follower, DoubleValue* followerOut,
                                   const FollowedLine* then, int base, int len)
    {
        return 0;
    }
};

// Does what the implementation does with the same arguments up to its result series: a stream
// of count bars, or none with the result and its kind filled as the implementation fills them.
using StreamImpl = std::unique_ptr<SeriesStream> (*)(DoubleValue* result, CExpression* expression,
                                                     FunctionParam* args, ExpCalcContext* frame, int* resultKind,
                                                     int32_t& count);

// Functions that an operator chain computes element by element as one of its own nodes, with
// the function's no-value rules: MAX and MIN of two arguments, ABS of one, IF of three.
enum class ElementFunction : uint8_t { None, Max, Min, Abs, Choose };

// Reads one help text (section = function name, key = name, name+"0" or name+"1"); the function
// table installs the reader of its help file. Without one every text is empty.
using HelpTextReader = std::string (*)(const std::string& section, const std::string& key);
void SetHelpTextReader(HelpTextReader reader);
std::string ReadHelpText(const std::string& section, const std::string& key);

// Category of a function id, by the ranges of the function table.
int FunctionCategoryOf(uint16_t id);

class CFunExpresion : public CValue {
public:
    CFunExpresion() { m_flags = kValueFunction; }
    // The table's constructor; the fifth argument is not used.
    CFunExpresion(uint16_t id, const std::string& name, int16_t paramCount, FunctionImpl impl, int unused = -1);

    double GetValue(ExpCalcContext* frame) override { return 0.0; }
    std::string GetKey() const override { return {}; }
    std::string GetExplain() override;
    int Find(FindRequest& request) override;

    // The routine that also evaluates a ";" node.
    virtual double Nothing() { return 0.0; }
    virtual void SetParamCount(int16_t count) { m_paramCount = count; }
    virtual void SetNameText(const std::string& name) { m_nameText = name; }
    virtual void LoadExplain();
    void LoadBrief();
    // The call template of the help file, read anew at each request.
    std::string ReadTemplate() const;

    int Call(CExpression* expression, FunctionParam* args, ExpCalcContext* frame, double& out);
    int GetInsertText(std::string& text) const;

    uint16_t GetId() const { return m_id; }
    int GetCategory() const { return m_category; }
    int16_t GetParamCount() const { return m_paramCount; }
    const std::string& GetNameText() const { return m_nameText; }
    std::string GetBrief() const { return m_brief.value_or(std::string()); }
    // The brief, read from the help text the first time.
    const std::string& BriefText()
    {
        if (!m_brief)
            LoadBrief();
        return *m_brief;
    }
    FunctionImpl GetImpl() const { return m_impl; }
    // The stream form of a function whose series an operator chain may read a block at a time.
    void SetStream(StreamImpl stream) { m_stream = stream; }
    StreamImpl GetStream() const { return m_stream; }
    void SetElementFunction(ElementFunction kind) { m_element = kind; }
    ElementFunction GetElementFunction() const { return m_element; }

private:
    uint16_t m_id = 0;
    int m_category = 0;
    std::string m_nameText;
    int16_t m_paramCount = 0;
    std::optional<std::string> m_explain;
    std::optional<std::string> m_brief;
    FunctionImpl m_impl = nullptr;
    StreamImpl m_stream = nullptr;
    ElementFunction m_element = ElementFunction::None;
};

} // namespace formula
