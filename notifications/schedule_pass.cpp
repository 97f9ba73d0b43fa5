// The schedule pass: meeting, task and reminder notices handed to the notification centre
// with their exact moment, so they arrive on time even while the program is not running.

#include "notifications/notification_worker.h"
#include "notifications/rfc3339.h"

namespace morvessa::notifications {
namespace {

constexpr std::int64_t kScheduleInterval = 300;
constexpr size_t kFuturePerKind = 20;
constexpr size_t kDueBodies = 3;

} // namespace

void WorkerLoop::schedule_pass(const Config& config) {
    std::int64_t now = env_.now();
    if (last_schedule_ != 0 && now - last_schedule_ < kScheduleInterval)
        return;
    const std::pair<std::string, std::string> sources[] = {
        {"meeting", "/api/calendar/events?start=" + utc_date(now) + "&days=31"},
        {"task", "/api/tasks"},
        {"reminder", "/api/reminders"},
    };
    bool complete = true;
    for (const auto& [kind, path] : sources) {
        auto answer = client_.get(config, path);
        auto list = answer ? notices(kind, *answer, now) : std::nullopt;
        if (!list || !current(config) || !sync(config, kind, *list))
            complete = false;
    }
    // An incomplete pass runs again next cycle instead of waiting five minutes.
    if (complete)
        last_schedule_ = now;
}

Result<void> WorkerLoop::sync(const Config& config, const std::string& kind,
                              const std::vector<Notice>& list) {
    std::int64_t now = env_.now();
    std::string prefix = "morvessa:" + config.scope + ":" + kind + ":";
    std::vector<std::string> scheduled;

    // Everything whose moment passed unannounced (the program was not running, or the
    // item is new) goes out as one catch-up notice instead of a burst. Items older than a
    // mark is kept are left out: their mark would be forgotten at the next save and they
    // would be announced again at every pass.
    std::vector<const Notice*> due;
    for (const auto& notice : list)
        if (notice.at <= now && notice.at > now - kSeenLifetime &&
            !marks_.seen.contains(notice.key))
            due.push_back(&notice);
    if (!due.empty()) {
        std::string body;
        for (size_t i = 0; i < due.size() && i < kDueBodies; ++i)
            body += (i == 0 ? "" : " · ") + due[i]->body;
        if (due.size() > kDueBodies)
            body += " · ещё " + std::to_string(due.size() - kDueBodies);
        std::string title = due.size() == 1 ? due.front()->title : "Напоминания";
        std::string identifier = prefix + "recovery";
        if (auto added = env_.add(identifier, title, body, 1.0); !added)
            return added;
        scheduled.push_back(identifier);
        for (const auto* notice : due)
            marks_.seen[notice->key] = notice->at;
    }

    // Future notices are added again every pass, which refreshes their pending request.
    size_t future = 0;
    for (const auto& notice : list) {
        if (notice.at <= now)
            continue;
        if (future++ == kFuturePerKind)
            break;
        std::string identifier = prefix + notice.key;
        if (auto added = env_.add(identifier, notice.title, notice.body,
                                  static_cast<double>(notice.at - now));
            !added)
            return added;
        scheduled.push_back(identifier);
        marks_.seen[notice.key] = notice.at;
    }

    // Whatever left the server's list, moved, was completed or fell beyond the first
    // twenty is withdrawn.
    return env_.remove_stale(prefix, scheduled);
}

} // namespace morvessa::notifications
