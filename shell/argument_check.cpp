/*
 * Validates a command's JSON arguments against its declared specifications and stops at the first
 * mismatch. `fields` walks the specifications and passes each value it finds to `value`, which
 * calls `fields` again for objects and for array items. The key path grows on the way down, so an
 * error can name a place such as `items[2].name`. Keys that no specification mentions are ignored.
 */
#include "shell/argument_check.h"

namespace morvessa::shell {
namespace {

using nlohmann::json;

// The phrases are in the instrumental case because they complete the sentence begun in `wrong`.
const char* expected(ArgType type) {
    switch (type) {
    case ArgType::String:
        return "строкой";
    case ArgType::Boolean:
        return "логическим значением";
    case ArgType::Number:
        return "числом";
    case ArgType::Port:
        return "целым числом от 0 до 65535";
    case ArgType::Object:
        return "объектом";
    case ArgType::Array:
        return "массивом объектов";
    }
    return "";
}

// The JSON library keeps unsigned, signed and floating-point numbers apart, so each kind is
// tested. 8080 and 8080.0 pass; -1, 65536 and 80.5 do not.
bool is_port(const json& value) {
    if (value.is_number_unsigned())
        return value.get<json::number_unsigned_t>() <= 65535;
    if (value.is_number_integer()) {
        auto n = value.get<json::number_integer_t>();
        return n >= 0 && n <= 65535;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // The range is tested before the cast, because converting a double that does not fit into
        // `long` is undefined. NaN fails the range test too.
        return d >= 0 && d <= 65535 && d == static_cast<double>(static_cast<long>(d));
    }
    return false;
}

struct Checker {
    const std::string& command;

    Error wrong(const std::string& key, ArgType type) const {
        return fail("Команда «" + command + "»: аргумент «" + key + "» должен быть " +
                    expected(type));
    }

    Result<void> fields(const std::vector<ArgSpec>& specs, const json& object,
                        const std::string& prefix) const {
        for (const auto& spec : specs) {
            std::string key = prefix + spec.key;
            auto found = object.find(spec.key);
            // A nullable argument must still be present: null is accepted as a value, but a
            // missing key is an error.
            if (found == object.end())
                return fail("Команда «" + command + "»: нет аргумента «" + key + "»");
            if (auto checked = value(spec, *found, key); !checked)
                return checked;
        }
        return {};
    }

    Result<void> value(const ArgSpec& spec, const json& v, const std::string& key) const {
        if (v.is_null() && spec.nullable)
            return {};
        switch (spec.type) {
        case ArgType::String:
            if (!v.is_string())
                return wrong(key, spec.type);
            break;
        case ArgType::Boolean:
            if (!v.is_boolean())
                return wrong(key, spec.type);
            break;
        case ArgType::Number:
            if (!v.is_number())
                return wrong(key, spec.type);
            break;
        case ArgType::Port:
            if (!is_port(v))
                return wrong(key, spec.type);
            break;
        case ArgType::Object:
            if (!v.is_object())
                return wrong(key, spec.type);
            // The dot makes nested keys read as `outer.inner`. A specification without fields
            // accepts any object.
            return fields(spec.fields, v, key + ".");
        case ArgType::Array:
            if (!v.is_array())
                return wrong(key, spec.type);
            for (size_t i = 0; i < v.size(); ++i) {
                std::string item = key + "[" + std::to_string(i) + "]";
                // `nullable` covers the array itself, not its items, so a null item is refused. An
                // empty array passes.
                if (!v[i].is_object())
                    return wrong(item, ArgType::Object);
                if (auto checked = fields(spec.fields, v[i], item + "."); !checked)
                    return checked;
            }
            break;
        }
        return {};
    }
};

} // namespace

Result<void> check_arguments(const Command& command, const nlohmann::json& args) {
    if (!args.is_object())
        return fail("Команда «" + command.name + "»: аргументы должны быть объектом JSON");
    return Checker{command.name}.fields(command.args, args, "");
}

} // namespace morvessa::shell
