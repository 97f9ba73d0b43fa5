#include "standin.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/socket.h>
#include <unistd.h>

namespace standin {

std::filesystem::path own_folder() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

nlohmann::json scenario() {
    std::ifstream in(own_folder() / "standin-scenario.json");
    if (!in)
        return nlohmann::json::object();
    auto value = nlohmann::json::parse(in, nullptr, false);
    return value.is_object() ? value : nlohmann::json::object();
}

void log_call(const std::string& program, int argc, char** argv) {
    nlohmann::json args = nlohmann::json::array();
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    auto line = nlohmann::json{{"program", program}, {"args", args}}.dump() + "\n";
    int fd = ::open((own_folder() / "standin-calls.log").c_str(),
                    O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    // One write with O_APPEND keeps concurrent lines whole.
    (void)!::write(fd, line.data(), line.size());
    ::close(fd);
}

std::optional<std::string> flag_value(const std::string& arg, const std::string& name) {
    auto prefix = "--" + name + "=";
    if (arg.rfind(prefix, 0) != 0)
        return std::nullopt;
    return arg.substr(prefix.size());
}

bool send_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool send_line(int fd, const nlohmann::json& message) {
    auto text = message.dump() + "\n";
    return send_all(fd, text.data(), text.size());
}

std::optional<nlohmann::json> read_line(int fd) {
    std::string text;
    char c;
    while (true) {
        ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        if (c == '\n')
            break;
        text.push_back(c);
        if (text.size() > (1u << 20))
            return std::nullopt;
    }
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

} // namespace standin
