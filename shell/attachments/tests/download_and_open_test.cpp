#include "platform/tests/fake_app.h"
#include "platform/tools.h"
#include "shell/attachment_commands.h"
#include "shell/attachments/download_and_open.h"
#include "shell/attachments/download_folders.h"
#include "shell/attachments/file_name.h"
#include "shell/context.h"
#include "testing/http_test_server.h"

#include <csignal>
#include <dirent.h>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

using namespace morvessa;
using namespace morvessa::attachments;
namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

// What the test saw of the curl process while it downloaded.
struct CurlView {
    std::vector<std::string> argv;
    std::string input; // where its standard input led
};

// The running curl started by this process, read from /proc.
CurlView look_at_curl() {
    CurlView view;
    std::string self = std::to_string(::getpid());
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::string stat = slurp(entry.path() / "stat");
        auto close = stat.rfind(')');
        if (close == std::string::npos || stat.find("(curl)") == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 2));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid != self)
            continue;
        std::string cmdline = slurp(entry.path() / "cmdline");
        for (size_t start = 0, end; (end = cmdline.find('\0', start)) != std::string::npos;
             start = end + 1)
            view.argv.push_back(cmdline.substr(start, end - start));
        std::error_code ec;
        view.input = fs::read_symlink(entry.path() / "fd" / "0", ec).string();
    }
    return view;
}

} // namespace

class Attachments : public ::testing::Test {
protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);
        std::string pattern = (fs::temp_directory_path() / "morvessa-attach-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        saved_runtime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        ::setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
        ::setenv("OPEN_STANDIN_LOG", (root / "open.log").c_str(), 1);
        ::unsetenv("OPEN_STANDIN_STATUS");
        platform::tools().open = MORVESSA_OPEN_STANDIN;

        server.server.Get("/api/emails/7/attachments/0", [this](const httplib::Request& req,
                                                                httplib::Response& res) {
            std::lock_guard lock(mutex);
            seen = look_at_curl();
            authorization = req.get_header_value("Authorization");
            if (authorization != "Bearer s3cr\xC3\xABt key") {
                res.status = 401;
                res.set_content(R"({"detail":"Unauthorized"})", "application/json");
                return;
            }
            res.set_content("%PDF-1.7 report", "application/pdf");
        });
        server.server.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            int left = std::stoi(req.matches[1]);
            if (left == 0)
                res.set_content("arrived", "text/plain");
            else
                res.set_redirect("/hop/" + std::to_string(left - 1));
        });
        server.server.Get(
            "/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        server.start();
    }
    void TearDown() override {
        server.stop();
        saved_runtime.empty() ? ::unsetenv("XDG_RUNTIME_DIR")
                              : ::setenv("XDG_RUNTIME_DIR", saved_runtime.c_str(), 1);
        fs::remove_all(root);
    }

    fs::path attachments() const { return root / "morvessa" / "attachments"; }
    size_t download_folders() const {
        std::error_code ec;
        if (!fs::exists(attachments()))
            return 0;
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(attachments()), fs::directory_iterator()));
    }
    std::string attachment_url() const { return server.url("/api/emails/7/attachments/0"); }
    // What the server saw, read under its lock.
    CurlView curl_seen() {
        std::lock_guard lock(mutex);
        return seen;
    }
    std::string authorization_seen() {
        std::lock_guard lock(mutex);
        return authorization;
    }

    fs::path root;
    std::string saved_runtime;
    morvessa::testing::HttpTestServer server;
    std::mutex mutex;
    CurlView seen;
    std::string authorization;
    const std::string token = "s3cr\xC3\xABt key";
};

TEST_F(Attachments, DownloadsWithTheKeyOnStandardInputAndOpens) {
    auto path = download_and_open(attachment_url(), token, "Отчёт за март.pdf");
    ASSERT_TRUE(path) << path.error();
    fs::path file = *path;
    EXPECT_EQ(file.filename(), "Отчёт за март.pdf");
    EXPECT_EQ(file.parent_path().parent_path(), attachments());
    EXPECT_EQ(slurp(file), "%PDF-1.7 report");
    EXPECT_EQ(slurp(root / "open.log"), "[" + *path + "]\n");
    EXPECT_EQ(fs::status(root / "morvessa").permissions(), fs::perms(0700));

    // The download folder is "<pid>-<nanoseconds>-<counter>".
    std::string name = file.parent_path().filename();
    EXPECT_EQ(name.rfind(std::to_string(::getpid()) + "-", 0), 0u) << name;
    EXPECT_EQ(std::count(name.begin(), name.end(), '-'), 2) << name;

    CurlView seen = curl_seen();
    EXPECT_EQ(seen.argv,
              (std::vector<std::string>{"/usr/bin/curl", "--fail", "--silent", "--show-error",
                                        "--location", "--max-redirs", "5", "--output", *path,
                                        "--header", "@-", attachment_url()}));
    EXPECT_EQ(seen.input.rfind("pipe:", 0), 0u) << seen.input;
    for (const auto& arg : seen.argv)
        EXPECT_EQ(arg.find("s3cr"), std::string::npos) << arg;
}

