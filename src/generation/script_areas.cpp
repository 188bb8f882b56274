#include "generation/script_areas.h"

#include "generation/output_folders.h"

namespace galvora {

Skriptbereich::Skriptbereich(const LaufAuftrag& job, const Laufzustand* run, Ausgabeaufzeichnung& record,
                             const Ausgabeschutz* guard)
    : host_(job, run, record, guard), host_scope_(host_), read_area_(job, &record) {}

Orakelbereich::Orakelbereich(const LaufAuftrag& job, RunPort& port)
    : record_(job, port), areas_(job, nullptr, record_, nullptr) {
    const Aufzeichnungsbeginn beginning = aufzeichnungsbeginn(job);
    record_.beginnen(beginning.root, beginning.folders, beginning.file_folders, beginning.gallery_shaped,
                     beginning.uebernahme);
}

Orakelbereich::~Orakelbereich() { record_.beenden(); }

}  // namespace galvora
