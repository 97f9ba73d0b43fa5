# Every dependency comes from Debian; nothing is downloaded at build time.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(LibArchive REQUIRED)

pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
# EGL and GL entry points, for reading the display's GL renderer (GTK depends on it).
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0 gio-unix-2.0)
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
