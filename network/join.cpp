/*
 * Logs this computer into the network with an enrollment text and reports each stage as progress.
 * accept_enrollment reads the codes, starts the daemon if its proxy does not answer, and runs the
 * client's login with the key passed through a file. A login that exits with an error is followed
 * by status checks before it counts as failed. Only a confirmed join writes the "joined" mark and
 * the remembered server; to_json then turns the Outcome into JSON.
 */
#include "network/join.h"

#include "network/net.h"
#include "platform/atomic_file.h"
#include "platform/process.h"

#include <algorithm>
#include <filesystem>
#include <thread>

namespace morvessa::network::net {
namespace {

using namespace std::chrono_literals;

// After a failed login there are up to 30 checks with a one-second pause after each miss. The time
// of the status calls comes on top of that.
constexpr int registration_checks = 30;
constexpr auto registration_pause = 1s;
// The status and logout calls answer from the daemon at once; the bound only keeps a hung
// client from holding the enrollment forever.
constexpr auto client_call_timeout = 15s;

// A missing client, a missing socket path or a failed run all count as not registered, so the
// caller simply tries again.
bool registered() {
    auto client = binary("tailscale");
    auto control = socket();
    if (!client || !control)
        return false;
    auto run = platform::run_process(
        {{client->string(), "--socket=" + control->string(), "status", "--json"},
         "",
         client_call_timeout,
         {}});
    if (!run)
        return false;
    // The output is searched as text, not parsed, so both spacings after the colon have to be
    // covered.
    return run->out.find("\"BackendState\": \"Running\"") != std::string::npos ||
           run->out.find("\"BackendState\":\"Running\"") != std::string::npos;
}

bool contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

} // namespace

nlohmann::ordered_json to_json(const Outcome& outcome) {
    auto nullable = [](const std::optional<std::string>& value) {
        return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    };
    // An ordered object keeps the order of insertion, so the assignments below fix the order of
    // the keys in the output.
    nlohmann::ordered_json out;
    out["title"] = outcome.title;
    out["host"] = outcome.host;
    out["others"] = outcome.others;
    out["server_host"] = nullable(outcome.server_host);
    out["server_url"] = nullable(outcome.server_url);
    out["token"] = nullable(outcome.token);
    out["next_step"] = outcome.next_step;
    return out;
}

std::string join_failure_message(std::string_view out, std::string_view err) {
    // The space keeps the end of one stream from forming a word with the start of the other.
    std::string joined = std::string(out) + " " + std::string(err);
    std::transform(joined.begin(), joined.end(), joined.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The first match wins, so the order of the tests matters: "preauth key already used" gets
    // this message and not the next one, and a text with both "version" and "connect" asks for an
    // update.
    if (contains(joined, "pre auth key") || contains(joined, "preauth"))
        return "Код недействителен — скорее всего, уже использован. Запросите новый";
    if (contains(joined, "already") && contains(joined, "used"))
        return "Код уже использован — запросите новый";
    if (contains(joined, "unsupported") || contains(joined, "version"))
        return "Обновите приложение: сервер сети не принимает эту версию";
    if (contains(joined, "timeout") || contains(joined, "connect"))
        return "Не удалось связаться с сервером, проверьте интернет";
    return "Не удалось войти в сеть. Попробуйте ещё раз или запросите новый код";
}

Result<Outcome> accept_enrollment(platform::App& app, std::string_view text,
                                  std::string_view name) {
    auto accepted = accept::accept(text, name);
    if (!accepted)
        return std::move(accepted).take_error();
    // Looked up before the daemon is started or the key is written, so a missing client leaves
    // nothing behind.
    auto client = binary("tailscale");
    if (!client)
        return fail("сетевой клиент не найден в пакете");

    progress(app, "Поднимаю частную сеть…");
    if (!proxy_alive())
        (void)spawn_daemon(); // the daemon keeps running after this call

    progress(app, "Вхожу в сеть по коду…");
    auto control = socket();
    auto dir = data_dir();
    if (!control || !dir)
        return fail("некуда положить состояние сети");
    // Every local user can read a command line, so the key goes in a file only this user can
    // read, which the client reads itself ("file:" keys), and is removed after the login.
    auto key_file = *dir / "up-authkey";
    if (auto written = platform::write_file_atomic(key_file, accepted->authkey, 0600); !written)
        return fail("сеть не запустилась: " + written.error());
    // The client limits its own wait through --timeout=60s, so no limit is set on the process
    // here, unlike the status and logout calls.
    auto up = platform::run_process(
        {{client->string(), "--socket=" + control->string(), "up",
          "--login-server=" + accepted->login_server, "--authkey=file:" + key_file.string(),
          "--hostname=" + accepted->hostname, "--accept-dns=true", "--timeout=60s"},
         "",
         std::nullopt,
         {}});
    // The key file is removed before the result is examined, so this happens after a failed start
    // too. The error code overload keeps a failed removal from throwing.
    std::error_code ec;
    std::filesystem::remove(key_file, ec);
    if (!up)
        return fail("сеть не запустилась: " + up.error());

    // An error exit is not final: the device may have been registered all the same, so the
    // daemon's status decides.
    if (up->exit_code != 0) {
        progress(app, "Проверяю, зарегистрировалось ли устройство…");
        bool joined = false;
        for (int check = 0; check < registration_checks && !joined; ++check) {
            joined = registered();
            if (!joined)
                std::this_thread::sleep_for(registration_pause);
        }
        if (!joined) {
            (void)platform::run_process(
                {{client->string(), "--socket=" + control->string(), "logout"},
                 "",
                 client_call_timeout,
                 {}});
            // The message comes from the output of the login itself, not from the status checks or
            // the logout.
            return fail(join_failure_message(up->out, up->err));
        }
    }

    (void)platform::write_file_atomic(*dir / "joined", "1", 0644);
    // Reached only after a successful login or a confirmed registration, so a failed attempt
    // leaves the earlier remembered server in place.
    accept::remember(*accepted);
    auto explanation = accept::explain(*accepted);
    // The values are matched to the fields of Outcome by position, so their order must follow its
    // declaration.
    return Outcome{accepted->hostname,   accepted->host,  accepted->others,   accepted->server_host,
                   accepted->server_url, accepted->token, explanation.message};
}

} // namespace morvessa::network::net
