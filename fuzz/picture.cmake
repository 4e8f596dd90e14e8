penta_add_fuzzer(picture_fuzz SOURCES picture_fuzz.cpp LIBS penta_core)
