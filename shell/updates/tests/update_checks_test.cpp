/*
 * Runs update checks and installs against a local HTTP server and a small installation in a
 * scratch folder, then compares results, events, request counts and files. A test usually calls
 * offer to publish a signed package, fetch_update to put it in the pending slot, and
 * install_update to take it from there, in that order. Unless a test replaces it, the first
 * endpoint is a closed port, so a check reaches the server through the second. The server's
 * handlers share the fixture's fields with the test body, so waits for background work read the
 * counters under the mutex.
 */
#include "shell/updates/tests/updates_fixture.h"
#include "shell/updates/update_checks.h"
#include "shell/updates/update_install.h"

#include <atomic>
#include <gtest/gtest.h>

using namespace morvessa;
using namespace morvessa::testing;
using namespace std::chrono_literals;
using nlohmann::json;

TEST_F(Updates, NewerVersionIsOfferedAndAnnounced) {
    // The doubled prefix has to be gone from the reported version: "vv0.2.0" ranks above the
    // current 0.1.99 and comes out as "0.2.0".
    offer("vv0.2.0");
    auto info = updates::fetch_update(app, state);
    ASSERT_TRUE(info) << info.error();
    EXPECT_EQ(info->to_json(), offered("0.2.0"));
    EXPECT_EQ(accept, "application/json");
    EXPECT_EQ(updates::update_info(state).to_json(), offered("0.2.0"));
    ASSERT_EQ(app.events().size(), 1u);
    EXPECT_EQ(app.events()[0].first, "app-update-status");
    EXPECT_EQ(app.events()[0].second, offered("0.2.0"));
}

TEST_F(Updates, NoContentOrNoNewerVersionClearsTheOffer) {
    offer("0.2.0");
    ASSERT_TRUE(updates::fetch_update(app, state));
    // None of these is newer than 0.1.99: the same version, a lower patch number (5 against 99),
    // and the same version with build metadata, which does not raise its rank.
    for (std::string version : {"0.1.99", "0.1.5", "0.1.99+other-build"}) {
        offer(version);
        auto info = updates::fetch_update(app, state);
        ASSERT_TRUE(info) << info.error();
        EXPECT_EQ(info->to_json(), no_update) << version;
    }
    // Fills the slot again so that the 204 below has an offer to clear.
    offer("0.2.0");
    ASSERT_TRUE(updates::fetch_update(app, state));
    manifest_status = 204;
    auto info = updates::fetch_update(app, state);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->to_json(), no_update);
    // Each successful check emits one event, even when it finds nothing: one for the first offer,
    // three from the loop, one for the renewed offer and one for the 204 make six.
    EXPECT_EQ(app.events().size(), 6u);
    EXPECT_EQ(app.events().back().second, no_update);
}

TEST_F(Updates, EndpointsAreTriedInOrderAndFailuresExplained) {
    // The first endpoint answers 500, so the second one's manifest decides.
    HttpTestServer failing;
    int failing_calls = 0;
    failing.server.Get("/latest.json", [&](const httplib::Request&, httplib::Response& res) {
        ++failing_calls;
        res.status = 500;
    });
    failing.start();
    state.settings.updater.endpoints[0] = failing.url("/latest.json");
    offer("0.3.0");
    EXPECT_EQ(updates::fetch_update(app, state)->available_version, "0.3.0");
    EXPECT_EQ(failing_calls, 1);

    // The status stays 200 from the offer above, so this manifest arrives but lacks a signature,
    // and the error names that field instead of giving the general message expected for the 404
    // below.
    manifest = R"({"version":"0.3.0","url":"http://127.0.0.1/p"})";
    EXPECT_EQ(updates::fetch_update(app, state).error(),
              "Проверка не удалась: the `signature` field was not set on the updater response");
    manifest_status = 404;
    EXPECT_EQ(updates::fetch_update(app, state).error(),
              "Проверка не удалась: Could not fetch a valid release JSON from the remote");
    // An endpoint that sends without end is passed over like one that cannot be read.
    offer("0.3.0");
    // The offer call just before sets the status back to 200 after the 404. Its manifest is then
    // swapped for one whose notes alone take 5 * 1,048,576 = 5,242,880 bytes.
    manifest = json({{"version", "0.3.0"},
                     {"url", server.url("/package.tar.gz")},
                     {"signature", "s"},
                     {"notes", std::string(5u << 20, 'n')}})
                   .dump();
    EXPECT_EQ(updates::fetch_update(app, state).error(),
              "Проверка не удалась: Could not fetch a valid release JSON from the remote");
    // A failed check keeps the earlier offer.
    EXPECT_EQ(updates::update_info(state).available_version, "0.3.0");

    // A bad key already fails in Updater::create, before the check itself, so the message has a
    // different prefix from the failures above.
    state.settings.updater.public_key = "broken";
    EXPECT_EQ(updates::fetch_update(app, state).error(),
              "Обновления недоступны: the update public key is not Base64 text");
}

