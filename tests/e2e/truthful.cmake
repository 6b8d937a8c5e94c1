# The transfers where something the user made is at stake (keys a write would clear, a keyboard
# that cannot be read, a refused key, a cancelled write, a firmware file the keyboard would
# refuse), run from the main window against the emulator process, xdotool as the user, under a
# private Xvfb.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
set(CMAKE_CROSSCOMPILING_EMULATOR
  ${CMAKE_CURRENT_SOURCE_DIR}/../../scripts/with-xvfb --timeout 280 --)
kx30_add_gtest(NAME e2e_truthful_tests
  SOURCES TruthfulTransfersTest.cpp
  LIBS kx30_testsupport kx30_transfer Qt6::Widgets
  LABELS e2e
  TIMEOUT 300)
unset(CMAKE_CROSSCOMPILING_EMULATOR)
target_compile_definitions(e2e_truthful_tests PRIVATE
  KX30_PROGRAM="$<TARGET_FILE:KelvaneX30>"
  KX30_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
add_dependencies(e2e_truthful_tests KelvaneX30 kx30-emulator)
