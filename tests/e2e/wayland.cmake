# The key assignment dialog's capture on a Wayland desktop: the real program as a client of a
# real compositor (weston on the private Xvfb), without an X display, recording from its own
# window; what it recorded written to the emulator and read back.
set(CMAKE_CROSSCOMPILING_EMULATOR
  ${CMAKE_CURRENT_SOURCE_DIR}/../../scripts/with-xvfb --weston --timeout 330 --)
kx30_add_gtest(NAME e2e_wayland_capture_tests
  SOURCES KeyCaptureWaylandFlowTest.cpp
  LIBS kx30_testsupport kx30_transfer_jobs Qt6::Gui
  LABELS e2e
  TIMEOUT 360)
unset(CMAKE_CROSSCOMPILING_EMULATOR)
# The item tables are constexpr data: their headers are all the test needs of the program.
target_include_directories(e2e_wayland_capture_tests PRIVATE ${CMAKE_SOURCE_DIR}/app)
target_compile_definitions(e2e_wayland_capture_tests PRIVATE
  KX30_PROGRAM="$<TARGET_FILE:KelvaneX30>"
  KX30_SKIN_RCC="${CMAKE_BINARY_DIR}/bin/KelvaneX30RES.rcc"
  KX30_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
add_dependencies(e2e_wayland_capture_tests KelvaneX30 kx30-emulator kx30_skin)
