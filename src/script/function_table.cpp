/*
 * Keeps the engine's function table and global-variable table. Each pairs an ordered vector with a
 * hash map keyed by lower-cased name, so lookups ignore case and iteration keeps insertion order.
 * eintrag defines or redefines an entry in place, while reserviere only creates a missing one.
 * Removal sets entfernt on each entry taken out, so anyone holding its shared pointer can see
 * this. Both tables take snapshots and restore them; the variable table can also report what
 * changed since a snapshot and write values back.
 */
#include "script/function_table.h"

namespace galvora {

void ZNSFunktion::init(std::string_view name, int32_t t, bool global, std::string_view modul) {
    // Lower-cased once here; every lookup lower-cases its argument, so the case of a name never
    // matters.
    bezeichner = klein(name);
    typ = t;
    ist_global = global;
    modulname = std::string(modul);
}

int32_t ZNSFunktion::set_gvar(const ZNSWertRef& variable) {
    // Compares the value references themselves, not names; for example, a third new variable gets
    // 3, and adding it again returns 3 without growing the list.
    for (size_t i = 0; i < gvar_.size(); ++i)
        if (gvar_[i] == variable) return static_cast<int32_t>(i) + 1;
    gvar_.push_back(variable);
    return gvar_anz();
}

ZNSWertRef ZNSFunktion::inq_gvar(std::string_view name) const {
    std::string k = klein(name);
    for (const auto& g : gvar_)
        if (g->bezeichner == k) return g;
    return nullptr;
}

// Clears code, locals and declared globals, but keeps name, kind, scope, module and the entfernt
// flag.
void ZNSFunktion::reset() {
    ioa.reset();
    lvar = ZNSLokaleVariableArray();
    gvar_.clear();
}

ZNSFunktionRef ZNSFunktionArray::finden(std::string_view k) const {
    // The key must already be lower-case; each caller lower-cases it first.
    auto it = index_.find(std::string(k));
    return it == index_.end() ? nullptr : it->second;
}

ZNSFunktionRef ZNSFunktionArray::anhaengen(std::string_view name, int32_t typ, bool ist_global,
                                           std::string_view modulname) {
    auto f = std::make_shared<ZNSFunktion>();
    f->init(name, typ, ist_global, modulname);
    liste_.push_back(f);
    // emplace never replaces an existing key, so callers check finden first to make the name new.
    index_.emplace(f->bezeichner, f);
    return f;
}

template <class Bedingung>
void ZNSFunktionArray::entfernen_wenn(Bedingung weg) {
    // The predicate also flags the entry and drops it from the index, so list and index stay in
    // step within one pass.
    std::erase_if(liste_, [this, &weg](const ZNSFunktionRef& f) {
        if (!weg(*f)) return false;
        f->entfernt = true;
        index_.erase(f->bezeichner);
        return true;
    });
}

ZNSFunktionRef ZNSFunktionArray::eintrag(std::string_view name, int32_t typ, bool ist_global,
                                         std::string_view modulname) {
    // An existing entry is updated in place, so shared pointers held by compiled calls stay valid;
    // its code and locals are left as they were.
    if (auto f = finden(klein(name))) {
        f->modulname = std::string(modulname);
        f->typ = typ;
        f->ist_global = ist_global;
        return f;
    }
    return anhaengen(name, typ, ist_global, modulname);
}

ZNSFunktionRef ZNSFunktionArray::reserviere(std::string_view name, int32_t typ, std::string_view modulname) {
    // An existing entry keeps its kind, scope and module, so reserving a defined name changes
    // nothing; new entries are never global.
    if (auto f = finden(klein(name))) return f;
    return anhaengen(name, typ, false, modulname);
}

void ZNSFunktionArray::lösche_funktion(std::string_view name) {
    const std::string k = klein(name);
    // The index check saves a full pass over the list for a name that is not there.
    if (finden(k)) entfernen_wenn([&k](const ZNSFunktion& f) { return f.bezeichner == k; });
}

void ZNSFunktionArray::lösche_modul(std::string_view modulname) {
    entfernen_wenn([modulname](const ZNSFunktion& f) { return gleich_ohne_gross_klein(f.modulname, modulname); });
}

void ZNSFunktionArray::lösche_ausser_intern() {
    // Removes script functions and reserved names, keeping only built-ins.
    entfernen_wenn([](const ZNSFunktion& f) { return f.typ != FKT_INTERN; });
}

ZNSFunktionArray::Stand ZNSFunktionArray::stand() const {
    Stand stand;
    stand.reserve(liste_.size());
    // Keeps the entry object itself, so its code and locals come back with it on restore.
    for (const auto& f : liste_) stand.push_back({f, f->typ, f->ist_global, f->modulname});
    return stand;
}

void ZNSFunktionArray::wiederherstellen(const Stand& stand) {
    // Everything is flagged first; the loop clears the flag on entries in the snapshot, so only
    // entries added since stay flagged.
    for (const auto& f : liste_) f->entfernt = true;
    liste_.clear();
    index_.clear();
    for (const Eintragsstand& e : stand) {
        ZNSFunktion& f = *e.funktion;
        // Compiling a reserved name fills its entry in place.
        if (e.typ == FKT_RESERVIERT && f.typ != FKT_RESERVIERT) f.reset();
        f.typ = e.typ;
        f.ist_global = e.ist_global;
        f.modulname = e.modulname;
        f.entfernt = false;
        liste_.push_back(e.funktion);
        index_.emplace(f.bezeichner, e.funktion);
    }
}

ZNSFunktionRef ZNSFunktionArray::funktion_per_bezeichner(std::string_view name) const { return finden(klein(name)); }

ZNSFunktionRef ZNSFunktionArray::funktion_fehlt() const {
    // The first reserved entry in list order, a name called but never defined; nullptr when there
    // is none.
    for (const auto& f : liste_)
        if (f->typ == FKT_RESERVIERT) return f;
    return nullptr;
}

ZNSWertRef ZNSGlobaleVariableArray::alloc(std::string_view name, bool readonly) {
    std::string k = klein(name);
    // An existing variable is returned as it is; its read-only flag is not changed.
    if (auto it = namen_.find(k); it != namen_.end()) return it->second;
    auto v = neuer_wert();
    v->bezeichner = k;
    v->readonly = readonly;
    namen_.emplace(std::move(k), v);
    reihenfolge_.push_back(v);
    return v;
}

ZNSWertRef ZNSGlobaleVariableArray::inq(std::string_view name) const {
    auto it = namen_.find(klein(name));
    return it == namen_.end() ? nullptr : it->second;
}

ZNSGlobaleVariableArray::Stand ZNSGlobaleVariableArray::stand() const {
    Stand stand(reihenfolge_.size());
    for (size_t i = 0; i < reihenfolge_.size(); ++i) {
        stand[i].first = reihenfolge_[i];
        reihenfolge_[i]->copy(stand[i].second);
    }
    return stand;
}

ZNSGlobaleVariableArray::Stand ZNSGlobaleVariableArray::geaendert_seit(const Stand& vorher) const {
    Stand geaendert;
    for (const auto& [variable, wert] : vorher) {
        // Unchanged variables are skipped; variables made after the snapshot are not in vorher, so
        // they are never reported.
        if (gleicher_wert(*variable, wert)) continue;
        geaendert.emplace_back(variable, ZNSVariable{});
        variable->copy(geaendert.back().second);
    }
    return geaendert;
}

void ZNSGlobaleVariableArray::zuweisen(const Stand& werte) {
    for (const auto& [variable, wert] : werte) wert.copy(*variable);
}

void ZNSGlobaleVariableArray::wiederherstellen(Stand stand) {
    // The snapshot comes by value, so its values can be moved below; variables missing from it
    // leave name lookup but live on for anyone still holding them.
    reihenfolge_.clear();
    namen_.clear();
    for (auto& [variable, wert] : stand) {
        // Moved, not copied: a long text needs no memory a second time.
        variable->typ = wert.typ;
        variable->wert = std::move(wert.wert);
        reihenfolge_.push_back(variable);
        namen_.emplace(variable->bezeichner, variable);
    }
}

}  // namespace galvora
