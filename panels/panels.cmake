# The portable rules of the table window's panels: chat text, the user list's
# decisions, the panels' texts and the information area's lines. Part of the core.
target_sources(penta_core PRIVATE
  ChatText.cpp ChatText.h
  ClientInformation.cpp ClientInformation.h
  PanelTexts.cpp PanelTexts.h
  UserListLogic.cpp UserListLogic.h)
