#pragma once
// The forms' failures are the metadata machinery's: one type, so that a
// window catches what the engine under it throws.
#include "metadata/metadata_error.h"

namespace morvantis::forms {

using FormsError = metadata::MetadataError;

}  // namespace morvantis::forms
