/*
 * Fills the tool table on the first call; later calls return the same object, with any changes
 * made to it.
 */
#include "platform/tools.h"

namespace morvessa::platform {

Tools& tools() {
    static Tools table = default_tools();
    return table;
}

} // namespace morvessa::platform