TEST_F(Updates, PlaceholdersAreFilledInBothSpellings) {
    std::vector<std::string> paths;
    server.stop();
    HttpTestServer echo;
    echo.server.Get(R"(/u/.*)", [&](const httplib::Request& req, httplib::Response& res) {
        paths.push_back(req.path);
        res.status = 204;
    });
    echo.start();
    state.settings.updater.endpoints = {
        echo.url("/u/{{target}}/{{arch}}/{{current_version}}?kind={{bundle_type}}"),
        echo.url("/u/%7B%7Btarget%7D%7D/%7b%7barch%7d%7d/%7B%7Bcurrent_version%7D%7D")};
    state.settings.updater.target = "linux";
    state.settings.updater.arch = "x86_64";
    // A 204 is a valid answer, so this check ends at the first URL. The percent-encoded one is
    // asked only after the first is erased.
    ASSERT_TRUE(updates::fetch_update(app, state));
    state.settings.updater.endpoints.erase(state.settings.updater.endpoints.begin());
    ASSERT_TRUE(updates::fetch_update(app, state));
    // The path is compared after decoding and without its query: an unfilled placeholder would
    // show up here as braces, while the value given to kind is not covered.
    EXPECT_EQ(paths,
              (std::vector<std::string>{"/u/linux/x86_64/0.1.99", "/u/linux/x86_64/0.1.99"}));
}

TEST_F(Updates, AutomaticCheckMakesThreeAttemptsWhenEveryEndpointFails) {
    manifest_status = 503;
    // With the fixture's delays of 100 and 200 ms, attempts 0 and 1 each schedule another, and
    // attempt 2 finds no delay left and stops.
    updates::start_update_check(app, state);
    ASSERT_TRUE(eventually([&] {
        std::lock_guard l(mutex);
        return manifest_requests == 3;
    }));
    // Longer than either retry delay, so a fourth attempt would have been counted by the end of
    // it.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(manifest_requests, 3);
    // A failed check returns before it writes the slot or emits, so the page hears nothing of the
    // three failures.
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(updates::update_info(state).to_json(), no_update);
}

TEST_F(Updates, AutomaticCheckStopsRetryingOnceItSucceeds) {
    manifest_status = 503;
    updates::start_update_check(app, state);
    ASSERT_TRUE(eventually([&] {
        std::lock_guard l(mutex);
        return manifest_requests == 1;
    }));
    // This has to take the mutex before the first retry, 100 ms after the failure. From then on
    // offer holds it while signing, so a retry that arrives early waits in the handler and still
    // gets the new manifest.
    offer("0.2.0");
    ASSERT_TRUE(eventually([&] {
        std::lock_guard l(mutex);
        return manifest_requests == 2;
    }));
    // Outlasts the second delay of 200 ms, so a needless third attempt would show in the count.
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(manifest_requests, 2);
    EXPECT_EQ(updates::update_info(state).available_version, "0.2.0");
}

