/*
 * Copies a record's dates, byte sizes, dimensions and clone quality out into a Bildfakten and back
 * into a record; both methods handle the same thirteen fields, so what one reads the other writes.
 */
#include "generation/picture_results.h"

#include "image/image_file_record.h"

namespace galvora {

Bildfakten Bildfakten::aus(const ZNImageFile& r) {
    Bildfakten f;
    f.ODatum = r.ODatum;
    f.CDatum = r.CDatum;
    f.TDatum = r.TDatum;
    f.OBytes = r.OBytes;
    f.ODimX = r.ODimX;
    f.ODimY = r.ODimY;
    f.CBytes = r.CBytes;
    f.CDimX = r.CDimX;
    f.CDimY = r.CDimY;
    f.CQualität = r.CQualität;
    f.TBytes = r.TBytes;
    f.TDimX = r.TDimX;
    f.TDimY = r.TDimY;
    return f;
}

// Writes only these thirteen fields; the record's file names and every other field keep their
// values.
void Bildfakten::eintragen(ZNImageFile& r) const {
    r.ODatum = ODatum;
    r.CDatum = CDatum;
    r.TDatum = TDatum;
    r.OBytes = OBytes;
    r.ODimX = ODimX;
    r.ODimY = ODimY;
    r.CBytes = CBytes;
    r.CDimX = CDimX;
    r.CDimY = CDimY;
    r.CQualität = CQualität;
    r.TBytes = TBytes;
    r.TDimX = TDimX;
    r.TDimY = TDimY;
}

}  // namespace galvora
