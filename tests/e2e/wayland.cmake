# The key assignment dialog's capture on a Wayland desktop: the real program as a client of a
# real compositor (weston on the private Xvfb), without an X display, recording from its own
# window; what it recorded written to the emulator and read back. The windows are found on
# the screen by the skin bundle's pictures.
kx30_add_program_test(NAME e2e_wayland_capture_tests WESTON
  SOURCES KeyCaptureWaylandFlowTest.cpp
  LIBS kx30_testsupport kx30_transfer_jobs Qt6::Gui
  TIMEOUT 360 XVFB_TIMEOUT 330)
kx30_uses_real_skin(e2e_wayland_capture_tests)
