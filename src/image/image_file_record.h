#pragma once
// ZNImageFile: the record of one picture of a directory and of the clone and
// thumbnail made from it. O fields describe the original, C fields the clone,
// T fields the thumbnail. Dates are date values (days since 1899-12-30).
// Records are shared by reference (std::shared_ptr); copy() duplicates the
// contents into another record.
#include <cstdint>
#include <string>

namespace galvora {

class ZNImageFile {
public:
    std::string ODateiname;
    std::string ODateiart;
    int32_t OBildtyp = 0;
    double ODatum = 0;
    int32_t OBytes = 0;
    int32_t ODimX = 0;
    int32_t ODimY = 0;
    // The original's orientation tag (1 to 8; 1 for pictures without one)
    // as the collection read it from the original's head with ODimX and
    // ODimY, which then hold the sizes as stored; 0: not read. The
    // picture's processing takes these facts over, instead of reading the
    // head once more, while the original's date and size are those of the
    // scan.
    int32_t OAusrichtung = 0;
    // Read with it: a copy of the original, tags and all, shows turned as
    // the original is wherever it is shown (image/orientation.h,
    // StoredOrientation); where it would not, the clone is made from the
    // pixels, upright, instead of copied.
    bool OKopieZeigtAusrichtung = true;
    // Read with them: the memory the original's decoder holds beside its
    // pixels whatever the scale it reads at (the coefficients of a
    // progressive JPEG), in bytes; -1: not read.
    int64_t ODekoderBytes = -1;
    // And the size of the colour profile embedded in the original, in
    // bytes (0: none); -1: not read.
    int64_t OFarbprofilBytes = -1;
    std::string CDateiname;
    std::string CDateiart;
    int32_t CBildtyp = 0;
    int32_t CBytes = 0;
    double CDatum = 0;
    int32_t CDimX = 0;
    int32_t CDimY = 0;
    int32_t CQualität = 0;
    std::string TDateiname;
    std::string TDateiart;
    int32_t TBildtyp = 0;
    int32_t TBytes = 0;
    double TDatum = 0;
    int32_t TDimX = 0;
    int32_t TDimY = 0;
    // The base name of the picture's page when it differs from the clone's
    // (a picture of one folder sharing its base name with another); empty:
    // the page is named like the clone.
    std::string Seitenname;

    bool operator==(const ZNImageFile&) const = default;

    // Sets every field of target to this record's value, in declaration order.
    void copy(ZNImageFile& target) const {
        if (&target == this) return;
        target = *this;
    }
};

}  // namespace galvora
