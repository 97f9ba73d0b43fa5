# cmake -DKEY_FILE= -DGATEWAY= -DPREFIX= -DTEMPLATE= -DOUTPUT= -P configure_test_settings.cmake
# Fills the settings template with a key pair made at build time.
file(READ "${KEY_FILE}" MORVESSA_ENROLL_KEY)
string(STRIP "${MORVESSA_ENROLL_KEY}" MORVESSA_ENROLL_KEY)
set(MORVESSA_NET_GATEWAY "${GATEWAY}")
set(MORVESSA_PREAUTH_PREFIX "${PREFIX}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
