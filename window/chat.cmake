# The chat's text rules are portable; the chat panel and its controls are Windows code.
target_sources(penta_core PRIVATE ChatText.cpp ChatText.h)
