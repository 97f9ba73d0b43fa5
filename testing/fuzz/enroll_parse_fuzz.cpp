// libFuzzer target for reading enrollment texts. Signatures cannot be forged by a fuzzer,
// so the payload reader and the expiry reading, which sit behind the signature check in
// `parse`, are fed the same bytes directly.

#include "network/enroll.h"
#include "network/payload.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto bundle = morvessa::network::enroll::parse(text);
    if (bundle.parsed.empty())
        (void)morvessa::network::enroll::refusal(bundle);
    (void)morvessa::network::enroll::read_payload(text);
    (void)morvessa::network::enroll::epoch_seconds(text);
    return 0;
}
