# The Debian package: the installation folder under /opt/morvessa, a `morvessa` command on the
# path, the desktop entry for morvessa:// links, the icons and the AppStream metadata.
set(MORVESSA_PACKAGE_ROOT opt/morvessa)
set(MORVESSA_PACKAGING ${PROJECT_SOURCE_DIR}/shell/packaging)
set(MORVESSA_PACKAGE_STAGE ${CMAKE_BINARY_DIR}/package-stage)

install(TARGETS morvessa RUNTIME DESTINATION ${MORVESSA_PACKAGE_ROOT})
install(TARGETS MorvessaTodayWidget RUNTIME DESTINATION ${MORVESSA_PACKAGE_ROOT}/plugins)
install(DIRECTORY ${MORVESSA_RESOURCES_DIR}/ DESTINATION ${MORVESSA_PACKAGE_ROOT}/resources)

file(MAKE_DIRECTORY ${MORVESSA_PACKAGE_STAGE})
file(CREATE_LINK /${MORVESSA_PACKAGE_ROOT}/morvessa ${MORVESSA_PACKAGE_STAGE}/morvessa SYMBOLIC)
install(FILES ${MORVESSA_PACKAGE_STAGE}/morvessa DESTINATION usr/bin)

set(MORVESSA_EXEC /${MORVESSA_PACKAGE_ROOT}/morvessa)
configure_file(${MORVESSA_PACKAGING}/com.morvessa.app.desktop.in
  ${MORVESSA_PACKAGE_STAGE}/com.morvessa.app.desktop @ONLY)
install(FILES ${MORVESSA_PACKAGE_STAGE}/com.morvessa.app.desktop DESTINATION usr/share/applications)
string(TIMESTAMP MORVESSA_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${MORVESSA_PACKAGING}/com.morvessa.app.metainfo.xml.in
  ${MORVESSA_PACKAGE_STAGE}/com.morvessa.app.metainfo.xml @ONLY)
install(FILES ${MORVESSA_PACKAGE_STAGE}/com.morvessa.app.metainfo.xml DESTINATION usr/share/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/icons/hicolor/${size}x${size}/com.morvessa.app.png
    DESTINATION usr/share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/icons/icon.svg
  DESTINATION usr/share/icons/hicolor/scalable/apps RENAME com.morvessa.app.svg)

# Debian wants a copyright file and a compressed changelog in the package's documentation
# folder, and the /opt location explained to lintian.
set(MORVESSA_DOC usr/share/doc/morvessa)
install(FILES ${MORVESSA_PACKAGING}/copyright DESTINATION ${MORVESSA_DOC})
string(TIMESTAMP MORVESSA_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${MORVESSA_PACKAGING}/changelog.in ${MORVESSA_PACKAGE_STAGE}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${MORVESSA_PACKAGE_STAGE}/changelog.Debian.gz
  COMMAND gzip -9nf -k ${MORVESSA_PACKAGE_STAGE}/changelog.Debian
  DEPENDS ${MORVESSA_PACKAGE_STAGE}/changelog.Debian)
add_custom_target(package_changelog ALL DEPENDS ${MORVESSA_PACKAGE_STAGE}/changelog.Debian.gz)
install(FILES ${MORVESSA_PACKAGE_STAGE}/changelog.Debian.gz DESTINATION ${MORVESSA_DOC})
add_custom_command(OUTPUT ${MORVESSA_PACKAGE_STAGE}/morvessa.1.gz
  COMMAND gzip -9n -c ${MORVESSA_PACKAGING}/morvessa.1 > ${MORVESSA_PACKAGE_STAGE}/morvessa.1.gz
  DEPENDS ${MORVESSA_PACKAGING}/morvessa.1)
add_custom_target(package_manual ALL DEPENDS ${MORVESSA_PACKAGE_STAGE}/morvessa.1.gz)
install(FILES ${MORVESSA_PACKAGE_STAGE}/morvessa.1.gz DESTINATION usr/share/man/man1)
install(FILES ${MORVESSA_PACKAGING}/lintian-overrides
  DESTINATION usr/share/lintian/overrides RENAME morvessa)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvessa)
set(CPACK_PACKAGE_VENDOR Morvessa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mail, tasks and calendar with a local assistant")
set(CPACK_PACKAGE_DESCRIPTION
  "Morvessa is a desktop client for a self-hosted assistant server that
keeps your mail, tasks, calendar and notes and works on them with a local
language model. It adds system notifications, a launch-at-login background
agent, opening attachments in their default applications and a Today
widget.")
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Morvessa maintainers <maintainers@morvessa.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://morvessa.invalid/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Attachments open through xdg-open; downloads and update checks use curl.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, curl")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
