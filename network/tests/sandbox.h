#pragma once

// A private home folder and resources folder for one test: the stand-in network client
// copied into the resources folder (with the scenario it follows and the log of its calls),
// and a stand-in hostnamectl that reports the computer's name. Everything the test started
// is stopped when the sandbox goes away.

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace morvessa::network::testkit {

class Sandbox {
public:
    explicit Sandbox(bool with_client = true);
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& resources() const { return resources_; }
    // $XDG_DATA_HOME/Morvessa
    std::filesystem::path support() const;
    std::filesystem::path client_dir() const { return support() / "client-net"; }

    void set_computer_name(const std::string& pretty_name);
    void write_scenario(const nlohmann::json& scenario);
    // Every start of the stand-in programs so far: {"program": ..., "args": [...]}.
    std::vector<nlohmann::json> calls() const;
    std::vector<nlohmann::json> calls_of(const std::string& program) const;

    // Starts the stand-in daemon directly, as a daemon left from an earlier run.
    void start_daemon();
    void stop_daemon();

private:
    std::filesystem::path root_, resources_;
    std::optional<std::string> old_home_, old_data_home_;
};

// Waits up to `seconds` for `done`.
bool eventually(const std::function<bool()>& done, double seconds = 5);

} // namespace morvessa::network::testkit
