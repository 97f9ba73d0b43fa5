/*
 * Answers page requests from a table of brotli-compressed files in memory. `serve_asset` reduces
 * the request to a path, looks it up, falls back to the index page for application routes, and
 * decompresses the match anew for each request.
 */
#include "shell/assets/embedded_assets.h"

#include <algorithm>
#include <brotli/decode.h>

namespace morvessa::shell {
namespace {

const EmbeddedFile* find(std::span<const EmbeddedFile> files, std::string_view path) {
    auto found = std::find_if(files.begin(), files.end(),
                              [&](const EmbeddedFile& f) { return path == f.path; });
    return found == files.end() ? nullptr : &*found;
}

bool looks_like_file(std::string_view path) {
    if (path.starts_with("/assets/"))
        return true;
    // Only the last segment counts: `/mail/42` is a route, `/mail/logo.png` a file. Without a
    // slash, `npos + 1` wraps to 0 and the whole text is examined.
    auto last = path.substr(path.rfind('/') + 1);
    return last.find('.') != std::string_view::npos;
}

AssetResponse not_found() {
    return {404, "text/plain; charset=utf-8", "Not found"};
}

} // namespace

AssetResponse serve_asset(std::span<const EmbeddedFile> files, std::string_view path) {
    path = path.substr(0, path.find_first_of("?#"));
    if (path.empty() || path == "/")
        path = "/index.html";
    const EmbeddedFile* file = find(files, path);
    if (file == nullptr) {
        if (looks_like_file(path))
            return not_found();
        file = find(files, "/index.html");
        if (file == nullptr)
            return not_found();
    }
    std::string body(file->original_size, '\0');
    // `decoded` goes in as the buffer's capacity and comes back as the number of bytes written.
    // Longer data makes the decoder fail; shorter data is caught by the comparison.
    size_t decoded = body.size();
    auto rc = BrotliDecoderDecompress(file->size, file->data, &decoded,
                                      reinterpret_cast<uint8_t*>(body.data()));
    if (rc != BROTLI_DECODER_RESULT_SUCCESS || decoded != file->original_size)
        return {500, "text/plain; charset=utf-8", "Corrupt embedded asset"};
    return {200, file->mime, std::move(body)};
}

} // namespace morvessa::shell
