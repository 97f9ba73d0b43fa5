// CPU cost of the background notification worker against a running server: per cycle,
// and per hour while configured with nothing new to announce.
// usage: worker_bench <server address> <idle seconds>   (the access key in MORVESSA_BENCH_KEY)

#include "notifications/notification_worker.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <thread>

using namespace morvessa;
using namespace morvessa::notifications;

namespace {

double thread_cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double process_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The real clock and sleep; notices are counted instead of shown, so that the figures are
// the worker's own and not the notification server's.
WorkerEnvironment counting_environment(int& notices) {
    WorkerEnvironment env;
    env.authorize = [] { return Result<void>(); };
    env.add = [&notices](const std::string&, const std::string&, const std::string&, double) {
        ++notices;
        return Result<void>();
    };
    env.remove_stale = [](const std::string&, const std::vector<std::string>&) {
        return Result<void>();
    };
    env.companion_available = [] { return true; };
    env.update_companion_snapshot = [](const std::optional<std::string>&) {};
    env.now = [] {
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
    };
    env.sleep = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
    return env;
}

} // namespace

int main(int argc, char** argv) {
    const char* key = std::getenv("MORVESSA_BENCH_KEY");
    if (argc != 3 || key == nullptr) {
        std::fprintf(
            stderr, "usage: MORVESSA_BENCH_KEY=... worker_bench <server address> <idle seconds>\n");
        return 2;
    }
    auto slot = std::make_shared<Worker>();
    slot->set(Config{argv[1], key, "bench0001", "bench-client"});

    int notices = 0;
    WorkerLoop loop(slot, counting_environment(notices));
    double before = thread_cpu_seconds();
    auto wall = std::chrono::steady_clock::now();
    loop.cycle();
    double first = thread_cpu_seconds() - before;
    double first_wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    std::printf("first cycle (mail, schedule, widget): %.2f ms CPU, %.0f ms wall, %d notices\n",
                first * 1000, first_wall * 1000, notices);

    constexpr int rounds = 20;
    before = thread_cpu_seconds();
    for (int i = 0; i < rounds; ++i)
        loop.cycle();
    std::printf("later cycle, nothing new: %.3f ms CPU (mean of %d)\n",
                (thread_cpu_seconds() - before) * 1000 / rounds, rounds);

    int idle_seconds = std::atoi(argv[2]);
    double process_before = process_cpu_seconds();
    std::thread([&loop] { loop.run(); }).detach();
    std::this_thread::sleep_for(std::chrono::seconds(idle_seconds));
    double idle = process_cpu_seconds() - process_before;
    std::printf("configured and idle: %.3f s CPU in %d s, %.2f s per hour (target < 1 s)\n", idle,
                idle_seconds, idle * 3600 / idle_seconds);
    std::fflush(stdout);
    std::_Exit(0);
}