TEST_F(Updates, TimerChecksEveryPeriodWhileTheWindowExists) {
    state.settings.check_period = 100ms;
    // Without a window the timer's first callback would return false and end the timer. The
    // fixture's default answer of 204 counts as success, so no retries blur the request count.
    app.window = true;
    ASSERT_TRUE(updates::start_update_timer(app, state));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(manifest_requests, 0); // the timer waits one period first
    ASSERT_TRUE(eventually([&] {
        std::lock_guard l(mutex);
        return manifest_requests >= 2;
    }));
    app.window = false;
    // Gives the timer more than two periods to notice the missing window, and a check already
    // started time to finish, before the count is taken.
    std::this_thread::sleep_for(250ms);
    int seen = manifest_requests;
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(manifest_requests, seen);
}

TEST_F(Updates, InstallReplacesTheInstallationAndRestarts) {
    offer("0.2.0");
    ASSERT_TRUE(updates::fetch_update(app, state));
    auto done = updates::install_update(app, state, "0.2.0");
    ASSERT_TRUE(done) << done.error();
    EXPECT_EQ(*done, "Обновление 0.2.0 установлено. Перезапускаю…");
    EXPECT_EQ(download_accept, "application/octet-stream");
    EXPECT_EQ(slurp(installed / "resources" / "version.txt"), "0.2.0");
    EXPECT_FALSE(app.restarted); // two seconds in the program, a moment here
    EXPECT_TRUE(eventually([&] { return app.restarted.load(); }));

    // A successful install leaves the installing flag set until the restart, so both checks and
    // installs are refused from here on.
    EXPECT_EQ(updates::fetch_update(app, state).error(), "Установка обновления уже идёт");
    EXPECT_EQ(updates::install_update(app, state, "0.2.0").error(),
              "Установка обновления уже идёт");
    // The install took the offer out of the slot, and the running program still reports its own
    // version, 0.1.99.
    EXPECT_EQ(updates::update_info(state).to_json(), no_update);
}

TEST_F(Updates, PackageInstallationReportsVersionsButLeavesInstallingToThePackageManager) {
    state.settings.updater.bundle_type = "deb";
    offer("0.2.0");
    auto info = updates::fetch_update(app, state);
    ASSERT_TRUE(info) << info.error();
    auto managed = offered("0.2.0");
    managed["packageManaged"] = true;
    EXPECT_EQ(info->to_json(), managed);
    EXPECT_EQ(app.events().back().second, managed);
    EXPECT_EQ(updates::install_update(app, state, "0.2.0").error(),
              updates::package_manager_message);
    EXPECT_EQ(downloads, 0);
    // The refusal comes before the flag is raised or the slot is touched, which is why the offer
    // is still reported below.
    EXPECT_FALSE(state.pending.installing);
    EXPECT_EQ(slurp(installed / "resources" / "version.txt"), "0.1.99");
    EXPECT_EQ(updates::update_info(state).to_json(), managed);
}

TEST_F(Updates, InstallOfAnotherVersionIsRefused) {
    offer("0.2.1");
    ASSERT_TRUE(updates::fetch_update(app, state));
    EXPECT_EQ(updates::install_update(app, state, "0.2.0").error(),
              "Доступная версия изменилась. Проверьте обновления ещё раз.");
    EXPECT_FALSE(state.pending.installing);
    EXPECT_EQ(updates::update_info(state).available_version, "0.2.1");
    EXPECT_EQ(downloads, 0);
    manifest_status = 204;
    // An empty answer clears the slot, so even the version offered a moment ago is now refused.
    ASSERT_TRUE(updates::fetch_update(app, state));
    EXPECT_EQ(updates::install_update(app, state, "0.2.1").error(),
              "Доступная версия изменилась. Проверьте обновления ещё раз.");
}

