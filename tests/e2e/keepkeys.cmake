# What the key assignment dialog keeps of what the user made, in the real program: the
# questions before Clear and Remove, keys read back kept by OK, pages only looked at, Enter,
# Auto on and off, and the cuts to the keyboard's limits.
set(CMAKE_CROSSCOMPILING_EMULATOR
  ${CMAKE_CURRENT_SOURCE_DIR}/../../scripts/with-xvfb --timeout 560 --)
kx30_add_gtest(NAME e2e_keepkeys_tests
  SOURCES KeepKeysFlowTest.cpp
  LIBS kx30_testsupport kx30_transfer_jobs Qt6::Gui
  LABELS e2e
  TIMEOUT 600)
unset(CMAKE_CROSSCOMPILING_EMULATOR)
# The item tables are constexpr data: their headers are all the test needs of the program.
target_include_directories(e2e_keepkeys_tests PRIVATE ${CMAKE_SOURCE_DIR}/app)
target_compile_definitions(e2e_keepkeys_tests PRIVATE
  KX30_PROGRAM="$<TARGET_FILE:KelvaneX30>"
  KX30_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
add_dependencies(e2e_keepkeys_tests KelvaneX30 kx30-emulator)
