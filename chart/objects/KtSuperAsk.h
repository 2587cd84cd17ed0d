// The data-event interface through which a view hands its data events to a chart object.
#pragma once

struct CommEventRecord;
class PaneHost;

class CKtSuperAsk {
public:
    virtual ~CKtSuperAsk() = default;

    // The object that relays this object's requests; none in the interface itself.
    virtual void* GetAskOwner() { return nullptr; }
    // Both entries hand the event on to OnReceiveData and answer -1.
    virtual int DispatchData(int code, const CommEventRecord* record, PaneHost* view)
    {
        OnReceiveData(record, view);
        return -1;
    }
    virtual int DispatchData2(int code, const CommEventRecord* record, PaneHost* view)
    {
        OnReceiveData(record, view);
        return -1;
    }
    // A data event of the quote connections.
    virtual void OnReceiveData(const CommEventRecord* record, PaneHost* view) {}
    // A data event of the information-server connection.
    virtual void OnDataNotify(const CommEventRecord* record, PaneHost* view) {}
};