TEST_F(Attachments, EmptyKeyRunsCurlWithoutHeaderOrPipe) {
    auto path = download_and_open(attachment_url(), "", "report.pdf");
    ASSERT_FALSE(path);
    EXPECT_EQ(path.error(),
              "Не удалось скачать вложение: curl: (22) The requested URL returned error: 401");
    EXPECT_EQ(authorization_seen(), "");
    CurlView seen = curl_seen();
    EXPECT_EQ(std::find(seen.argv.begin(), seen.argv.end(), "--header"), seen.argv.end());
    EXPECT_EQ(seen.input, "/dev/null");
    EXPECT_EQ(download_folders(), 0u);
}

TEST_F(Attachments, RefusesBadAddressesAndKeysBeforeAnythingRuns) {
    struct Case {
        std::string url, token, error;
    } cases[] = {
        {"FTP://127.0.0.1/file", token, "Вложения можно получать только по HTTP или HTTPS"},
        {"ftp://127.0.0.1/file", token, "Вложения можно получать только по HTTP или HTTPS"},
        {"file:///etc/passwd", token, "Вложения можно получать только по HTTP или HTTPS"},
        {"HTTP://127.0.0.1/x", token, "Вложения можно получать только по HTTP или HTTPS"},
        {"http:/", token, "Вложения можно получать только по HTTP или HTTPS"},
        {attachment_url() + "\r\nX: y", token, "Вложения можно получать только по HTTP или HTTPS"},
        {attachment_url() + "\x7F", token, "Вложения можно получать только по HTTP или HTTPS"},
        {attachment_url() + "\xC2\x85", token, "Вложения можно получать только по HTTP или HTTPS"},
        {attachment_url(), "key\nX-Injected: 1", "Неверный ключ доступа"},
        {attachment_url(), "key\r", "Неверный ключ доступа"},
    };
    for (const auto& c : cases) {
        auto result = download_and_open(c.url, c.token, "x.pdf");
        ASSERT_FALSE(result) << c.url;
        EXPECT_EQ(result.error(), c.error) << c.url;
    }
    EXPECT_EQ(authorization_seen(), "");
    EXPECT_TRUE(curl_seen().argv.empty());
    EXPECT_FALSE(fs::exists(attachments()));
    EXPECT_FALSE(fs::exists(root / "open.log"));
}

TEST_F(Attachments, ServerRefusalsCarryCurlsTextAndLeaveNoFolder) {
    struct Case {
        std::string url, token, error;
    } cases[] = {
        {attachment_url(), "wrong",
         "Не удалось скачать вложение: curl: (22) The requested URL returned error: 401"},
        {server.url("/api/emails/8/attachments/0"), token,
         "Не удалось скачать вложение: curl: (22) The requested URL returned error: 404"},
        {server.url("/hop/6"), "",
         "Не удалось скачать вложение: curl: (47) Maximum (5) redirects followed"},
    };
    for (const auto& c : cases) {
        auto result = download_and_open(c.url, c.token, "x.pdf");
        ASSERT_FALSE(result) << c.url;
        EXPECT_EQ(result.error(), c.error) << c.url;
        EXPECT_EQ(download_folders(), 0u) << c.url;
    }
    auto five = download_and_open(server.url("/hop/5"), "", "hops.txt");
    ASSERT_TRUE(five) << five.error();
    EXPECT_EQ(slurp(*five), "arrived");
    EXPECT_FALSE(fs::exists(root / "open.log") &&
                 slurp(root / "open.log").find("x.pdf") != std::string::npos);
}

TEST_F(Attachments, HostileNamesStayInsideTheDownloadFolder) {
    auto path = download_and_open(attachment_url(), token, "../../x");
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(fs::path(*path).filename(), "x");
    EXPECT_EQ(fs::path(*path).parent_path().parent_path(), attachments());
    EXPECT_FALSE(fs::exists(root / "x"));

    // Names longer than the file system's 255 bytes are shortened, keeping the extension.
    std::string long_name;
    for (int i = 0; i < 140; ++i)
        long_name += "Я";
    auto shortened = download_and_open(attachment_url(), token, long_name + ".pdf");
    ASSERT_TRUE(shortened) << shortened.error();
    EXPECT_EQ(slurp(*shortened), "%PDF-1.7 report");

    struct Case {
        std::string in, out;
    } names[] = {
        {"../../x", "x"},
        {"dir/sub/report.pdf", "report.pdf"},
        {"dir/a:b.txt", "a_b.txt"},
        {"a\\b.txt", "a_b.txt"},
        {". report.pdf .", "report.pdf"},
        {"  ..hidden..  ", "hidden"},
        {"...", "attachment"},
        {". . .", "attachment"},
        {"", "attachment"},
        {"/", "attachment"},
        {"dir/..", "attachment"},
        {"tab\there\x01.txt", "tab_here_.txt"},
        {"c1\xC2\x85mark\x7F.txt", "c1_mark_.txt"},
        {"bad\xFFutf8.txt", "attachment"},
        {"Отчёт.pdf", "Отчёт.pdf"},
        {long_name + ".pdf", long_name.substr(0, 250) + ".pdf"},
        {std::string(300, 'a'), std::string(255, 'a')},
        {"a." + std::string(300, 'b'), "a." + std::string(253, 'b')},
    };
    for (const auto& c : names)
        EXPECT_EQ(clean_file_name(c.in), c.out) << c.in;
}

