/*
 * Fetches one attachment with an outside curl process and hands the saved file to the desktop's
 * opener. The address and key are checked before anything touches the disk; then old downloads are
 * cleared, a new folder is made and curl runs. A failed download removes the new folder, while a
 * failed opening leaves the file in place.
 */
#include "shell/attachments/download_and_open.h"

#include "platform/process.h"
#include "platform/text.h"
#include "platform/tools.h"
#include "shell/attachments/download_folders.h"
#include "shell/attachments/file_name.h"

namespace morvessa::attachments {
namespace {

namespace fs = std::filesystem;

bool has_control_character(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F)
            return true;
        // U+0080 to U+009F are control characters too, encoded as C2 80 to C2 9F. C2 A0, the
        // no-break space, is let through.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

bool http_url(std::string_view url) {
    return (url.size() >= 7 && url.substr(0, 7) == "http://") || url.substr(0, 8) == "https://";
}

} // namespace

Result<std::string> download_and_open(const std::string& url, const std::string& token,
                                      const std::string& filename) {
    if (!http_url(url) || has_control_character(url))
        return fail("Вложения можно получать только по HTTP или HTTPS");
    // A line break would let the key add headers of its own.
    if (token.find_first_of("\r\n") != std::string::npos)
        return fail("Неверный ключ доступа");

    auto folder = attachments_folder();
    if (!folder)
        return std::move(folder).take_error();
    remove_old_downloads(*folder);
    auto download = unique_folder(*folder);
    if (!download)
        return std::move(download).take_error();
    // The cleaned name contains no slash and is never empty or `..`, so the file lands directly in
    // the new folder.
    auto output = *download / clean_file_name(filename);
    // The error-code overload keeps a failed removal from throwing, so the caller still gets the
    // download's own error.
    auto discard = [&] {
        std::error_code ec;
        fs::remove_all(*download, ec);
    };

    platform::ProcessRun curl;
    // `--fail` gives a non-zero exit code for HTTP errors, so a server's error page is not opened
    // as the attachment. `--silent` with `--show-error` leaves just the error text on standard
    // error, which is quoted below.
    curl.argv = {platform::tools().curl, "--fail", "--silent", "--show-error", "--location",
                 "--max-redirs",         "5",      "--output", output.string()};
    if (!token.empty()) {
        // curl reads the header from standard input because of "@-".
        curl.argv.insert(curl.argv.end(), {"--header", "@-"});
        curl.input = "Authorization: Bearer " + token + "\n";
    } else {
        curl.null_input = true;
    }
    curl.argv.push_back(url);
    auto run = platform::run_process(curl);
    if (!run) {
        discard();
        return fail("Не удалось запустить загрузку: " + run.error());
    }
    // Tested before the exit code, so that a key that did not reach curl is named as the cause
    // instead of the failure that follows from it.
    if (!run->input_error.empty()) {
        discard();
        return fail("Не удалось передать ключ доступа: " + run->input_error);
    }
    if (!run->wait_error.empty()) {
        discard();
        return fail("Не удалось дождаться загрузки: " + run->wait_error);
    }
    if (run->exit_code != 0) {
        discard();
        std::string error(platform::trim_ascii_space(run->err));
        return fail(error.empty() ? "Не удалось скачать вложение"
                                  : "Не удалось скачать вложение: " + error);
    }

    // The two flags give the opener null input and discard its output.
    auto open = platform::run_process(
        {{platform::tools().open, output.string()}, "", std::nullopt, {}, true, true});
    if (!open)
        return fail("Не удалось открыть вложение: " + open.error());
    if (open->exit_code != 0)
        return fail("Системное приложение не смогло открыть вложение");
    return output.string();
}

} // namespace morvessa::attachments
