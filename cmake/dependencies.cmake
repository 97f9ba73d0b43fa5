# Every dependency comes from Debian; nothing is downloaded at build time. The window
# system's libraries belong to the platform back end and are found where it is chosen
# (platform/CMakeLists.txt).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(LibArchive REQUIRED)

pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET libbrotlienc libbrotlidec)

# Howard Hinnant's date library is header-only in Debian.
find_path(DATE_INCLUDE_DIR date/date.h REQUIRED)
add_library(hinnant_date INTERFACE)
target_include_directories(hinnant_date INTERFACE ${DATE_INCLUDE_DIR})

if(MORVESSA_TESTS)
  find_package(GTest REQUIRED)
  # Debian's cpp-httplib is a shared library whose Cflags are mandatory.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