TEST_F(Attachments, OldDownloadFoldersAreRemovedByTheNextRequest) {
    fs::create_directories(attachments() / "old" / "inner");
    fs::create_directories(attachments() / "recent");
    auto age = [&](const fs::path& p, long days) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        timespec times[2] = {{now.tv_sec - days * 86400, 0}, {now.tv_sec - days * 86400, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    age(attachments() / "old", 8);
    age(attachments() / "recent", 6);
    ASSERT_TRUE(download_and_open(attachment_url(), token, "a.pdf"));
    EXPECT_FALSE(fs::exists(attachments() / "old"));
    EXPECT_TRUE(fs::exists(attachments() / "recent"));
    EXPECT_EQ(download_folders(), 2u);
}

TEST_F(Attachments, OpeningFailuresKeepTheFile) {
    ::setenv("OPEN_STANDIN_STATUS", "4", 1);
    auto refused = download_and_open(attachment_url(), token, "a.pdf");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Системное приложение не смогло открыть вложение");
    EXPECT_EQ(download_folders(), 1u);

    platform::tools().open = (root / "no-such-opener").string();
    auto missing = download_and_open(attachment_url(), token, "a.pdf");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().rfind("Не удалось открыть вложение: ", 0), 0u) << missing.error();

    platform::tools().open = MORVESSA_OPEN_STANDIN;
    platform::tools().curl = (root / "no-such-curl").string();
    auto no_curl = download_and_open(attachment_url(), token, "a.pdf");
    platform::tools().curl = "/usr/bin/curl";
    ASSERT_FALSE(no_curl);
    EXPECT_EQ(no_curl.error().rfind("Не удалось запустить загрузку: ", 0), 0u) << no_curl.error();
    EXPECT_EQ(download_folders(), 2u);
}

// Desktop openers (gio open, kde-open) start the viewer and exit; the viewer inherits
// their output streams and keeps them open while it shows the file.
TEST_F(Attachments, AnswersWhenTheOpenerEndsWhileTheViewerStaysOpen) {
    auto opener = root / "launching-opener";
    auto viewer_pid = root / "viewer.pid";
    {
        std::ofstream script(opener);
        script << "#!/bin/sh\n/bin/sh -c 'echo $$ > \"$0\"; exec sleep 30' " << viewer_pid
               << " &\nexit 0\n";
    }
    fs::permissions(opener, fs::perms(0755));
    platform::tools().open = opener.string();

    auto pending = std::async(std::launch::async,
                              [&] { return download_and_open(attachment_url(), token, "a.pdf"); });
    bool answered = pending.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    for (int i = 0; i < 100 && slurp(viewer_pid).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (auto pid = std::atoi(slurp(viewer_pid).c_str()); pid > 0)
        ::kill(pid, SIGTERM);
    platform::tools().open = MORVESSA_OPEN_STANDIN;
    ASSERT_TRUE(answered);
    auto path = pending.get();
    EXPECT_TRUE(path) << path.error();
}

TEST_F(Attachments, FolderNamesNeverRepeat) {
    fs::create_directories(attachments());
    std::vector<std::string> names;
    std::vector<std::thread> threads;
    std::mutex names_mutex;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 25; ++k) {
                auto folder = unique_folder(attachments());
                ASSERT_TRUE(folder) << folder.error();
                std::lock_guard lock(names_mutex);
                names.push_back(folder->filename());
            }
        });
    for (auto& t : threads)
        t.join();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    EXPECT_EQ(names.size(), 200u);
}

TEST_F(Attachments, CommandAnswersThePath) {
    morvessa::testing::FakeApp app;
    shell::Context context(app);
    auto command = shell::attachment_commands().at(0);
    ASSERT_EQ(command.name, "open_attachment");
    EXPECT_EQ(command.runs, shell::Runs::Async);
    auto path =
        command.run(context, {{"url", attachment_url()}, {"token", token}, {"filename", "b.txt"}});
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(slurp(path->get<std::string>()), "%PDF-1.7 report");
    EXPECT_EQ(
        command.run(context, {{"url", "file:///etc/passwd"}, {"token", ""}, {"filename", "x"}})
            .error(),
        "Вложения можно получать только по HTTP или HTTPS");
}
