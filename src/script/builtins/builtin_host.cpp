/*
 * Keeps the current host in one file-level pointer. A scope saves the pointer it replaces and puts
 * it back when it ends, so nested scopes unwind in order.
 */
#include "script/builtins/builtin_host.h"

namespace galvora {

namespace {
BuiltinHost* aktueller_host = nullptr;
}

void set_builtin_host(BuiltinHost* host) { aktueller_host = host; }
BuiltinHost* builtin_host() { return aktueller_host; }

BuiltinHostScope::BuiltinHostScope(BuiltinHost& host) : previous_(aktueller_host) { aktueller_host = &host; }
BuiltinHostScope::~BuiltinHostScope() { aktueller_host = previous_; }

}  // namespace galvora
