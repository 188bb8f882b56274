/*
 * Copies the working settings into a RunPicture in a fixed order. It also returns what the naming
 * of the pictures needs later: the clone rename settings, and whether clones keep their format and
 * metadata. Clone setters are always called. Thumbnail setters are called only when thumbnails are
 * on, so otherwise the object keeps its previous thumbnail values.
 */
#include "generation/run_picture.h"

#include "generation/settings_access.h"
#include "picture/script_hooks.h"
#include "profile/clone_effect_list.h"

namespace galvora {

Bildkonfiguration bildobjekt_konfigurieren(RunPicture& p, const CCloneEffekte& effects) {
    Bildkonfiguration result;

    // This is set first because the rename block and hook_turns_photos read it back.
    p.ClonenDurchführen(setting_is_one(kSetGenerateClones));
    if (p.ClonenDurchführen() && setting_is_one(kSetCloneRename)) {
        result.umbenennung.an = true;
        result.umbenennung.maske = setting_text(kSetCloneRenameMask);
        result.umbenennung.stellen = setting_int(kSetCloneRenameDigits);
        result.umbenennung.suchen = setting_text(kSetCloneRenameFind);
        result.umbenennung.ersetzen = setting_text(kSetCloneRenameReplace);
        result.umbenennung.modus = setting_int(kSetCloneRenameCase);
    }
    p.CloneNurWennNeuerErstellen(setting_is_one(kSetCloneOnlyIfNewer));
    result.format_behalten = !setting_is_one(kSetCloneConvert);
    p.CloneSeitenwahl(setting_int(kSetCloneSelectedSide));
    p.CloneAusdehnung(setting_int(kSetCloneSize));
    p.CloneVergrößernErlauben(setting_is_one(kSetCloneEnlarge));
    p.CloneBreite(setting_int(kSetCloneWidth));
    p.CloneHöhe(setting_int(kSetCloneHeight));
    // With a byte limit, the minimum quality becomes the quality setting; without one, the limit
    // is 0 and the plain quality applies.
    if (setting_is_one(kSetCloneMaxsize)) {
        p.CloneMaxSize(setting_int(kSetCloneMaxsizebytes));
        p.CloneQualität(setting_int(kSetCloneMinquality));
    } else {
        p.CloneMaxSize(0);
        p.CloneQualität(setting_int(kSetCloneQuality));
    }
    p.CloneJPGProgressiveSpeicherung(setting_is_one(kSetCloneJpgProgressive));
    // Settings 0, 1 and 2 map to compression codes 1, 5 and 8.
    switch (setting_int(kSetCloneTifCompmode)) {
        case 0: p.CloneTIFKomprimierung(1); break;  // none
        case 1: p.CloneTIFKomprimierung(5); break;  // LZW
        case 2: p.CloneTIFKomprimierung(8); break;  // Deflate
        default: break;                              // the object's own value stays
    }
    p.CloneFilter(setting_int(kSetCloneFilter));
    // The same flag goes both to the object and to the naming result, so the two cannot disagree.
    result.metadaten_behalten = setting_is_one(kSetCloneMetadata);
    p.MetadataKopieren(result.metadaten_behalten);
    p.DatumZeitErhalten(setting_is_one(kSetClonePreserveDate));
    // Stamping is on only for a non-empty effect list; the list is handed over by pointer.
    p.CloneStempeln(effects.count() > 0);
    p.CloneEffekte(&effects);
    // The hook is never said to turn photos when no clones are made.
    p.hook_turns_photos(p.ClonenDurchführen() && clone_hook_turns_photos());

    p.ThumbDurchführen(setting_is_one(kSetThumbnails));
    if (p.ThumbDurchführen()) {
        p.ThumbVomClone(setting_is_one(kSetThumbClone));
        p.ThumbSeitenwahl(setting_int(kSetThumbSelectedSide));
        p.ThumbAusdehnung(setting_int(kSetThumbSize));
        p.ThumbBreite(setting_int(kSetThumbWidth));
        p.ThumbHöhe(setting_int(kSetThumbHeight));
        p.ThumbQualität(setting_int(kSetThumbQuality));
        p.ThumbRahmenFüllen(setting_is_one(kSetThumbFramefill));
        p.ThumbRahmenfarbePassend(setting_is_one(kSetThumbFramefillcolorfits));
        p.ThumbRahmenfarbe(setting_int(kSetThumbFramefillcolor));
        p.ThumbVergrößernErlauben(setting_is_one(kSetThumbEnlarge));
    }
    return result;
}

}  // namespace galvora
