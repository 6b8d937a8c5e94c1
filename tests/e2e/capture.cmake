# The key assignment dialog's capture in the real program: recorded keys written to the
# emulator and read back, exclusivity against another X client, the multimedia flow.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAPTURE_E2E_XCB REQUIRED IMPORTED_TARGET xcb)
kx30_add_program_test(NAME e2e_capture_tests
  SOURCES KeyCaptureFlowTest.cpp
  LIBS kx30_testsupport kx30_transfer_jobs kx30_keymap PkgConfig::CAPTURE_E2E_XCB
  TIMEOUT 360 XVFB_TIMEOUT 330)
