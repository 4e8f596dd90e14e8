penta_add_fuzzer(chat_text_fuzz SOURCES chat_text_fuzz.cpp LIBS penta_core)
