#include "info/web/DocEvtHandler.h"

#include <cstdio>

namespace {

// The button word the sinks read; anything else does not read.
bool ReadButton(const std::string& data, int* button)
{
    int b = 0;
    char extra = 0;
    if (std::sscanf(data.c_str(), "%d%c", &b, &extra) != 1) return false;
    if (b != 1 && b != 2 && b != 4) return false;
    *button = b;
    return true;
}

// The tab-separated fields of a click; a missing field is empty.
void SplitClick(const std::string& data, std::string* tag, std::string* href, std::string* name)
{
    std::string* fields[] = {tag, href, name};
    std::size_t from = 0;
    for (std::string* field : fields) {
        if (from > data.size()) break;
        const std::size_t tab = data.find('\t', from);
        *field = data.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
        from = tab == std::string::npos ? data.size() + 1 : tab + 1;
    }
}

DeliveredPageEvents& Delivered()
{
    static DeliveredPageEvents events;
    return events;
}

} // namespace

const DeliveredPageEvents& GetDeliveredPageEvents() { return Delivered(); }

bool DeliverPageEvent(CDocEvtHandler& sink, const std::string& name, const std::string& data)
{
    if (name == "click") {
        std::string tag, href, element;
        SplitClick(data, &tag, &href, &element);
        DeliveredPageEvents& seen = Delivered();
        ++seen.clicks;
        seen.tag = tag;
        seen.href = href;
        seen.name = element;
        sink.OnClick(tag, href, element);
        return true;
    }
    if (name == "mousedown" || name == "mouseup") {
        int button = 0;
        if (!ReadButton(data, &button)) return false;
        ++(name == "mousedown" ? Delivered().downs : Delivered().ups);
        if (name == "mousedown")
            sink.OnMouseDown(button);
        else
            sink.OnMouseUp(button);
        return true;
    }
    if (name == "mousemove") {
        sink.OnMouseMove();
        return true;
    }
    if (name == "errorupdate") {
        sink.OnErrorUpdate();
        return true;
    }
    if (name == "scroll") {
        int top = 0, height = 0;
        if (std::sscanf(data.c_str(), "%d %d", &top, &height) != 2) return false;
        sink.OnHtmlScroll(top, height);
        return true;
    }
    return false;
}
