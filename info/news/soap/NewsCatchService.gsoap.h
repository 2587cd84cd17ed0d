// The news web service as the client calls it: soapcpp2 makes the stubs from this at build time.
//gsoap ns service name: NewsCatchService
//gsoap ns service namespace: urn:NewsCatchService
//gsoap ns service style: rpc
//gsoap ns service encoding: encoded
//gsoap ns schema namespace: urn:NewsCatchService

#include <string>

struct ns__conditionalCatchNewsResponse {
    std::string newsJson;
};

int ns__conditionalCatchNews(std::string key, std::string clientTime, std::string newsCatchTime, int action,
                             struct ns__conditionalCatchNewsResponse& result);

struct ns__catchFlashNewsResponse {
    std::string newsJson;
};

int ns__catchFlashNews(std::string key, std::string clientTime, std::string newsCatchTime,
                       struct ns__catchFlashNewsResponse& result);
