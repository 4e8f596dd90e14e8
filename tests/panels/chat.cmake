# The chat text rules, natively and under Wine.
penta_add_test(chat_text_test SOURCES ChatTextTest.cpp LIBS penta_core)
