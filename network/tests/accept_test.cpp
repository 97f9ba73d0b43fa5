#include "network/accept.h"
#include "network/device_name.h"
#include "network/enroll.h"
#include "network/settings.h"
#include "network/tests/sandbox.h"
#include "network/tests/test_codes.h"
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

using namespace morvessa;
using namespace morvessa::network;
using namespace morvessa::network::testkit;
using nlohmann::json;

namespace {

json saved_file(const Sandbox& sandbox) {
    auto text = platform::read_file(sandbox.support() / "network.json");
    return text ? json::parse(*text) : json();
}

} // namespace

TEST(Accept, FileWithThreeCodesNamesTheOtherDevices) {
    Sandbox sandbox(false);
    auto text =
        "Коды для ваших устройств\n" +
        code_with({{"client", "c-1"},
                   {"login_server", "https://" + std::string(settings::net_gateway()) + "/net"}}) +
        "\n" + code_with({{"hostname", "phone"}, {"device", "ios"}}) + "\n" +
        code_with({{"client", "c-3"}}) + "\nserver: http://10.0.0.2:8000 \r\ntoken: sekret\n";
    auto accepted = accept::accept(text, "Рабочий ноутбук");
    ASSERT_TRUE(accepted.ok()) << accepted.error();
    EXPECT_EQ(accepted->hostname, "Рабочий ноутбук");
    EXPECT_EQ(accepted->host, std::string(settings::net_gateway()) + "/net");
    EXPECT_EQ(accepted->others, (std::vector<std::string>{"phone", "без имени"}));
    EXPECT_EQ(accepted->client, "c-1");
    EXPECT_EQ(accepted->authkey, std::string(settings::preauth_prefix()) + "k3y");
    EXPECT_EQ(accepted->server_host, std::nullopt);
    EXPECT_EQ(accepted->server_url, "http://10.0.0.2:8000");
    EXPECT_EQ(accepted->token, "sekret");

    auto explanation = accept::explain(*accepted);
    EXPECT_EQ(explanation.title, "Устройство опознано");
    EXPECT_EQ(explanation.message,
              "Код проверен. Это устройство — «Рабочий ноутбук», сеть " +
                  std::string(settings::net_gateway()) +
                  "/net.\n\nЭтот Мак подключён к частной сети — ставить больше ничего не нужно. "
                  "Адрес сервера и ключ доступа заполнены: нажмите «Войти».\n\nОстальные коды "
                  "в файле — для других устройств: phone, без имени.");
}

TEST(Accept, ServerCodeIsRememberedAsTheServerAddress) {
    Sandbox sandbox(false);
    auto own = code_with();
    auto text = own + "\n" + code_with({{"device", "server"}, {"hostname", "home-box"}}) + "\n" +
                code_with({{"device", "server"}, {"hostname", "second-box"}}) + "\n" + own;
    auto accepted = accept::accept(text, "mac");
    ASSERT_TRUE(accepted.ok());
    EXPECT_EQ(accepted->server_host, "home-box");
    EXPECT_EQ(accepted->server_url, std::nullopt);
    EXPECT_EQ(accepted->others, (std::vector<std::string>{"home-box", "second-box"}));

    accept::remember(*accepted);
    auto text_on_disk = platform::read_file(sandbox.support() / "network.json");
    ASSERT_TRUE(text_on_disk.ok());
    auto saved = json::parse(*text_on_disk);
    EXPECT_EQ(*text_on_disk, saved.dump()) << "compact, keys sorted";
    EXPECT_EQ(saved.size(), 6u);
    EXPECT_EQ(saved["client"], nullptr);
    EXPECT_EQ(saved["hostname"], "mac");
    EXPECT_EQ(saved["login_server"], "https://" + std::string(settings::net_gateway()));
    EXPECT_EQ(saved["server_host"], "home-box");
    EXPECT_EQ(saved["server_url"], nullptr);
    ASSERT_TRUE(saved["connected_at"].is_string());
    EXPECT_NEAR(std::stoll(saved["connected_at"].get<std::string>()), enroll::now_seconds(), 5);
    EXPECT_EQ(accept::saved_server(), "http://home-box:8000");

    // A server line wins, and nothing of the older file survives.
    auto with_line =
        accept::accept(code_with({{"device", "server"}}) + "\nserver: http://box:9000", "mac");
    ASSERT_TRUE(with_line.ok());
    EXPECT_EQ(with_line->server_host, "server");
    accept::remember(*with_line);
    EXPECT_EQ(accept::saved_server(), "http://box:9000");
    EXPECT_EQ(saved_file(sandbox)["server_host"], "server");
}

TEST(Accept, RefusesTextsWithoutAnAcceptedCode) {
    Sandbox sandbox(false);
    auto forged = KeyPair::generate().code(good_payload().dump());
    EXPECT_EQ(accept::accept(forged, "").error(), "Код не от Morvessa");
    EXPECT_EQ(accept::accept("server: http://x:8000", "").error(), "Неверный код");
}

TEST(Accept, BlankNameTakesTheComputerName) {
    Sandbox sandbox(false);
    sandbox.set_computer_name("Мак MacBook Pro");
    EXPECT_EQ(accept::accept(code_with(), " \t")->hostname, "macbook-pro");
    sandbox.set_computer_name("Макбук");
    EXPECT_EQ(accept::accept(code_with(), "")->hostname, "morvessa");
    EXPECT_EQ(accept::accept(code_with(), " my mac")->hostname, " my mac");
}

TEST(DeviceName, NormalisesTheComputerName) {
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Мак MacBook Pro", "macbook-pro"},
        {"Макбук", "morvessa"},
        {"", "morvessa"},
        {"  Anna's  Laptop 2 ", "anna-s--laptop-2"},
        {"--x--", "x"},
        {"\u212Aitchen", "kitchen"}, // Kelvin sign lowercases to ASCII k
        {"\u0130stanbul", "i-stanbul"},
        {"caf\xC3\xA9", "caf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalise_device_name(c.name), c.expected) << c.name;
}

TEST(Field, ReadsTheFirstLineWithTheKeyAndAValue) {
    struct Case {
        const char* text;
        std::optional<std::string> value;
    } cases[] = {
        {"server: http://a:8000", "http://a:8000"},
        {"  server:\thttp://a:8000 \r\n", "http://a:8000"},
        {"server:\nserver: http://b", "http://b"},
        {"server_url: http://c", std::nullopt},
        {"Server: http://d", std::nullopt},
        {"server : http://e", std::nullopt},
        {"server:   ", std::nullopt},
        {"a server: x", std::nullopt},
        {"server:a:b", "a:b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accept::field(c.text, "server"), c.value) << c.text;
}

TEST(SavedServer, NothingWithoutAUsableFile) {
    Sandbox sandbox(false);
    EXPECT_EQ(accept::saved_server(), std::nullopt);
    auto path = sandbox.support() / "network.json";
    for (const char* content : {"not json", "[]", R"({"server_url":"","server_host":""})",
                                R"({"server_url":5,"server_host":null})"}) {
        ASSERT_TRUE(platform::write_file_atomic(path, content).ok());
        EXPECT_EQ(accept::saved_server(), std::nullopt) << content;
    }
    ASSERT_TRUE(platform::write_file_atomic(path, R"({"server_url":"","server_host":"h"})").ok());
    EXPECT_EQ(accept::saved_server(), "http://h:8000");

    ::unsetenv("HOME");
    EXPECT_EQ(accept::settings_file(), std::nullopt);
    EXPECT_EQ(accept::saved_server(), std::nullopt);
}
