/*
 * Defines the command that opens an attachment and connects it to the download code. Success
 * becomes a JSON string with the local path; failure is passed on as an error.
 */
#include "shell/attachment_commands.h"

#include "shell/attachments/download_and_open.h"

#include <exception>

namespace morvessa::shell {

std::vector<Command> attachment_commands() {
    using nlohmann::json;
    return {
        {"open_attachment",
         {{"url", ArgType::String}, {"token", ArgType::String}, {"filename", ArgType::String}},
         Runs::Async,
         [](Context&, const json& args) -> Result<json> {
             // `at` and `get` throw on a missing key or a wrong type, and file system calls
             // further down may throw as well. Catching here turns those exceptions into an
             // ordinary error result.
             try {
                 auto path = attachments::download_and_open(args.at("url").get<std::string>(),
                                                            args.at("token").get<std::string>(),
                                                            args.at("filename").get<std::string>());
                 if (!path)
                     return std::move(path).take_error();
                 return json(*path);
             } catch (const std::exception& e) {
                 return fail(std::string("Не удалось открыть вложение: ") + e.what());
             }
         }},
    };
}

} // namespace morvessa::shell
