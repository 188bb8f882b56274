#pragma once
// Where the run's picture objects come from.
#include <functional>
#include <memory>

#include "generation/run_picture.h"

namespace galvora {

// Makes a new picture object with its default settings (neither clone nor
// thumbnail): the image pipeline's ZNImage, unless a factory was installed
// (tests install one that records what the run sets). A run takes the
// factory over at its start.
using RunPictureFactory = std::function<std::shared_ptr<RunPicture>()>;
void set_run_picture_factory(RunPictureFactory factory);
RunPictureFactory run_picture_factory();
std::shared_ptr<RunPicture> neues_bildobjekt();

}  // namespace galvora
