# The earlier edition: the dialog panel, which runs without looking for its form and
# gives the focus back unconditionally, the action editor, which uses empty rows, and
# the chat input, a plain combo box.
if(NOT PENTA_EDITION STREQUAL "earlier")
  return()
endif()
if(WIN32)
  penta_add_test(dialog_test SOURCES PluginDialogTest.cpp LIBS penta_win32 penta_core)
  penta_add_test(small_panels_window_test SOURCES SmallPanelsTest.cpp LIBS penta_win32 penta_core)
  target_compile_definitions(small_panels_window_test PRIVATE PENTA_DLL="$<TARGET_FILE:Pentaclient>")
  add_dependencies(small_panels_window_test Pentaclient)
  penta_add_test(chat_input_test SOURCES ChatInputTest.cpp LIBS penta_win32 penta_core)
endif()
