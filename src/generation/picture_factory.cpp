/*
 * Holds the installed picture factory in a function-local static; when none is installed, a
 * factory making default ZNImageRunPicture objects is returned, and neues_bildobjekt calls
 * whichever factory is current.
 */
#include "generation/picture_factory.h"

#include "generation/zn_image_picture.h"

namespace galvora {

namespace {

RunPictureFactory& factory_slot() {
    static RunPictureFactory factory;
    return factory;
}

}  // namespace

void set_run_picture_factory(RunPictureFactory factory) { factory_slot() = std::move(factory); }

RunPictureFactory run_picture_factory() {
    if (factory_slot()) return factory_slot();
    return [] { return std::make_shared<ZNImageRunPicture>(); };
}

std::shared_ptr<RunPicture> neues_bildobjekt() { return run_picture_factory()(); }

}  // namespace galvora
