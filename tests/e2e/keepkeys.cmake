# What the key assignment dialog keeps of what the user made, in the real program: the
# questions before Clear and Remove, keys read back kept by OK, pages only looked at, Enter,
# Auto on and off, and the cuts to the keyboard's limits.
kx30_add_program_test(NAME e2e_keepkeys_tests
  SOURCES KeepKeysFlowTest.cpp
  LIBS kx30_testsupport kx30_transfer_jobs Qt6::Gui
  TIMEOUT 600 XVFB_TIMEOUT 560)
