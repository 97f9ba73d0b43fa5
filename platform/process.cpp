#include "platform/process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace morvessa::platform {
namespace {

using Clock = std::chrono::steady_clock;

struct Pipe {
    int read = -1;
    int write = -1;
    Result<void> open() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return fail(std::strerror(errno));
        read = fds[0];
        write = fds[1];
        return {};
    }
    void close_read() {
        if (read >= 0)
            ::close(read);
        read = -1;
    }
    void close_write() {
        if (write >= 0)
            ::close(write);
        write = -1;
    }
    ~Pipe() {
        close_read();
        close_write();
    }
};

std::vector<char*> c_strings(std::vector<std::string>& items) {
    std::vector<char*> out;
    for (auto& s : items)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// "NAME=" of each variable set through set_own_environment.
std::vector<std::string>& own_variables() {
    static std::vector<std::string> names;
    return names;
}

bool starts_with_any(std::string_view entry, const std::vector<std::string>& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const std::string& prefix) { return entry.starts_with(prefix); });
}

std::vector<std::string> environment_with(const std::vector<std::string>& extra) {
    std::vector<std::string> replaced = own_variables();
    for (const auto& add : extra)
        replaced.push_back(add.substr(0, add.find('=') + 1));
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (!starts_with_any(*e, replaced))
            env.emplace_back(*e);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

} // namespace

void set_own_environment(const std::string& name, const std::string& value) {
    if (::getenv(name.c_str()) != nullptr)
        return;
    ::setenv(name.c_str(), value.c_str(), 0);
    own_variables().push_back(name + "=");
}

std::string utf8_lossy(std::string_view bytes) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        auto c = static_cast<unsigned char>(bytes[i]);
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 0;
        bool valid = len > 0 && i + len <= bytes.size();
        for (size_t k = 1; valid && k < len; ++k)
            valid = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
        if (valid && len > 1) {
            // Reject overlong forms, surrogates and code points past U+10FFFF.
            uint32_t cp = c & (0x7F >> len);
            for (size_t k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
            static constexpr uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
            valid = cp >= minimum[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        }
        if (valid) {
            out.append(bytes.substr(i, len));
            i += len;
        } else {
            out.append(replacement);
            ++i;
        }
    }
    return out;
}

Result<ProcessOutput> run_process(const ProcessRun& run) {
    if (run.argv.empty())
        return fail("no program given");
    Pipe in, out, err;
    for (Pipe* p : {&in, &out, &err})
        if (auto opened = p->open(); !opened)
            return std::move(opened).take_error();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (run.null_input)
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    if (run.discard_output) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
    }

    auto args = run.argv;
    auto env = environment_with(run.extra_env);
    auto argv = c_strings(args);
    auto envp = c_strings(env);
    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return fail(std::string(run.argv[0]) + ": " + std::strerror(rc));

    in.close_read();
    out.close_write();
    err.close_write();
    if (run.discard_output) {
        out.close_read();
        err.close_read();
    }
    ::fcntl(in.write, F_SETFL, O_NONBLOCK);
    if (run.input.empty() || run.null_input)
        in.close_write();

    std::string raw_out, raw_err, input_error;
    size_t written = 0;
    auto deadline = run.timeout ? std::optional(Clock::now() + *run.timeout) : std::nullopt;
    bool timed_out = false;
    while (out.read >= 0 || err.read >= 0 || in.write >= 0) {
        std::vector<pollfd> fds;
        if (out.read >= 0)
            fds.push_back({out.read, POLLIN, 0});
        if (err.read >= 0)
            fds.push_back({err.read, POLLIN, 0});
        if (in.write >= 0)
            fds.push_back({in.write, POLLOUT, 0});
        int wait_ms = -1;
        if (deadline) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
            if (left.count() <= 0) {
                timed_out = true;
                break;
            }
            wait_ms = static_cast<int>(left.count());
        }
        int n = ::poll(fds.data(), fds.size(), wait_ms);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        for (const auto& p : fds) {
            if (p.revents == 0)
                continue;
            if (p.fd == in.write) {
                ssize_t w =
                    ::write(in.write, run.input.data() + written, run.input.size() - written);
                if (w > 0)
                    written += static_cast<size_t>(w);
                if (w < 0 && errno != EAGAIN && errno != EINTR) {
                    input_error = std::strerror(errno);
                    in.close_write();
                }
                if (written == run.input.size())
                    in.close_write();
                continue;
            }
            char buffer[8192];
            ssize_t r = ::read(p.fd, buffer, sizeof buffer);
            if (r > 0) {
                (p.fd == out.read ? raw_out : raw_err).append(buffer, static_cast<size_t>(r));
            } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
                (p.fd == out.read ? out : err).close_read();
            }
        }
    }
    in.close_write();
    if (timed_out)
        ::kill(pid, SIGKILL);

    int status = 0;
    std::string wait_error;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            wait_error = std::strerror(errno);
            break;
        }
    }
    ProcessOutput result;
    result.timed_out = timed_out;
    result.exit_code = wait_error.empty() && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.input_error = std::move(input_error);
    result.wait_error = std::move(wait_error);
    result.out = utf8_lossy(raw_out);
    result.err = utf8_lossy(raw_err);
    return result;
}

Result<pid_t> spawn_detached(const std::vector<std::string>& argv_in,
                             const std::optional<std::filesystem::path>& log) {
    if (argv_in.empty())
        return fail("no program given");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string log_path = log ? log->string() : "/dev/null";
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_path.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);

    auto args = argv_in;
    auto argv = c_strings(args);
    auto env = environment_with({});
    auto envp = c_strings(env);
    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return fail(std::string(argv_in[0]) + ": " + std::strerror(rc));
    return pid;
}

} // namespace morvessa::platform
