#pragma once

// The program's own updater: asks the update endpoints for a manifest, downloads the
// package it offers, checks its minisign signature and installs it.

#include "platform/result.h"
#include "shell/updates/manifest.h"
#include "shell/updates/minisign.h"
#include "shell/updates/semver.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace morvessa::updates {

// What the updater is set up from: the packaged configuration, and the installation it
// replaces.
struct UpdaterConfig {
    std::vector<std::string> endpoints; // tried in this order; may hold {{placeholders}}
    std::string public_key;             // Base64 of a minisign public-key file
    std::string current_version;
    std::string target; // {{target}}
    std::string arch;   // {{arch}}
    // {{bundle_type}}: the kind of package this installation came from, "tar" (the gzip tar
    // that updates arrive in) or "deb"
    std::string bundle_type;
    std::filesystem::path install_dir;
    std::chrono::milliseconds check_timeout{30000};
    std::chrono::milliseconds download_timeout{600000};
    // Longer answers are refused rather than held in memory without bound.
    std::size_t max_manifest_bytes = 4u << 20;
    std::size_t max_package_bytes = 1u << 30;
};

// The configuration this build was packaged with, for the running installation.
UpdaterConfig packaged_updater_config();

// Whether the system's package manager owns the installation: replacing its folder would
// fight it, so the program only reports new versions.
bool updated_by_package_manager(const UpdaterConfig& config);

class Updater {
public:
    static Result<Updater> create(UpdaterConfig config);

    // The release the endpoints offer, when it is newer than the running version.
    Result<std::optional<Release>> check() const;
    // Download, signature check and replacement of the installation folder.
    Result<void> download_and_install(const Release& release) const;

    // `endpoint` with every placeholder replaced, in its plain and its percent-encoded form.
    std::string endpoint_url(const std::string& endpoint) const;

private:
    Updater(UpdaterConfig config, MinisignKey key, Version current);

    UpdaterConfig config_;
    MinisignKey key_;
    Version current_;
};

} // namespace morvessa::updates
