#pragma once

#include "mail/code_sender.h"

namespace lumivale::server {

// Notes each code in the log. The code itself appears only in development, where nothing real is
// protected by it.
class LogCodeSender : public CodeSender {
public:
    explicit LogCodeSender(bool revealCodes)
        : m_revealCodes(revealCodes) {}

    void send(const CodeMessage& message) override;

private:
    bool m_revealCodes;
};

} // namespace lumivale::server
