# The option, action-editor, events and advice panels: their texts are portable.
target_sources(penta_core PRIVATE PanelTexts.cpp PanelTexts.h)
