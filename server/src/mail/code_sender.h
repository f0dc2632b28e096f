#pragma once

#include "model/code_channel.h"

#include <cstdint>
#include <string>

namespace lumivale::server {

struct CodeMessage {
    std::string address;
    CodeChannel channel = CodeChannel::EMAIL;
    std::string purpose; // what the code is for, e.g. "login"
    std::string code;
    std::int64_t sentAt = 0;
};

// Delivers verification codes; the deployment picks how (log, outbox, mail gateway).
class CodeSender {
public:
    virtual ~CodeSender() = default;
    virtual void send(const CodeMessage& message) = 0;
};

} // namespace lumivale::server
