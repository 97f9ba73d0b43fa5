# morvessa_test(NAME [PORTS] SOURCES... LIBS ...): one GoogleTest executable registered with
# CTest. PORTS marks tests that use the fixed proxy and bridge ports: they run one at a
# time, also against the end-to-end suites.
if(MORVESSA_TESTS)
  enable_testing()
  include(GoogleTest)
  # An HTTP server on a free loopback port, for tests of code that makes requests.
  add_library(http_test_server INTERFACE)
  morvessa_expose(http_test_server testing ONLY http_test_server.h)
  target_link_libraries(http_test_server INTERFACE PkgConfig::HTTPLIB)
endif()

function(morvessa_test name)
  if(NOT MORVESSA_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "PORTS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  morvessa_expose_test_folder(${name})
  if(T_PORTS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30
      PROPERTIES TIMEOUT 120 RESOURCE_LOCK morvessa_network_ports)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120)
  endif()
endfunction()

# A test sees the headers of its own folder besides those of the targets it links.
function(morvessa_expose_test_folder name)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  morvessa_expose(${name} ${folder})
endfunction()
