#include "platform/tools.h"

namespace morvessa::platform {

Tools& tools() {
    static Tools table;
    return table;
}

} // namespace morvessa::platform
