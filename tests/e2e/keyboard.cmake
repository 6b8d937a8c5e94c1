find_package(Qt6 REQUIRED COMPONENTS Widgets)
# The program used with the keyboard alone: a key assigned, a profile saved and the keyboard
# written without a single click.
kx30_add_program_test(NAME e2e_keyboard_tests
  SOURCES KeyboardOnlyFlowTest.cpp
  LIBS kx30_testsupport kx30_transfer_jobs Qt6::Widgets
  TIMEOUT 300 XVFB_TIMEOUT 280)
