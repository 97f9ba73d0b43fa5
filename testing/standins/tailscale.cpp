// Stand-in for the network client's command-line tool, for tests. Understands
//   tailscale --socket=PATH up --login-server=URL --authkey=KEY --hostname=NAME
//             --accept-dns=true --timeout=60s
// (a KEY of "file:PATH" is read from that file, as the real client does),
//   tailscale --socket=PATH status --json
//   tailscale --socket=PATH logout
// and asks the daemon on the control socket, printing its answer.

#include "standin.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <variant>

using nlohmann::json;

namespace {

int connect_unix(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int undefined_flag(const std::string& arg) {
    std::cerr << "flag provided but not defined: " << arg << "\n";
    return 2;
}

// The request for the daemon, or the exit code of a usage error.
std::variant<json, int> request_for(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::cerr << "usage: tailscale --socket=PATH {up|status|logout} [flags]\n";
        return 2;
    }
    const auto& command = args[0];
    if (command == "up") {
        json request = {{"command", "up"}};
        for (size_t i = 1; i < args.size(); ++i) {
            bool known = false;
            for (const char* flag :
                 {"login-server", "authkey", "hostname", "accept-dns", "timeout"}) {
                if (auto v = standin::flag_value(args[i], flag)) {
                    request[flag] = *v;
                    known = true;
                }
            }
            if (!known)
                return undefined_flag(args[i]);
        }
        auto key = request.value("authkey", "");
        if (key.starts_with("file:")) {
            std::ifstream file(key.substr(5));
            std::string text((std::istreambuf_iterator<char>(file)), {});
            if (!file) {
                std::cerr << "reading auth key file: " << key.substr(5) << ": not found\n";
                return 1;
            }
            auto end = text.find_last_not_of(" \t\r\n");
            request["authkey"] = text.substr(0, end == std::string::npos ? 0 : end + 1);
        }
        return request;
    }
    if (command == "status") {
        if (args.size() != 2 || args[1] != "--json")
            return args.size() > 1 ? undefined_flag(args[1]) : 2;
        return json{{"command", "status"}};
    }
    if (command == "logout") {
        if (args.size() > 1)
            return undefined_flag(args[1]);
        return json{{"command", "logout"}};
    }
    std::cerr << "unknown subcommand: " << command << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    standin::log_call("tailscale", argc, argv);
    std::string socket_path;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (auto v = standin::flag_value(arg, "socket"); v && rest.empty())
            socket_path = *v;
        else
            rest.push_back(arg);
    }
    auto request = request_for(rest);
    if (auto* code = std::get_if<int>(&request))
        return *code;

    int fd = socket_path.empty() ? -1 : connect_unix(socket_path);
    if (fd < 0) {
        std::cerr << "failed to connect to local tailscaled; it doesn't appear to be running\n";
        return 1;
    }
    std::optional<json> answer;
    if (standin::send_line(fd, std::get<json>(request)))
        answer = standin::read_line(fd);
    ::close(fd);
    if (!answer || !answer->is_object()) {
        std::cerr << "no answer from tailscaled\n";
        return 1;
    }
    std::cout << answer->value("stdout", "");
    std::cerr << answer->value("stderr", "");
    return answer->value("exit", 1);
}
