#include <filesystem>
#include <system_error>

#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/program_info.h"
#include "image/metadata/metadata_definition.h"
#include "image/metadata/metadata_text.h"

namespace galvora {

// The program's load: metadata.def beside the program, messages through the
// message box. Kept apart from the tables so that the readers need nothing of
// the user interface.
bool LoadMetadataDefinition() {
    if (metadata_definition().loaded()) return true;
    const std::filesystem::path folder = program_folder();
    std::filesystem::path file = folder / "metadata.def";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (metadata_text::iequals(it->path().filename().string(), "metadata.def")) {
            file = it->path();
            break;
        }
    }
    return LoadMetadataDefinition(file, [](const MetadataDefinition::Failure& failure) {
        const auto arguments = [](const std::vector<std::string>& texts) {
            return Meldungsargumente(texts.begin(), texts.end());
        };
        meldung_text(platzhalter_ersetzen(inq("Msg", failure.title_key), arguments(failure.title_arguments)),
                     MB_OK_STYLE | MB_ICON_EXCLAMATION, inq("Msg", failure.text_key), arguments(failure.text_arguments));
    });
}

}  // namespace galvora
