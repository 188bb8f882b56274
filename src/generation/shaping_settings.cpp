#include "generation/shaping_settings.h"

#include <cinttypes>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "generation/picture_pipeline.h"
#include "generation/run.h"
#include "generation/settings_access.h"
#include "image/picture_io.h"
#include "picture/script_hooks.h"
#include "picture/zn_image.h"
#include "profile/border.h"
#include "profile/image_stamp.h"
#include "profile/profile_file.h"
#include "profile/profile_lists.h"

namespace galvora {

namespace {

// 64-bit FNV-1a over everything added, as sixteen hex digits.
class Fingerabdruck {
public:
    void add(std::string_view bytes) {
        for (const unsigned char c : bytes) {
            hash_ ^= c;
            hash_ *= 1099511628211u;
        }
    }
    void add(const uint8_t* bytes, size_t size) { add(std::string_view(reinterpret_cast<const char*>(bytes), size)); }
    void add_settings(std::initializer_list<Setting> settings) {
        for (const Setting index : settings) {
            add(Profileinstellungen()[static_cast<size_t>(index)].key);
            add("=");
            add(setting_text(index));
            add("\n");
        }
    }
    // A stamp or frame picture by its content, whatever its file is called.
    void add_picture(const PictureBuffer& picture, const AlphaPlane& alpha) {
        add(std::to_string(picture.width()) + "x" + std::to_string(picture.height()) + "\n");
        if (!picture.empty()) add(picture.data(), picture.size_bytes());
        add(alpha.data(), alpha.size());
    }
    std::string hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016" PRIx64, hash_);
        return text;
    }

private:
    uint64_t hash_ = 14695981039346656037u;
};

constexpr std::string_view kKlonTraegt =
    "carries the photo's EXIF, IPTC, XMP and comments, upright, without the previews (the EXIF's second "
    "directory, the multi-picture index, Photoshop's thumbnail); a JPEG of another kind carries its EXIF, GPS, "
    "XMP and IPTC\n";

// Whether the clone-effect list holds a frame, a text stamp or an image stamp.
bool draws_frames_or_stamps(const CCloneEffekte& effects) {
    using Art = CCloneEffekt::Art;
    for (const auto& effect : effects) {
        if (!effect) continue;
        const Art art = effect->art();
        if (art == Art::Border || art == Art::TextStamp || art == Art::ImageStamp) return true;
    }
    return false;
}

}  // namespace

Herstellungsmerkmale herstellungsmerkmale(const CCloneEffekte& effects) {
    Fingerabdruck clones;
    clones.add_settings({kSetCloneConvert, kSetCloneSelectedSide, kSetCloneSize, kSetCloneWidth, kSetCloneHeight,
                         kSetCloneQuality, kSetCloneMaxsize, kSetCloneMaxsizebytes, kSetCloneMinquality,
                         kSetCloneFilter, kSetCloneMetadata, kSetCloneTifCompmode, kSetCloneJpgProgressive});
    // What a clone carries of the photo's data while it is kept: clones an
    // older version made (with the camera's previews, or JPEGs of other kinds
    // without their EXIF) are made anew once, and kept from then on. A change
    // of what clones carry changes this line.
    if (setting_is_one(kSetCloneMetadata)) clones.add(kKlonTraegt);
    // A picture that is not enlarged gets its frames and stamps drawn in
    // proportion to its clone, which shapes the clones where the list holds
    // any. Where enlarging is on or the list holds none, nothing is added:
    // those clones look as they do with frames and stamps at their size,
    // and are kept.
    if (!setting_is_one(kSetCloneEnlarge) && draws_frames_or_stamps(effects))
        clones.add("frames and stamps in proportion\n");
    clones.add(effekte_wirkung(effects));
    for (const auto& effect : effects) {
        if (const auto* stamp = dynamic_cast<const CImageStamp*>(effect.get())) {
            clones.add_picture(stamp->pRGB(), stamp->Alpha());
        } else if (const auto* border = dynamic_cast<const CBorder*>(effect.get())) {
            clones.add_picture(border->pRGB(), {});
        }
    }
    // A "_clone" hook draws what its script says, and its script may call
    // any function of the modules; so may the script of a text stamp.
    const auto add_modules = [](Fingerabdruck& fingerprint) {
        for (const ZNModule* modules : {&ProfileModules(), &ScriptFileModules()})
            for (const auto& module : *modules) fingerprint.add(module->inhalt());
    };
    if (script_function_defined("_clone")) add_modules(clones);
    Fingerabdruck scripts;
    if (clone_making_runs_scripts(effects)) add_modules(scripts);
    Fingerabdruck thumbnails;
    thumbnails.add_settings({kSetThumbClone, kSetThumbSelectedSide, kSetThumbSize, kSetThumbWidth, kSetThumbHeight,
                             kSetThumbQuality, kSetThumbFramefill, kSetThumbFramefillcolor,
                             kSetThumbFramefillcolorfits, kSetThumbEnlarge});
    Fingerabdruck look;
    look.add(reading_look());
    return {clones.hex(), scripts.hex(), thumbnails.hex(), look.hex()};
}

HerstellungspruefungAktiv::HerstellungspruefungAktiv(Lauf& lauf, const CCloneEffekte& effects) {
    set_herstellungspruefung([&record = lauf.aufzeichnung, merkmale = herstellungsmerkmale(effects)](
                                 const std::string& folder, Ausgabeart art, const std::string& file) {
        // Each kind asked, so that the record learns of each.
        Herstellungsurteil urteil;
        urteil.ohne_beleg = !file.empty() && record.ohne_beleg(file);
        if (art == Ausgabeart::thumbnail) {
            urteil.einstellungen = record.anders_hergestellt(folder, "thumbnails", merkmale.thumbnails);
            urteil.aussehen = record.anders_hergestellt(folder, "thumbnail looks", merkmale.aussehen, true);
            return urteil;
        }
        const bool settings = record.anders_hergestellt(folder, "clones", merkmale.clones);
        const bool scripts = record.anders_hergestellt(folder, "clone scripts", merkmale.klonskripte);
        urteil.einstellungen = settings || scripts;
        urteil.aussehen = record.anders_hergestellt(folder, "clone looks", merkmale.aussehen, true);
        return urteil;
    });
}

HerstellungspruefungAktiv::~HerstellungspruefungAktiv() { set_herstellungspruefung(nullptr); }

}  // namespace galvora
