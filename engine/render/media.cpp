/*
 * Opens the named resource, reading a null name as empty; the lock member is built first.
 */
#include "engine/render/media.h"

namespace kestrum {

MediaReader::MediaReader(const char* name)
    : stream_(OpenResource(name != nullptr ? name : "", &type_)) {}

}  // namespace kestrum
