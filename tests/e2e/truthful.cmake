# The transfers where something the user made is at stake (keys a write would clear, a keyboard
# that cannot be read, a refused key, a cancelled write, a firmware file the keyboard would
# refuse), run from the main window against the emulator process, xdotool as the user, under a
# private Xvfb.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
kx30_add_program_test(NAME e2e_truthful_tests
  SOURCES TruthfulTransfersTest.cpp
  LIBS kx30_testsupport kx30_transfer Qt6::Widgets
  TIMEOUT 300 XVFB_TIMEOUT 280)
