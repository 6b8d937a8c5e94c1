# The transfers run from the main window (WriteKeys, ReadAll, LightSet, Update) against the
# emulator process, xdotool as the user, under a private Xvfb.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
kx30_add_program_test(NAME e2e_transfers_tests
  SOURCES TransfersRunTest.cpp
  LIBS kx30_testsupport kx30_shell Qt6::Widgets
  TIMEOUT 300 XVFB_TIMEOUT 280)
