#include "generation/script_areas.h"

#include "generation/output_folders.h"
#include "generation/run_state.h"

namespace galvora {

Skriptbereich::Skriptbereich(const LaufAuftrag& job, const Laufzustand* run, Ausgabeaufzeichnung& record,
                             const Ausgabeschutz* guard, Skriptschreibfehler failed_writes)
    : host_(job, run, record, guard, failed_writes), host_scope_(host_), read_area_(job, &record) {}

Orakelbereich::Orakelbereich(LaufAuftrag& job, RunPort& port)
    : record_(job, port), areas_(job, nullptr, record_, nullptr, {&port, &job.skriptfehler_vorab}) {
    const Aufzeichnungsbeginn beginning = aufzeichnungsbeginn(job);
    record_.beginnen(beginning.root, beginning.folders, beginning.file_folders, beginning.gallery_shaped,
                     beginning.uebernahme);
}

Orakelbereich::~Orakelbereich() { record_.beenden(); }

}  // namespace galvora
