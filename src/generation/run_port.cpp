/*
 * Keeps the installed RunPort in a static slot that RunPortScope sets and later restores;
 * run_port() answers with a silent port while none is installed.
 */
#include "generation/run_port.h"

#include "foundation/stop_check.h"

namespace galvora {

std::atomic<bool> CancelRequested{false};

namespace {

RunPort*& port_slot() {
    static RunPort* port = nullptr;
    return port;
}

}  // namespace

RunPort& run_port() {
    static RunPort silent;
    RunPort* port = port_slot();
    return port != nullptr ? *port : silent;
}

// Nested scopes must end in reverse order, or the slot keeps a port whose scope has ended.
RunPortScope::RunPortScope(RunPort& port) : previous_(port_slot()) { port_slot() = &port; }
RunPortScope::~RunPortScope() { port_slot() = previous_; }

bool abbruch_pruefen() {
    run_port().process_events();
    // The pages that follow a taken stop had their time.
    if (stop_deadline_passed()) CancelRequested = true;
    return CancelRequested;
}

}  // namespace galvora