TEST_F(Updates, SecondInstallWhileOneRunsIsRefused) {
    offer("0.2.0");
    ASSERT_TRUE(updates::fetch_update(app, state));
    hold_download = true;
    // A placeholder failure until the thread assigns its result; it is read only after the join.
    Result<std::string> first = fail("");
    std::thread installer([&] { first = updates::install_update(app, state, "0.2.0"); });
    // The handler counts the download before it waits, so a count of 1 proves that the first
    // install has raised its flag and is held inside the download.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard l(mutex);
        return downloads == 1;
    }));
    EXPECT_EQ(updates::install_update(app, state, "0.2.0").error(),
              "Установка обновления уже идёт");
    // A check that overlaps the install leaves the slot alone.
    EXPECT_EQ(updates::fetch_update(app, state).error(), "Установка обновления уже идёт");
    {
        // Changing the flag under the mutex keeps the handler from missing the wake-up between
        // testing its condition and going to sleep. Without the release, the join below would not
        // return.
        std::lock_guard lock(mutex);
        hold_download = false;
    }
    released.notify_all();
    installer.join();
    EXPECT_TRUE(first) << first.error();
    EXPECT_EQ(downloads, 1);
}

TEST_F(Updates, FailedInstallChangesNothingAndOffersTheSameVersion) {
    KeyPair stranger{dir.path / "stranger"};
    // Taken from the parent of the installation folder, so anything a failed install left beside
    // that folder would show up too.
    auto before = tree(dir.path / "opt");
    // Runs one check and one install that must fail, and returns the error text. The check comes
    // first because the install works only on the pending slot.
    auto try_install = [&](const std::string& why) -> std::string {
        EXPECT_TRUE(updates::fetch_update(app, state)) << why;
        auto result = updates::install_update(app, state, "0.2.0");
        if (result) {
            ADD_FAILURE() << why << " installed";
            return "";
        }
        EXPECT_EQ(result.error().rfind("Не удалось поставить обновление: ", 0), 0u) << why;
        EXPECT_EQ(tree(dir.path / "opt"), before) << why;
        EXPECT_FALSE(state.pending.installing) << why;
        // The failed install must have put the release back into the slot, without another check.
        EXPECT_EQ(updates::update_info(state).to_json(), offered("0.2.0")) << why;
        return result.error();
    };

    offer("0.2.0");
    // The argument is evaluated before offer rebuilds the package, so the stranger signs the
    // package left by the call above.
    offer("0.2.0", base64(stranger.sign(package)));
    EXPECT_NE(try_install("signed by another key").find("signed with another key"),
              std::string::npos);

    // The package is signed first and extended afterwards, so the key matches but the bytes do
    // not.
    offer("0.2.0");
    package += "tampered";
    EXPECT_EQ(try_install("tampered"),
              "Не удалось поставить обновление: the signature does not match the package");

    offer("0.2.0");
    package_status = 404;
    EXPECT_EQ(try_install("missing package"),
              "Не удалось поставить обновление: Download request failed with status: 404");

    // offer resets the manifest's status but not the package's, so this has to be undone by hand.
    package_status = 200;
    offer("0.2.0");
    // One byte below the real size, the tightest limit that must still refuse the package.
    state.settings.updater.max_package_bytes = package.size() - 1;
    EXPECT_EQ(try_install("too long"),
              "Не удалось поставить обновление: the answer is longer than " +
                  std::to_string(package.size() - 1) + " bytes");
    state.settings.updater.max_package_bytes = 1u << 30;

    // Signed correctly, but holding a path outside its folder.
    auto hostile = installation("0.2.0");
    // The first ".." leaves the top folder and the second leaves the folder that holds it, so the
    // path resolves to "../etc-evil".
    hostile.push_back({"morvessa/../../etc-evil", "x"});
    offer("0.2.0");
    package = make_package(hostile);
    // The manifest is rebuilt with a signature over the hostile package; with the one from offer,
    // the install would stop at the signature and not reach the path check.
    manifest = json({{"version", "0.2.0"},
                     {"url", server.url("/package.tar.gz")},
                     {"signature", base64(keys.sign(package))}})
                   .dump();
    EXPECT_NE(try_install("hostile path").find("outside its top folder"), std::string::npos);

    EXPECT_FALSE(app.restarted);
    // With the problem gone, the same offer installs.
    offer("0.2.0");
    ASSERT_TRUE(updates::fetch_update(app, state));
    EXPECT_TRUE(updates::install_update(app, state, "0.2.0"));
}
