/*
 * Builds the two scopes. Members are built in declaration order: the host exists before
 * host_scope_ installs it, and Orakelbereich begins its record before its areas use it.
 */
#include "generation/script_areas.h"

#include "generation/output_folders.h"
#include "generation/run_state.h"

namespace galvora {

Skriptbereich::Skriptbereich(const LaufAuftrag& job, const Laufzustand* run, Ausgabeaufzeichnung& record,
                             Skriptschreibfehler failed_writes)
    : host_(job, run, record, failed_writes), host_scope_(host_), read_area_(job, &record) {}

Orakelbereich::Orakelbereich(LaufAuftrag& job, RunPort& port)
    : job_(job),
      record_(job, port),
      begun_(record_, aufzeichnungsbeginn(job)),
      areas_(job, nullptr, record_, {&port, &job.skriptfehler_vorab}) {}

// On destruction, the record's trash failures are added to the order's papierkorbfehler_vorab.
Orakelbereich::~Orakelbereich() { job_.papierkorbfehler_vorab += record_.papierkorbfehler(); }

}  // namespace galvora
