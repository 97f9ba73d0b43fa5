#pragma once

// One entry of the command table the page reaches through `invoke`.

#include "platform/result.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace morvessa::shell {

struct Context;

enum class ArgType {
    String,
    Boolean,
    Number,
    Port,   // an integral number from 0 to 65535
    Object, // checked field by field with `fields`
    Array,  // every element is an object checked with `fields`
};

struct ArgSpec {
    std::string key;
    ArgType type;
    bool nullable = false;
    std::vector<ArgSpec> fields;
};

enum class Runs {
    Main,  // synchronously on the main thread, inside the dispatcher
    Async, // on the thread pool; the answer is handed back to the main thread
};

// Receives the arguments already checked against the command's `args`. Returns the JSON
// result, or the user's text that rejects the page's promise.
using Handler = std::function<Result<nlohmann::json>(Context&, const nlohmann::json& args)>;

struct Command {
    std::string name;
    std::vector<ArgSpec> args;
    Runs runs;
    Handler run;
};

} // namespace morvessa::shell
