// The mail pass: announce what the server lists as new for this device, then acknowledge
// it so the server stops listing it.

#include "notifications/notification_worker.h"

namespace morvessa::notifications {
namespace {

using nlohmann::json;

constexpr size_t kMailPerCycle = 30;

const json* find_message(const json& answer, const std::string& id) {
    auto messages = answer.find("messages");
    if (messages == answer.end() || !messages->is_array())
        return nullptr;
    for (const auto& message : *messages) {
        auto message_id = message.is_object() ? message.find("id") : message.end();
        if (message_id != message.end() && message_id->is_string() &&
            message_id->get_ref<const std::string&>() == id)
            return &message;
    }
    return nullptr;
}

std::string non_empty_text(const json* message, const char* key, const std::string& fallback) {
    std::string value = message ? text(*message, key) : std::string();
    return value.empty() ? fallback : value;
}

} // namespace

void WorkerLoop::mail_pass(const Config& config) {
    // Earlier announcements must be confirmed before new mail is fetched: otherwise the
    // server would list them again and they would be announced twice.
    if (!marks_.mail_ack.empty()) {
        if (!client_.acknowledge(config, marks_.mail_ack))
            return;
        marks_.mail_ack.clear();
        save(config);
    }

    auto answer = client_.get(config, mail_path(config));
    if (!answer || !answer->is_object())
        return;
    std::vector<std::string> ids;
    if (auto listed = answer->find("ids"); listed != answer->end() && listed->is_array())
        for (const auto& id : *listed)
            if (id.is_string())
                ids.push_back(id.get<std::string>());
    if (ids.empty() || !current(config))
        return;

    std::string prefix = "morvessa:" + config.scope + ":mail:";
    for (size_t i = 0; i < ids.size() && i < kMailPerCycle; ++i) {
        if (!current(config))
            break;
        const json* message = find_message(*answer, ids[i]);
        std::string title = non_empty_text(message, "sender", "Новая почта");
        std::string body = non_empty_text(message, "subject", "Без темы");
        if (std::string preview = message ? text(*message, "preview") : ""; !preview.empty())
            body += "\n" + preview;
        // A message the centre refused stays unacknowledged and is offered again.
        if (env_.add(prefix + ids[i], title, body, 1.0))
            marks_.mail_ack.push_back(ids[i]);
    }
    save(config);

    if (!marks_.mail_ack.empty() && client_.acknowledge(config, marks_.mail_ack))
        marks_.mail_ack.clear();
}

} // namespace morvessa::notifications
