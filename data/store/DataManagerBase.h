// The base of the data stores that answer requests in place of a server.
#pragma once

class CDataManagerBase {
public:
    CDataManagerBase() = default;
    virtual ~CDataManagerBase() = default;
    CDataManagerBase(const CDataManagerBase&) = delete;
    CDataManagerBase& operator=(const CDataManagerBase&) = delete;
};
