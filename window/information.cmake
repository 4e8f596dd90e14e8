# The information area's lines and the screenshot names: portable rules of the table window.
target_sources(penta_core PRIVATE ClientInformation.cpp ClientInformation.h)
