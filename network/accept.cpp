/*
 * Reads an enrollment text into the values a network login needs and keeps the server part of them
 * for later. enroll::parse checks the codes: the first accepted one supplies the key, client and
 * login server, while the others add device names. The server address and token come from plain
 * "key: value" lines of the same text. The filled Accepted then feeds remember, which writes
 * network.json, and explain, which words the message for the user. saved_server reads back what
 * remember wrote.
 */
#include "network/accept.h"

#include "network/device_name.h"
#include "network/enroll.h"
#include "network/text.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"

#include <nlohmann/json.hpp>

namespace morvessa::network::accept {
namespace {

constexpr std::string_view https = "https://";

std::optional<std::string> or_else(const std::optional<std::string>& first,
                                   const std::optional<std::string>& second) {
    return first ? first : second;
}

nlohmann::json nullable(const std::optional<std::string>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

} // namespace

Result<Accepted> accept(std::string_view text, std::string_view name) {
    auto bundle = enroll::parse(text);
    if (bundle.parsed.empty())
        return fail(enroll::refusal(bundle));
    const auto& first = bundle.parsed.front();

    Accepted accepted;
    accepted.hostname = device_name(name);
    accepted.host = first.payload.login_server.substr(https.size());
    for (const auto& code : bundle.parsed) {
        // parse has already dropped repeated codes, so this leaves out just the first code itself.
        if (code.code != first.code)
            accepted.others.push_back(or_else(code.payload.hostname, code.payload.device)
                                          .value_or(std::string(unnamed_device)));
    }
    // The first code is searched as well, and the earliest one for the device "server" wins.
    for (const auto& code : bundle.parsed) {
        if (code.payload.device == "server") {
            accepted.server_host = code.payload.hostname.value_or("server");
            break;
        }
    }
    accepted.client = first.payload.client;
    accepted.authkey = first.payload.authkey;
    accepted.login_server = first.payload.login_server;
    accepted.server_url = field(text, "server");
    accepted.token = field(text, "token");
    return accepted;
}

std::optional<std::string> field(std::string_view text, std::string_view key) {
    for (auto line : lines(text)) {
        line = trim(line);
        if (!line.starts_with(key))
            continue;
        auto rest = line.substr(key.size());
        if (!rest.starts_with(':'))
            continue;
        auto value = trim(rest.substr(1));
        if (!value.empty())
            return std::string(value);
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> settings_file() {
    auto support = platform::support_dir();
    if (!support)
        return std::nullopt;
    return *support / "network.json";
}

// The auth key and the token are not written to the file. A missing optional value is stored as
// null, which saved_server passes over because it is not a string.
void remember(const Accepted& accepted) {
    auto path = settings_file();
    if (!path)
        return;
    // nlohmann's object keeps its keys sorted, which is the file's order.
    nlohmann::json remembered = {
        {"client", nullable(accepted.client)},
        {"connected_at", std::to_string(enroll::now_seconds())},
        {"hostname", accepted.hostname},
        {"login_server", std::string(https) + accepted.host},
        {"server_host", nullable(accepted.server_host)},
        {"server_url", nullable(accepted.server_url)},
    };
    (void)platform::write_file_atomic(*path, remembered.dump());
}

Explanation explain(const Accepted& accepted) {
    std::string message = "Код проверен. Это устройство — «" + accepted.hostname + "», сеть " +
                          accepted.host +
                          ".\n\nЭтот Мак подключён к частной сети — ставить больше ничего не "
                          "нужно. Адрес сервера и ключ доступа заполнены: нажмите «Войти».";
    if (!accepted.others.empty()) {
        message += "\n\nОстальные коды в файле — для других устройств: ";
        for (size_t i = 0; i < accepted.others.size(); ++i)
            message += (i > 0 ? ", " : "") + accepted.others[i];
        message += ".";
    }
    return {"Устройство опознано", message};
}

std::optional<std::string> saved_server() {
    auto path = settings_file();
    if (!path)
        return std::nullopt;
    auto text = platform::read_file(*path);
    if (!text)
        return std::nullopt;
    // With exceptions switched off, broken JSON comes back as a discarded value, which fails the
    // object test below.
    auto saved = nlohmann::json::parse(*text, nullptr, false);
    if (!saved.is_object())
        return std::nullopt;
    auto url = saved.find("server_url");
    if (url != saved.end() && url->is_string() && !url->get<std::string>().empty())
        return url->get<std::string>();
    auto host = saved.find("server_host");
    if (host != saved.end() && host->is_string() && !host->get<std::string>().empty())
        return "http://" + host->get<std::string>() + ":8000";
    return std::nullopt;
}

} // namespace morvessa::network::accept
