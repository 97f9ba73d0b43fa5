#include "shell/launch_options.h"

#include <algorithm>

namespace morvessa::shell {

bool has_switch(const std::vector<std::string>& args, const std::string& name) {
    return std::find(args.begin(), args.end(), name) != args.end();
}

} // namespace morvessa::shell
