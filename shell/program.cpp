#include "shell/program.h"

#include "platform/shell.h"
#include "shell/assets/embedded_assets.h"
#include "shell/command_table.h"
#include "shell/context.h"
#include "shell/dispatcher.h"
#include "shell/launch_options.h"
#include "shell/opened_urls.h"
#include "shell/package_config.h"
#include "shell/setup.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace morvessa::shell {
namespace {

platform::ShellConfig shell_config(const std::vector<std::string>& args) {
    platform::ShellConfig config;
    config.application_id = package::bundle_identifier;
    config.title = package::product_name;
    config.width = 1440;
    config.height = 900;
    config.min_width = 960;
    config.min_height = 600;
    config.scheme = package::page_scheme;
    config.page_url = package::page_url;
    config.automation = allows_automation(args);
    return config;
}

} // namespace

int run(std::vector<std::string> args) {
    // A child that closes its standard input early must not end the program.
    std::signal(SIGPIPE, SIG_IGN);

    // The context and the dispatcher live as long as the process: threads that hold them
    // are never joined.
    std::unique_ptr<Context> context;
    std::unique_ptr<Dispatcher> dispatcher;

    platform::ShellHooks hooks;
    hooks.setup = [&](platform::App& app) -> Result<void> {
        context = std::make_unique<Context>(app);
        dispatcher = std::make_unique<Dispatcher>(*context, command_table());
        return setup(*context);
    };
    hooks.invoke = [&](const std::string& name, Result<nlohmann::json> arguments,
                       platform::Settle settle) {
        dispatcher->dispatch(name, std::move(arguments), std::move(settle));
    };
    hooks.opened = [&](const std::vector<std::string>& urls) { handle_opened(*context, urls); };
    hooks.serve = [](const std::string& path) {
        AssetResponse asset = serve_asset(embedded_files(), path);
        return platform::SchemeResponse{asset.status, std::move(asset.mime), std::move(asset.body)};
    };

    auto config = shell_config(args);
    auto status = platform::run_shell(config, std::move(hooks), std::move(args));
    if (!status)
        std::fprintf(stderr, "не удалось собрать приложение: %s\n", status.error().c_str());
    // Worker and timer threads run until the end; leave without running destructors under them.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status ? *status : 1);
}

} // namespace morvessa::shell
