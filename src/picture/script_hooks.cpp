#include "picture/script_hooks.h"

#include <set>
#include <stdexcept>
#include <utility>

#include "foundation/error.h"
#include "foundation/worker_threads.h"
#include "image/image_file_record.h"
#include "image/metadata/metadata_definition.h"
#include "script/engine.h"
#include "script/machine.h"
#include "script/output.h"

namespace galvora {
namespace {

PictureVariablesSetter& variables_setter() {
    static PictureVariablesSetter setter;
    return setter;
}

ZNSFunktionRef defined_function(const std::string& name) {
    ZNS* engine = zns();
    if (engine == nullptr) return nullptr;
    ZNSFunktionRef f = engine->fkt_oba.funktion_per_bezeichner(name);
    return f && f->typ == FKT_SKRIPT ? f : nullptr;
}

std::map<std::string, std::string>& outputs_ahead() {
    static std::map<std::string, std::string> outputs;
    return outputs;
}

thread_local std::vector<std::string> t_owed;

// Scripts run on the run's thread and in the picture's turn only; a picture
// whose processing runs one is never processed ahead of its turn.
void only_in_turn(const std::string& name) {
    if (current_turn_gate() != nullptr) throw std::logic_error("script function " + name + " run ahead of its turn");
}

constexpr int32_t kOrientationTag = 274;

// A constant of the instructions that names the orientation tag: its number
// or its name in metadata.def.
bool names_orientation(const ZNSWertRef& value) {
    if (!value) return false;
    if (value->typ == TYP_INTEGER) return value->als_integer() == kOrientationTag;
    if (value->typ != TYP_STRING) return false;
    try {
        return FindExifTag(0, 1, value->als_text()) == kOrientationTag;
    } catch (const GalvoraError&) {
        return false;  // no definitions loaded: no names
    }
}

// What the script functions reachable from one function do.
struct HookScan {
    bool reads_tag = false;    // calls exif or exifnice
    bool names_tag = false;    // holds the orientation tag as a constant
    bool turns = false;        // calls rotate or flip
    std::set<const ZNSFunktion*> seen;

    void scan(const ZNSFunktionRef& f) {
        if (!f || f->typ != FKT_SKRIPT || !seen.insert(f.get()).second) return;
        for (int32_t i = 1; i <= f->ioa.count(); ++i) {
            const ZNSInstruction& ins = f->ioa.inq(i);
            if ((ins.typ1 == OPD_KONSTANTE && names_orientation(ins.adr1.wert)) ||
                (ins.typ2 == OPD_KONSTANTE && names_orientation(ins.adr2.wert)))
                names_tag = true;
            if (ins.op != OP_CALL) continue;
            ZNSFunktionRef called = ins.adr1.funktion.lock();
            if (!called || called->entfernt) called = zns()->fkt_oba.funktion_per_bezeichner(ins.adr1.funktionsname);
            if (!called) continue;
            const std::string& name = called->bezeichner;
            if (called->typ == FKT_INTERN) {
                if (name == "exif" || name == "exifnice") reads_tag = true;
                if (name == "rotate" || name == "flip") turns = true;
            } else {
                scan(called);
            }
        }
    }
};

}  // namespace

bool clone_hook_turns_photos() {
    const ZNSFunktionRef hook = defined_function("_clone");
    if (!hook) return false;
    HookScan scan;
    scan.scan(hook);
    return scan.reads_tag && scan.names_tag && scan.turns;
}

bool constant_script_output(const std::string& name, std::string& text) {
    const ZNSFunktionRef f = defined_function(name);
    if (!f) return false;
    std::string written;
    for (int32_t i = 1; i <= f->ioa.count(); ++i) {
        const ZNSInstruction& ins = f->ioa.inq(i);
        if (ins.op == OP_NOP) continue;
        if (ins.op == OP_ENDE) {
            text = std::move(written);
            return true;
        }
        if (ins.op != OP_AUSGABE || ins.typ1 != OPD_KONSTANTE || !ins.adr1.wert || ins.adr1.wert->typ != TYP_STRING)
            return false;
        written += ins.adr1.wert->als_text();
    }
    return false;
}

void set_outputs_ahead(std::map<std::string, std::string> outputs) { outputs_ahead() = std::move(outputs); }

std::vector<std::string> take_script_runs_owed() { return std::exchange(t_owed, {}); }

bool script_function_defined(const std::string& name) { return defined_function(name) != nullptr; }

void run_script_function(int32_t channel, const std::string& name) {
    only_in_turn(name);
    if (ZNSFunktionRef f = defined_function(name)) ausfuehren(channel, f);
}

std::string script_function_output(const std::string& name) {
    if (current_turn_gate() != nullptr) {
        if (auto found = outputs_ahead().find(name); found != outputs_ahead().end()) {
            t_owed.push_back(name);
            return found->second;
        }
    }
    only_in_turn(name);
    ausgabe_puffer.clear();
    run_script_function(-1, name);
    return std::exchange(ausgabe_puffer, std::string());
}

void set_picture_variables_setter(PictureVariablesSetter setter) { variables_setter() = std::move(setter); }
PictureVariablesSetter picture_variables_setter() { return variables_setter(); }

void set_picture_variables(const ZNImageFile& record) {
    // Ahead of its turn no script runs for the picture (see above), and the
    // run sets the variables again in its turn before any script reads them.
    if (current_turn_gate() != nullptr) return;
    if (variables_setter()) variables_setter()(record);
}

}  // namespace galvora
