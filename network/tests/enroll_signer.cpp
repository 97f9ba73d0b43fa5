// Makes enrollment key pairs and signed codes for tests:
//   morvessa_enroll_signer keygen SECRET_FILE PUBLIC_FILE
//   morvessa_enroll_signer sign SECRET_FILE < payload.json   (prints the code)
// The secret file holds the 64-byte libsodium secret key in standard base64; the public
// file holds the 44 characters a build takes as MORVESSA_ENROLL_KEY.

#include "network/tests/signing.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sodium.h>
#include <sys/stat.h>

namespace {

int usage() {
    std::cerr << "usage: morvessa_enroll_signer keygen SECRET_FILE PUBLIC_FILE\n"
                 "       morvessa_enroll_signer sign SECRET_FILE < payload.json\n";
    return 2;
}

bool write_text(const std::string& path, const std::string& text, mode_t mode) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return out && ::chmod(path.c_str(), mode) == 0;
}

} // namespace

int main(int argc, char** argv) {
    using namespace morvessa::network::testkit;
    if (sodium_init() < 0)
        return 1;
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "keygen" && argc == 4) {
        auto pair = KeyPair::generate();
        if (!write_text(argv[2], pair.secret_base64() + "\n", 0600) ||
            !write_text(argv[3], pair.public_base64() + "\n", 0644)) {
            std::cerr << "cannot write the key files\n";
            return 1;
        }
        return 0;
    }
    if (command == "sign" && argc == 3) {
        auto pair = KeyPair::load(argv[2]);
        if (!pair) {
            std::cerr << "cannot read the secret key " << argv[2] << "\n";
            return 1;
        }
        std::string payload((std::istreambuf_iterator<char>(std::cin)), {});
        std::cout << pair->code(payload) << "\n";
        return 0;
    }
    return usage();
}
